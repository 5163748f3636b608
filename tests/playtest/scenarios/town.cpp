// The town as it opens up: every caller's news, and the first look at each panel.
#include "playtest/town.h"

#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/controls.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/core/stage_camera.h"
#include "game/map/hex_grid.h"
#include "game/map/map_config.h"
#include "game/map/map_hero.h"
#include "playtest/map_steps.h"
#include "playtest/opening.h"
#include "playtest/scenario.h"
#include "playtest/start.h"

namespace quennet {
namespace {

/// His figure's height, as a share of that of the middle one of the town's buildings.
constexpr float kHeroOfBuilding = 0.85f;

/// In pixels.
Rect OnScreen(const Camera& camera, const Node& node, Rect local) {
  const Vec2 low(camera.WorldToScreenPoint(node.TransformPoint({local.min, 0})));
  const Vec2 high(camera.WorldToScreenPoint(node.TransformPoint({local.Max(), 0})));
  const Vec2 min = glm::min(low, high);
  return {min, glm::max(low, high) - min};
}

bool Meet(Rect a, Rect b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

/// The buildings and callers that the hero can walk to next, and the one that he came to, show between the bars and
/// clear of the round buttons that hang from the town's bar; one further off may pass under the bar as the view follows
/// him, but never shows cut by the buttons' edge. He has stopped next to the one that he came to, and no building,
/// caller or sign behind him hides behind his figure.
void CheckFiguresInView(Driver& driver, std::string_view moment,
                        const std::function<bool(const MapTileData&)>& cameTo) {
  driver.Wait(1);
  WaitForCamera(driver);
  const SceneRoots& roots = *Game().roots;
  const MapConfig& map = *Game().mapConfig;
  const Ref<Node> button = driver.TryFind("mainTownCtn/upBar/btns");
  const Rect hanging = button ? OnScreen(*roots.uiCam, *button, button->LocalRect()) : Rect{};
  const Vec2 rows = Game().camera->ClearRows();
  const List<HexPoint> beside = map.GetOutLineNeighbor(Game().mapHero->path_playerNowPoint, 1);
  const Vec3 heroCell = map.GetPointPos(Game().mapHero->path_playerNowPoint);
  float spacing = std::numeric_limits<float>::max();
  for (const auto& [point, tile] : map.hex2TileDic) {
    if (point != Game().mapHero->path_playerNowPoint)
      spacing = std::min(spacing, glm::distance(tile->WorldPos(), heroCell));
  }
  const Rect hero = HeroOnScreen();
  List<float> heights;
  bool nextToIt = false;
  for (const auto& [tile, record] : map.tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!icon || !icon->IsActiveAndEnabled() || !icon->sprite) continue;
    const Rect figure = OnScreen(*roots.stageCam, *icon->node, icon->LocalBounds());
    const std::string where = fmt::format("the figure at ({}, {}) {}", record->hexPoint.x, record->hexPoint.y, moment);
    const bool event = record->type != MapEventType::无 && record->type != MapEventType::障碍;
    const bool next = (event && cameTo(*record)) || (record->lighted && beside.Contains(record->hexPoint) &&
                                                     Game().mapHero->StopsBeside(record->hexPoint));
    if (next) {
      if (button) Expect(!Meet(figure, hanging), where + ", next to the hero, clear of the round buttons");
      Expect(
          figure.min.y >= rows.x - 1 && figure.Max().y <= rows.y + 1,
          fmt::format("{}, next to the hero, between the bars, not from {:.0f} to {:.0f} px against {:.0f} to {:.0f}",
                      where, figure.min.y, figure.Max().y, rows.x, rows.y));
    } else if (button && Meet(figure, hanging) && figure.min.y < rows.y - 1) {
      // What shows of it below the bar lies behind the button, or none of it does.
      const bool behind = figure.min.y >= hanging.min.y - 1 && figure.min.x >= hanging.min.x - 1 &&
                          figure.Max().x <= hanging.Max().x + 1;
      Expect(behind, where + " not cut by the round buttons' edge");
    }
    const Vec3 cell = tile->WorldPos();
    if (event) heights.Add(figure.size.y);
    if (event && cameTo(*record)) nextToIt |= glm::distance(cell, heroCell) < spacing * 1.1f;
  }
  for (const std::string& fault : FiguresUnderHero()) Expect(false, fmt::format("{} {}", fault, moment));
  Expect(nextToIt, fmt::format("the hero {} on a cell next to the figure that he came to", moment));
  // He is sized with the buildings, as a map's figures are with its cells.
  heights.Sort();
  Expect(!heights.Empty() && hero.size.y <= kHeroOfBuilding * heights[heights.Count() / 2],
         fmt::format("the hero's figure, {:.0f} px high, {}, to stand lower than most buildings", hero.size.y, moment));
}

void LookInto(Driver& driver, Building building, std::string_view closeButton) {
  Visit(driver, building, closeButton);
  driver.WaitFor("TutorialHint");
  PassTutorial(driver);
  driver.Tap(closeButton);
  driver.Wait(3);
  const std::string code = std::to_string(Number(building));
  CheckFiguresInView(driver, "after a visit", [&](const MapTileData& record) { return record.Info() == code; });
  driver.Shot("after-visit");
}

/// How far the view is thrown aside, in units of the world, and for how many frames it then glides back before the tap:
/// longer than a press waits for what it lands on to keep still, so that only the glide moves the building under it.
constexpr float kThrow = 0.6f;
constexpr int kGlideFrames = 20;

/// A tap on a building where the view has just carried it under the finger, as it glides after the hero, was meant for
/// what stood there before: it opens nothing, and sends him nowhere. Once the view has kept still a moment, a tap on it
/// opens it. (Where the finger has stayed on it as it glided, the tap is on it: the map's tests hold that.)
void TapAsTheViewGlides(Driver& driver, Building building, std::string_view closeButton) {
  const MapConfig& map = *Game().mapConfig;
  const std::string code = std::to_string(Number(building));
  const MapTilePtr tile = map.tile2MapData.Values().Find([&](const MapTilePtr& each) { return each->Info() == code; });
  Expect(tile != nullptr, "the building " + code + " in town");
  WaitForMap(driver);
  WaitForCamera(driver);
  StageCamera& camera = *Game().camera;
  camera.SetStageCamPos(camera.StageCamPos() + Vec3(kThrow, 0, 0));
  driver.Step(kGlideFrames);
  Expect(camera.Gliding(), "the view gliding back as the building is tapped");
  const HexPoint standing = Game().mapHero->path_playerNowPoint;
  // A point of its picture that the glide has just brought it onto: the one furthest ahead on its leading side.
  const Ref<SpriteRenderer> icon = tile->tile->Icon();
  const Camera& eye = *Game().roots->stageCam;
  const Rect bounds = icon->LocalBounds();
  const Vec2 low(eye.WorldToScreenPoint(icon->node->TransformPoint({bounds.min, 0})));
  const Vec2 high(eye.WorldToScreenPoint(icon->node->TransformPoint({bounds.Max(), 0})));
  const Rect box{glm::min(low, high), glm::abs(high - low)};
  std::optional<Vec2> spot;
  for (int i = 0; i < 24; ++i) {
    for (int j = 0; j < 24; ++j) {
      const Vec2 at = box.min + box.size * Vec2((i + 0.5f) / 24, (j + 0.5f) / 24);
      if (TileTappedAt(at) != tile->hexPoint || !Game().mapHero->SlidUnderFinger(tile->tile, at)) continue;
      if (!spot || std::abs(at.x - box.Center().x) > std::abs(spot->x - box.Center().x)) spot = at;
    }
  }
  Expect(spot.has_value(), "a point of the building that the gliding view has just carried under it");
  driver.TapAt(*spot);
  driver.Wait(1);
  const Ref<Node> panel = driver.TryFind(closeButton.substr(0, closeButton.find('/')));
  Expect(!panel || !panel->IsActiveInHierarchy(),
         fmt::format("a tap on the {} that the gliding view carried under the finger opening nothing",
                     tile->tile->Icon()->sprite->name));
  Expect(Game().mapHero->path_playerNowPoint == standing && !Game().mapHero->IsWalking(),
         "the hero staying where he stood");
  WaitForCamera(driver);
  driver.Wait(static_cast<float>(Control::kSettleSeconds));
  TapTile(driver, tile->hexPoint);
  driver.WaitFor(closeButton);
  driver.Tap(closeButton);
  driver.Wait(1);
}

std::string Town(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver, {"stage_1_1_1_finish", "stage_1_1_2_finish", "1_1ChapterOver", "RankListUnlock"});
  driver.Shot("callers");
  // A Hero Ticket's note says where the tent is, and when it opens.
  driver.Tap("upBar/ctn_up/mid/resBar/resL");
  driver.Wait(0.5f);
  driver.Shot("ticket");
  // It has no buttons: a tap beside it closes it.
  driver.Tap("hint_popout_window_Pooled_0/BlackImg");
  driver.Wait(0.5f);
  HearTownNews(driver);
  driver.Shot("buildings");
  // The last caller stands at the gate, at the far side of the town.
  CheckFiguresInView(driver, "after the news", [](const MapTileData& record) {
    return record.tile->Icon()->sprite->name.find("gate") != std::string::npos;
  });
  LookInto(driver, Building::Heroes, "CharaDetail/ctn_down/btn_close");
  LookInto(driver, Building::RuneBag, "RuneBagPanel/bottom_rect/guide_1/btn_close");
  LookInto(driver, Building::RuneGacha, "RuneGochaPanel/btn_close");
  LookInto(driver, Building::CharaGacha, "GachaPanel/btn_close");
  TapAsTheViewGlides(driver, Building::Heroes, "CharaDetail/ctn_down/btn_close");
  for (const char* cut : {"MainCut_0_2", "MainCut_0_7"}) {
    Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
    Game().navigation->TutorialTri(std::string("Tutorial_") + cut, std::string("Cuts/MainChapter/") + cut);
    driver.WaitFor("TutorialHint");
    PassTutorial(driver);
    driver.Tap("TeamSelectPanel/returnBtn");
    driver.Wait(2);
  }
  for (const std::string& key : PanelTutorialKeys()) Expect(Game().playerData->HasGameKey(key), "the key " + key);
  return "every building opened and introduced";
}

const Scenario kTown("town", "Hears the callers who open the town's buildings, and each panel's introduction", &Town);

}  // namespace
}  // namespace quennet
