// Tells how much of the view is water where a player first sees each map: the opening's, each stage's and the
// town's, once the camera has come to rest; on a window taller than it is wide, land fills most of each map, and on
// one at least half as wide as tall, what the fog has left at least a third of it. As the first map's tour ends, the
// lesson that frames its portal with the hero has the land fill half the rows beside its box. On a map revealed whole,
// wherever the hero stands, no figure near him that he walks up to hides under a bar or is cut by a side of the screen.
// Coming back to the town from each of its buildings, the view is as near as it first was.
#include <algorithm>
#include <deque>
#include <limits>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/application.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/core/stage_camera.h"
#include "game/map/hex_grid.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/status_bars.h"
#include "game/shell/tutorial.h"
#include "playtest/map_steps.h"
#include "playtest/opening.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

/// A glide sets off slowly, and one that turns as the hero stops stands still on its way and comes back over where it
/// stood a moment before: at rest, the camera has kept within a tremble far below a pixel all through a sixth of a
/// second, not only from one frame to the next.
void WaitForRest(Driver& driver) {
  const Camera& camera = *Game().roots->stageCam;
  constexpr int kFrames = 10;
  constexpr float kTremble = 0.002f;
  std::deque<Vec3> seen{camera.node->Position()};
  driver.Step();
  driver.WaitUntil("the camera to come to rest", [&] {
    seen.push_back(camera.node->Position());
    if (seen.size() <= kFrames) return false;
    seen.pop_front();
    return std::ranges::all_of(seen, [&](Vec3 at) { return glm::distance(at, seen.back()) < kTremble; });
  });
}

void Settle(Driver& driver) {
  driver.Wait(2);
  WaitForMap(driver);
  WaitForCamera(driver);
}

/// The most of the view between the bars that water may fill on a window taller than it is wide; more on the opening's
/// bridge of single cells across the water. A wider window sees the land as a column, with water at its sides.
constexpr float kMostWater = 0.4f, kMostWaterOnTheBridge = 0.75f;
constexpr int kBridgeMap = 2;
/// Where a map's first view is mostly fog, what the player can see fills at least the rest of it: the view comes
/// nearer to the revealed land and keeps it between the bars, rather than standing over the fog beyond it.
constexpr float kMostWaterOrFog = 0.65f;
/// On a window narrower than this share of its height, the figures beside the hero at a map's start, which the view
/// keeps whole, leave it no nearer.
constexpr float kFogBoundedFrom = 0.5f;

/// Of the view between the bars, the share where the ground seen lies on no revealed cell: water, or a cell still
/// under the fog.
float WaterOrFogShare() {
  const MapConfig& map = *Game().mapConfig;
  return ShareOfViewOff([&](const TilePtr& tile) {
    const MapTilePtr record = map.tile2MapData.GetOr(tile);
    return record && record->lighted;
  });
}

/// The most of a figure that the hero walks up to that a bar may hide, as a share of its picture; further than this
/// many cells from him, one may pass under a bar as the view follows him. A window wider than it is tall shows fewer
/// rows around him: there the view cannot always keep figures a few rows before him and behind him clear at once, and
/// keeps the nearer ones.
constexpr float kMostUnderBar = 0.2f;
constexpr int kFigureInSight = 6, kFigureInSightOnWide = 2;
/// A side of a narrow window leaves no room for every figure a few cells off on both sides of him at once: there the
/// view keeps those nearest him, up to this many cells off, whole or wholly beyond the side, where they are no wider
/// apart than the screen less the room that they keep inside its sides, in units of the interface. A figure that shows
/// less than a little of itself lies beyond the side: its picture's box holds some empty room around it.
constexpr int kFigureBesideSight = 2;
constexpr float kSideRoom = 0.2f, kMostShownBeyond = 0.05f;

float OverlapArea(Rect a, Rect b) {
  const Vec2 size = glm::max(glm::min(a.Max(), b.Max()) - glm::max(a.min, b.min), Vec2(0));
  return size.x * size.y;
}

Rect OnScreen(const Camera& camera, const Node& node, Rect local) {
  Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const Vec2& corner :
       {local.min, local.Max(), Vec2(local.min.x, local.Max().y), Vec2(local.Max().x, local.min.y)}) {
    const Vec2 seen(camera.WorldToScreenPoint(node.TransformPoint({corner, 0})));
    low = glm::min(low, seen);
    high = glm::max(high, seen);
  }
  return {low, high - low};
}

/// Each figure near the hero that he walks up to, one behind a closed gate too, of which a bar hides more than a
/// little: the run's strip at the foot of the screen where it reaches, and the top bar with its blessings across the
/// top. What lies beyond the screen's edge on the bar's side counts as under it: a figure that peeks out from under the
/// bar is hidden by it. The sides of the screen cut the same way: a figure shows whole there or lies wholly beyond the
/// side, and one cut by a side is told as well; in town, only that. One line for each.
List<std::string> FiguresUnderBars(const std::string& name) {
  // The town keeps its own rule for its bar: a figure further off passes under it as the view follows the hero. Its
  // sides cut as a map's do.
  const bool town = Game().map->InTown();
  MapConfig& map = *Game().mapConfig;
  const Vec2 screen = Screen::Get().Size(), rows = Game().camera->ClearRows();
  constexpr float kFar = 1e6f;
  List<Rect> bars{{{0, rows.y}, {screen.x, kFar}}};
  const Rect sides[] = {{{-kFar, -kFar}, {kFar, 3 * kFar}}, {{screen.x, -kFar}, {kFar, 3 * kFar}}};
  if (const Ref<Node> strip = Game().statusBars->dungeon_charaProfile; strip && strip->IsActiveInHierarchy()) {
    const Rect seen = OnScreen(*Game().roots->uiCam, *strip, strip->LocalRect());
    bars.Add({{seen.min.x, -kFar}, {seen.size.x, kFar + rows.x}});
  }
  const HexPoint from = Game().mapHero->path_playerNowPoint;
  const int sight = screen.x < screen.y ? kFigureInSight : kFigureInSightOnWide;
  // Calls `visit` with each lit figure within `reach` cells of the hero that he stops beside, and its place on screen.
  const auto forEachFigureWithin = [&](int reach, const auto& visit) {
    for (const auto& [tile, record] : map.tile2MapData) {
      const Ref<SpriteRenderer> icon = tile->Icon();
      if (!record->lighted || !icon || !icon->IsActiveAndEnabled() || !icon->sprite ||
          record->hexPoint.Distance(from) > reach || !Game().mapHero->StopsBeside(record->hexPoint))
        continue;
      visit(*record, *icon, OnScreen(*Game().roots->stageCam, *icon->node, icon->LocalBounds()));
    }
  };
  List<std::string> faults;
  // How wide apart the nearest figures stand across the screen.
  float leftmost = std::numeric_limits<float>::max(), rightmost = std::numeric_limits<float>::lowest();
  forEachFigureWithin(kFigureBesideSight, [&](const auto&, const auto&, const Rect& figure) {
    leftmost = std::min(leftmost, figure.min.x);
    rightmost = std::max(rightmost, figure.Max().x);
  });
  const float unit = screen.y / Game().roots->uiRoot->sizeDelta.y;
  const bool roomAcross = rightmost - leftmost + 2 * kSideRoom * unit <= screen.x;
  forEachFigureWithin(sight, [&](const auto& record, const SpriteRenderer& icon, const Rect& figure) {
    const float area = figure.size.x * figure.size.y;
    if (area <= 0 || OverlapArea(figure, {{0, 0}, screen}) <= 0) return;
    float hidden = 0, beyond = 0;
    for (const Rect& bar : bars) hidden += OverlapArea(figure, bar);
    for (const Rect& side : sides) beyond += OverlapArea(figure, side);
    if (!town && hidden / area > kMostUnderBar)
      faults.Add(fmt::format("{}: the {} at {}, {:.0f} % of it under a bar", name, icon.sprite->name,
                             record.hexPoint.ToString(), hidden / area * 100));
    if (roomAcross && beyond / area > kMostUnderBar && beyond / area < 1 - kMostShownBeyond &&
        record.hexPoint.Distance(from) <= kFigureBesideSight)
      faults.Add(fmt::format("{}: the {} at {}, {} cells off, {:.0f} % of it beyond a side", name, icon.sprite->name,
                             record.hexPoint.ToString(), record.hexPoint.Distance(from), beyond / area * 100));
  });
  return faults;
}

/// With the whole map revealed, as after its stories and towers, the hero stands on each free cell in turn, and the
/// camera comes to rest there: the figures in sight that a bar hides, one on each line.
List<std::string> StandOnFreeCells(Driver& driver, const std::string& name) {
  MapConfig& map = *Game().mapConfig;
  const HexPoint start = Game().mapHero->path_playerNowPoint;
  for (const MapTilePtr& record : map.tile2MapData.Values()) record->LightUp(false);
  List<std::string> faults;
  for (const MapTilePtr& record : map.tile2MapData.Values()) {
    if (record->type != MapEventType::无 || map.IsBlocked(record->hexPoint)) continue;
    Game().mapHero->AppearAt(*record->tile);
    driver.Step(2);
    WaitForRest(driver);
    const List<std::string> hidden = FiguresUnderBars(fmt::format("{} on {}", name, record->hexPoint.ToString()));
    if (!hidden.Empty()) driver.Shot(fmt::format("{}-on-{}-{}", name, record->hexPoint.x, record->hexPoint.y));
    faults.AddRange(hidden);
  }
  Game().mapHero->AppearAt(*map.hex2TileDic[start]);
  return faults;
}

std::string Measure(Driver& driver, const std::string& name, float most = kMostWater, bool fogBounded = true) {
  Settle(driver);
  driver.Shot(name);
  const List<std::string> hidden = FiguresUnderBars(name);
  Expect(hidden.Empty(), fmt::format("the figures near him clear of the bars:\n{}", Join(hidden, "\n")));
  const float water = WaterShare(), waterOrFog = WaterOrFogShare(), distance = Game().camera->FramingDistance();
  const Vec2 screen = Screen::Get().Size();
  if (screen.x < screen.y)
    Expect(water <= most, fmt::format("land to fill the view on {}, not water {:.0f} % of it", name, water * 100));
  if (screen.x < screen.y && screen.x >= screen.y * kFogBoundedFrom && fogBounded && !Game().map->InTown())
    Expect(waterOrFog <= kMostWaterOrFog, fmt::format("the revealed land to fill the view on {}, not water or fog "
                                                      "{:.0f} % of it",
                                                      name, waterOrFog * 100));
  if (!Game().map->InTown()) {
    const List<std::string> roamed = StandOnFreeCells(driver, name);
    Expect(roamed.Empty(), fmt::format("the figures near him clear of the bars:\n{}", Join(roamed, "\n")));
  }
  return fmt::format("{} {:.0f} % water, {:.0f} % water or fog, from {:.2f} units\n", name, water * 100,
                     waterOrFog * 100, distance);
}

/// The most of the rows beside the lesson's box that water may fill on a window taller than it is wide as the first
/// map's tour ends, with the lesson about the portal framing it with the hero above the box: the map is a strip of land
/// that slants up to the portal, with water on both sides of it whichever way the view leans.
constexpr float kMostWaterOnTheTour = 0.5f;

/// As the first map's tour ends, its lesson frames the portal with the hero: the view leans towards the land, so that
/// water fills no more of it than the slant of the land leaves.
std::string EndOfTheTour(Driver& driver) {
  Settle(driver);
  CutSceneMgr::Instance()->playCutScene("Cuts/Chapter_0/Cut_0_4");
  driver.WaitUntil("the lesson about the portal", [] { return Game().tutorial->IsTutorialOpen(); });
  driver.Wait(1);
  WaitForRest(driver);
  driver.Shot("tour-end");
  const StageCamera& camera = *Game().camera;
  const float water = WaterShare(), beside = WaterShare(camera.HeroRows());
  const Vec2 screen = Screen::Get().Size();
  Expect(screen.x >= screen.y || beside <= kMostWaterOnTheTour,
         fmt::format("land to fill the rows beside the lesson's box as the tour ends, not water {:.0f} % of them",
                     beside * 100));
  PassTutorial(driver);
  driver.WaitUntil("the tour's cut-scene to end", [] { return !CutSceneMgr::Instance()->Playing(); });
  return fmt::format("tour's end {:.0f} % water, {:.0f} % beside the lesson's box\n", water * 100, beside * 100);
}

/// A window over the town leaves its view where it is: the gear's menu, with the hero where he started.
std::string OpenTheMenu(Driver& driver) {
  const Vec3 before = Game().roots->stageCam->node->Position();
  driver.Tap("btn_config");
  driver.Wait(1);
  WaitForCamera(driver);
  driver.Shot("town-menu");
  const float moved = glm::distance(before, Game().roots->stageCam->node->Position());
  Expect(moved < 0.01f, fmt::format("the town's view to stay as the menu opens, not to move {:.2f} units", moved));
  driver.Tap("btnGroup/btn_exit");
  driver.WaitUntil("the menu to close", [&] { return !driver.TryFind("RightTab"); });
  return fmt::format("town with the menu open: the view moved {:.3f} units\n", moved);
}

/// The most of the town's view that water may fill on a tall window, wherever the hero comes back from a building.
constexpr float kMostWaterInTown = 1.f / 3;
/// How far the view may still move once a building's panel has closed, in units of the world: it stands where it stood.
constexpr float kMostMovedOnComingBack = 0.01f;

/// The town's buildings and callers, by what their cells hold, each with the button that closes what it opens; the
/// guard says a word, and the tasks open from their button.
struct Visited {
  const char* code;
  const char* close;
};
constexpr Visited kVisited[] = {{"-1", "CharaDetail/ctn_down/btn_close"},
                                {"-4", "RuneTreeV2/ctn/ctn_down/btn_close"},
                                {"-2", "RuneBagPanel/bottom_rect/guide_1/btn_close"},
                                {"-7", "Collection/down/btn_exit"},
                                {"9", "TempHint/purple/btn"},
                                {"-3", "RuneGochaPanel/btn_close"},
                                {"-5", "GachaPanel/btn_close"},
                                {"tasks", "selections/btn_close"}};

/// On a tall window the town comes near and follows the hero: coming back from each building, the view is as near as
/// when the player first saw the town, the land fills it, and it stands where it stood as the panel closed, so that
/// the buildings he knows are where he left them.
std::string ComeBackToTown(const ScenarioOptions& options) {
  Driver driver(options.driver);
  List<std::string> keys = PanelTutorialKeys();
  keys.AddRange({"Chapter0Over", "RankListUnlock"});
  StartInTown(driver, keys);
  Settle(driver);
  const StageCamera& camera = *Game().camera;
  const Vec2 screen = Screen::Get().Size();
  const float first = camera.FramingDistance();
  std::string told = fmt::format("town from {:.2f} units, {:.0f} % water\n", first, WaterShare() * 100);
  for (const auto& [code, close] : kVisited) {
    if (std::string_view(code) == "tasks") {
      driver.Tap("btn_longQuest");
    } else {
      const MapTilePtr door = Game().mapConfig->tile2MapData.Values().Find(
          [&](const MapTilePtr& tile) { return tile->Info() == std::string_view(code); });
      Expect(door != nullptr, fmt::format("the building {} in town", code));
      if (!CanTapTile(door->hexPoint)) {
        const List<HexPoint> way = Game().mapConfig->FindPath(Game().mapHero->path_playerNowPoint, door->hexPoint);
        TapTile(driver, way.Where(CanTapTile).Last());
        WaitForMap(driver);
        driver.Wait(1);
      }
      TapTile(driver, door->hexPoint);
    }
    if (*close) {
      driver.WaitUntil(close, [&] { return driver.CanTap(close); });
      driver.Wait(1);
      driver.Tap(close);
    }
    driver.Wait(0.5f);
    const Vec3 closing = Game().roots->stageCam->node->Position();
    Settle(driver);
    driver.Shot(fmt::format("back-from-{}", code));
    const float distance = camera.FramingDistance(), water = WaterShare();
    const float moved = glm::distance(closing, Game().roots->stageCam->node->Position());
    Expect(std::abs(distance - first) < 0.01f,
           fmt::format("the town's view as near coming back from {} as at first, {:.2f} units, not {:.2f}", code, first,
                       distance));
    Expect(
        screen.x >= screen.y || water <= kMostWaterInTown,
        fmt::format("land to fill the town's view coming back from {}, not water {:.0f} % of it", code, water * 100));
    // Under the guard's word the view stands still where it was as he came up, and glides on to its rest after.
    Expect(std::string_view(code) == "9" || moved < kMostMovedOnComingBack,
           fmt::format("the town's view to stand where it stood as {} closed, not to move {:.2f} units", code, moved));
    const List<std::string> cut = FiguresUnderBars(fmt::format("town back from {}", code));
    Expect(cut.Empty(), fmt::format("the figures near him whole or beyond a side:\n{}", Join(cut, "\n")));
    told +=
        fmt::format("back from {}: {:.2f} units, {:.0f} % water, moved {:.3f}\n", code, distance, water * 100, moved);
  }
  return told;
}

std::string Play(const ScenarioOptions& options) {
  std::string back = ComeBackToTown(options);
  Driver driver(options.driver);
  StartInTown(driver, {"Chapter0Over"});
  // On a tall window the town comes near and follows the hero, as a map does; a wide one shows its middle whole.
  std::string told = Measure(driver, "town");
  told += OpenTheMenu(driver);
  for (const int map : {1, 2, 3}) {
    Game().map->TpMap(map);
    // The bridge's single cells show little land whatever the view does.
    told += Measure(driver, fmt::format("opening-{}", map), map == kBridgeMap ? kMostWaterOnTheBridge : kMostWater,
                    map != kBridgeMap);
    if (map == 1) told += EndOfTheTour(driver);
  }
  for (const auto& [chapter, names] : Game().mapConfig->library.Chapter2WholeMapList()) {
    for (const std::string& stage : names) {
      const List<std::string> fields = Split(stage, '_');
      Game().map->TpMap(ParseInt(fields[2]), MapIsland::章节, false, fields[0] + "_" + fields[1]);
      told += Measure(driver, "stage-" + stage);
    }
  }
  return back + told;
}

const Scenario kFraming("framing",
                        "Tells the share of the view that is water at the opening's maps, each stage and the "
                        "town, once the camera rests",
                        &Play, Scenario::Runs::Once);

}  // namespace
}  // namespace quennet
