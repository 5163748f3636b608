#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "game/battle/hero_hp.h"
#include "game/battle/rune_effects.h"
#include "game/battle/summary.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/stage_camera.h"
#include "game/core/town_bars.h"
#include "game/core/tuning.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/records.h"
#include "game/events/event_flow.h"
#include "game/events/special_events.h"
#include "game/map/hex_grid.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/map/rewards.h"
#include "game/map/status_bars.h"
#include "game/map/tile_events.h"
#include "game/map/treasure_panel.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_ids.h"
#include "game/runes/rune_types.h"
#include "game/runes/rune_views.h"
#include "game/shell/right_tab.h"
#include "game/shell/tutorial.h"
#include "game/shops/stone_shop.h"
#include "playtest/fighting.h"
#include "playtest/map_steps.h"
#include "playtest/opening.h"
#include "playtest/shop_steps.h"
#include "playtest/start.h"
#include "playtest/town.h"
#include "support/reading_order.h"

namespace quennet {
namespace {

/// The town, Lilywater and Toadstool Fair: the maps with the most figures standing close, the town first, as the
/// tests start in it.
constexpr std::pair<int, const char*> kTownLilywaterToadstool[] = {{0, ""}, {2, "1_1"}, {1, "1_2"}};

/// Goes to the map (staying where it is for the town) with none of its cells lit, so that every figure shows.
const MapConfig& OpenUnlit(Driver& driver, int id, const char* chapter) {
  if (id != 0) {
    Game().map->TpMap(id, MapIsland::章节, false, chapter);
    WaitForMap(driver);
  }
  const MapConfig& map = *Game().mapConfig;
  for (const auto& [tile, record] : map.tile2MapData) record->LightUp(false);
  return map;
}

/// The box on the screen that a sprite's picture takes, seen through the stage camera.
Rect SpriteOnScreen(const SpriteRenderer& sprite) {
  const Camera& camera = *Game().roots->stageCam;
  const Rect bounds = sprite.LocalBounds();
  Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const Vec2& corner :
       {bounds.min, bounds.Max(), Vec2(bounds.min.x, bounds.Max().y), Vec2(bounds.Max().x, bounds.min.y)}) {
    const Vec2 at(camera.WorldToScreenPoint(sprite.node->TransformPoint({corner, 0})));
    low = glm::min(low, at);
    high = glm::max(high, at);
  }
  return Rect{low, high - low};
}

/// The share of a figure's art where `hero` holds.
float ShareOfArt(const SpriteRenderer& icon, const auto& hero) {
  const Camera& camera = *Game().roots->stageCam;
  const Rect box = SpriteOnScreen(icon);
  int art = 0, covered = 0;
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) {
      const Vec2 at = box.min + box.size * Vec2((i + 0.5f) / 20, (j + 0.5f) / 20);
      const std::optional<Vec2> local = camera.ScreenToLocalPoint(*icon.node, at);
      if (!local || !icon.IsHit(*local)) continue;
      ++art;
      covered += hero(at);
    }
  }
  return art > 0 ? static_cast<float>(covered) / static_cast<float>(art) : 0.f;
}

/// The share of a figure's art that the art of the hero's figure covers.
float CoveredByHero(const SpriteRenderer& icon) {
  PieceMasks masks;
  const FigureArt hero(*Game().roots->stageCam, *Game().mapHero->map_player_spine(), masks);
  return ShareOfArt(icon, [&](Vec2 at) { return hero.At(at); });
}

/// The share of a figure's art that the boxes of the pieces of the hero's figure meet.
float MetByHero(const SpriteRenderer& icon) {
  const List<Rect> hero = FigurePartsOnScreen(*Game().roots->stageCam, *Game().mapHero->map_player_spine());
  return ShareOfArt(icon, [&](Vec2 at) { return hero.Any([at](const Rect& part) { return part.Contains(at); }); });
}

/// The outline a figure shows over what lets it show, while it shows one.
Ref<Silhouette> OutlineOf(const SpriteRenderer& icon) {
  const Ref<Silhouette> outline = icon.node->TryGet<Silhouette>();
  return outline && outline->IsEnabled() ? outline : nullptr;
}

/// A figure behind the hero that he hides much of is found by its outline over him, in a light colour that reads on
/// him and thick enough to see, and he is drawn whole over it: no copy of it is drawn over him.
bool OutlinedOverHim(Driver& driver, const SpriteRenderer& icon) {
  const Ref<Silhouette> outline = OutlineOf(icon);
  const Ref<Skeleton> hero = Game().mapHero->map_player_spine();
  if (!outline || outline->outline < 2 || outline->color.a < 0.6f ||
      std::min(outline->color.r, outline->color.g) < 0.7f || !hero->showsSilhouettes)
    return false;
  const std::vector<const Graphic*> order = driver.WorldDrawOrder();
  const auto him = std::ranges::find(order, hero.Get());
  if (him == order.end() || std::ranges::find(order.begin(), him, &icon) == him) return false;
  return std::none_of(him, order.end(), [&](const Graphic* graphic) {
    const auto* drawn = dynamic_cast<const SpriteRenderer*>(graphic);
    if (!drawn || drawn->sprite != icon.sprite) return false;
    for (const Node* node = drawn->node.Get(); node; node = node->Parent().Get()) {
      if (node == icon.node.Get()) return true;
    }
    return false;
  });
}

/// The hero's feet stand nearer the middle of his own cell than that of any other.
bool OnHisCell() {
  const MapConfig& map = *Game().mapConfig;
  const HexPoint own = Game().mapHero->path_playerNowPoint;
  const Vec3 feet = Game().mapHero->Feet();
  const auto away = [&](HexPoint point) {
    const Vec3 middle = map.GetPointPos(point);
    return glm::distance(Vec2(middle.x, middle.z), Vec2(feet.x, feet.z));
  };
  return map.GetOutLineNeighbor(own, 1).All([&](HexPoint other) { return away(own) < away(other); });
}

class MapPlayTest : public testing::Test {
 protected:
  MapPlayTest() { StartInTown(driver); }

  /// A corridor that runs up from the start at (0, 0), with these cells from row 1 on, each as "icon_type[_text]".
  void StartInCorridor(const List<std::string>& cells, std::string_view laterLines = "") {
    std::string text = "0_0_8_0_2";
    for (int i = 0; i < cells.Count(); ++i) text += fmt::format("#0_{}_8_{}", i + 1, cells[i]);
    StartRunOn(driver, text + std::string(laterLines));
  }

  static MapTileData& Row(int y) { return *Game().mapConfig->GetMapData({0, y}); }
  static int HeroRow() { return Game().mapHero->path_playerNowPoint.y; }
  /// Walks into the fight on row 1, wins it at a blow, takes what it leaves and waits for the map to come back.
  void WinTheFightOnRowOne() {
    TapTile(driver, {0, 1});
    WaitForTurn(driver);
    Game().run->enemyHp = 1;
    ASSERT_TRUE(FightToTheEnd(driver));
    driver.Tap("btn_enemyDrop");
    driver.WaitUntil("the map", [&] {
      if (driver.CanTap("btn_take")) driver.Tap("btn_take");
      return !Game().roots->stage_fight;
    });
  }
  /// What the ground's colliders put under a point of the world.
  static Ref<Node> RayTargetAt(Vec3 point) {
    const Camera& camera = *Game().roots->stageCam;
    const List<RaycastHit> hits = RaycastAll(camera.ScreenPointToRay(camera.WorldToScreenPoint(point)), 100);
    return hits.Empty() ? nullptr : hits[0].node;
  }

  Driver driver;
};

TEST_F(MapPlayTest, HoldingWalksUpToAChestAndATapOpensIt) {
  StartInCorridor({"0_0", "0_0", "27_3_0_0", "0_0"}, "\n\n\n\n\n0_3=looted");
  EXPECT_FALSE(Row(4).lighted);
  const int money = Game().run->dungeonMoney;
  Game().mapHero->Map_ClickMapGrid_AtTile(*Row(3).tile, true);
  driver.Wait(2);
  EXPECT_EQ(HeroRow(), 2);
  EXPECT_TRUE(Row(4).lighted);
  EXPECT_FALSE(driver.TryFind("TreasureBox"));

  TapTile(driver, {0, 3});
  driver.WaitFor("TreasureBox");
  EXPECT_GT(Game().run->dungeonMoney, money);
  EXPECT_TRUE(Game().mapKeys->dungeonKeyList.Empty());
  driver.Tap("TreasureBox/btn_take");
  EXPECT_EQ(Row(3).type, MapEventType::无);
  EXPECT_EQ(Game().mapKeys->dungeonKeyList, List<std::string>{"looted"});
  EXPECT_NE(RunSave::GetSavedBattle(), "");
}

// A chest rises over the cell behind it, which is lit when the chest is near and still in the fog when it is far.
TEST_F(MapPlayTest, ATapOnTheTopOfAFigureMeansItsOwnCell) {
  for (const int row : {2, 3}) {
    SCOPED_TRACE(row);
    List<std::string> cells = List<std::string>::Filled(5, "0_0");
    cells[row - 1] = "27_3_0_0";
    StartInCorridor(cells);
    const Ref<SpriteRenderer> chest = Row(row).tile->Icon();
    // The highest point of its middle line where there is art and not air.
    float height = 1;
    while (height > 0.5f && !chest->IsHit(chest->LocalBounds().At({0.5f, height}))) height -= 0.02f;
    const Vec3 top = chest->node->TransformPoint({chest->LocalBounds().At({0.5f, height - 0.04f}), 0});
    ASSERT_NE(Game().mapConfig->transform2TileDic.GetOr(RayTargetAt(top)), Row(row).tile);

    driver.TapWorld(top);
    driver.WaitFor("TreasureBox");
    EXPECT_EQ(HeroRow(), row - 1);
    driver.Tap("TreasureBox/btn_take");
  }
}

// Bosses and chests crowd each other, side by side and one behind another: wherever their figures overlap, a tap goes
// to the one the stage draws over the others.
TEST_F(MapPlayTest, ATapGoesToTheFigureDrawnOnTopThere) {
  std::string text = "0_0_8_0_2";
  for (int y = 1; y <= 4; ++y) {
    for (int x = 0; x <= 2; ++x)
      text += fmt::format("#{}_{}_8_{}", x, y, y < 2 ? "0_0" : (x + y) % 2 ? "83_4_0_1" : "27_3_0_0");
  }
  StartRunOn(driver, text);
  const MapConfig& map = *Game().mapConfig;
  for (const auto& [tile, record] : map.tile2MapData) record->LightUp(false);
  driver.Wait(1);
  const Camera& camera = *Game().roots->stageCam;
  Dictionary<const Graphic*, HexPoint> cellOf;
  for (const auto& [tile, record] : map.tile2MapData) {
    if (record->type == MapEventType::无) continue;
    cellOf.Set(tile->Icon().Get(), tile->hexPoint);
    // Where a figure shows through the one in front of it, its copy is drawn over that one.
    const Ref<SpriteRenderer> xray = tile->Icon()->node->Get<SpriteRenderer>("xray");
    if (xray->sprite) cellOf.Set(xray.Get(), tile->hexPoint);
  }
  const std::vector<const Graphic*> order = driver.WorldDrawOrder();
  int crowded = 0;
  for (float x = 0; x < Screen::Get().Size().x; x += 4) {
    for (float y = 0; y < Screen::Get().Size().y; y += 4) {
      std::optional<HexPoint> onTop;
      int figures = 0;
      for (const Graphic* graphic : order) {
        const auto icon = dynamic_cast<const SpriteRenderer*>(graphic);
        if (!icon || !cellOf.Contains(graphic)) continue;
        const std::optional<Vec2> local = camera.ScreenToLocalPoint(*icon->node, {x, y});
        if (!local || !icon->IsHit(*local)) continue;
        ++figures;
        onTop = cellOf[graphic];
      }
      if (figures < 2) continue;
      ++crowded;
      SCOPED_TRACE(fmt::format("at ({}, {})", x, y));
      EXPECT_EQ(Game().mapHero->TileOfFigureAt({x, y})->hexPoint, *onTop);
    }
  }
  EXPECT_GT(crowded, 0);
}

// The camera follows the hero, but holds as much land in view as it can: at the near end of a long road the road
// reaches down to the foot of the screen, and at its far end up towards the top.
TEST_F(MapPlayTest, TheViewHoldsTheLandWithTheHeroWellInsideIt) {
  constexpr int kRows = 14;
  StartInCorridor(List<std::string>::Filled(kRows, "0_0"));
  const Camera& camera = *Game().roots->stageCam;
  const auto onScreen = [&](Vec3 point) { return Vec2(camera.WorldToScreenPoint(point)) / Screen::Get().Size(); };
  const Vec3 nearEnd = Game().mapConfig->GetPointPos({0, 0}) - Vec3(0, 0, 0.3f);
  const Vec3 farEnd = Game().mapConfig->GetPointPos({0, kRows}) + Vec3(0, 0, 0.3f);
  for (const int row : {0, kRows}) {
    if (row > 0) {
      for (int step = 1; step <= row; ++step) TapTile(driver, {0, step}), driver.Wait(0.4f);
    }
    for (const auto& [width, height] : {std::pair{445, 990}, {380, 990}, {540, 1080}, {1280, 720}}) {
      SCOPED_TRACE(fmt::format("{}x{} at row {}", width, height, row));
      Screen::Get().width = width;
      Screen::Get().height = height;
      driver.Wait(3);
      const Vec2 hero = onScreen(Game().roots->map_player->Position());
      EXPECT_THAT(hero.x, testing::AllOf(testing::Ge(0.2f), testing::Le(0.8f)));
      EXPECT_THAT(hero.y, testing::AllOf(testing::Ge(0.14f), testing::Le(0.71f)));
      if (row == 0) {
        EXPECT_LT(onScreen(nearEnd).y, 0.2f);
      } else {
        EXPECT_GT(onScreen(farEnd).y, 0.6f);
      }
    }
  }
}

// At the far end of a long road the land reaches up to the top bar, and a boss on its last cell rises above the land:
// the view goes on far enough that the whole figure shows below the bar.
TEST_F(MapPlayTest, AFigureAtTheFarEndOfTheLandShowsBelowTheTopBar) {
  constexpr int kRows = 14;
  List<std::string> cells = List<std::string>::Filled(kRows, "0_0");
  cells.Last() = "83_4_0_1";
  StartInCorridor(cells);
  for (int step = 1; step <= kRows - 2; ++step) TapTile(driver, {0, step}), driver.Wait(0.4f);
  const Camera& camera = *Game().roots->stageCam;
  const Ref<SpriteRenderer> boss = Row(kRows).tile->Icon();
  for (const auto& [width, height] : {std::pair{445, 990}, {380, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(3);
    const Rect bounds = boss->LocalBounds();
    const float top =
        std::max(camera.WorldToScreenPoint(boss->node->TransformPoint({bounds.Max(), 0})).y,
                 camera.WorldToScreenPoint(boss->node->TransformPoint({bounds.min.x, bounds.Max().y, 0})).y);
    EXPECT_LE(top, Game().camera->ClearRows().y);
    const Vec2 hero(camera.WorldToScreenPoint(Game().roots->map_player->Position()));
    EXPECT_GT(hero.y, Game().camera->ClearRows().x);
  }
}

// A lesson's box over the lower part of the screen counts, for the hero, like the bottom bar: at the near end of a
// long road the view moves on until he stands above it, and back once it closes.
TEST_F(MapPlayTest, TheHeroStandsClearOfAnOpenLessonBox) {
  StartInCorridor(List<std::string>::Filled(13, "0_0"));
  const Camera& camera = *Game().roots->stageCam;
  const Camera& ui = *Game().roots->uiCam;
  const Ref<Node> box = Game().roots->uiRoot->Find("tutorial_textWithBg");
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    Game().tutorial->OpenTutorialHighlight(true, "6$story_walk");
    driver.Wait(3);
    ASSERT_TRUE(box->IsActiveInHierarchy());
    const Rect local = box->LocalRect();
    const float boxLeft = ui.WorldToScreenPoint(box->TransformPoint({local.min, 0})).x;
    const float boxRight = ui.WorldToScreenPoint(box->TransformPoint({local.Max(), 0})).x;
    const float boxTop = ui.WorldToScreenPoint(box->TransformPoint({local.Max(), 0})).y;
    const Vec2 hero(camera.WorldToScreenPoint(Game().roots->map_player->Position()));
    if (hero.x >= boxLeft && hero.x <= boxRight) {
      EXPECT_GT(hero.y, boxTop) << "the hero's feet above the box";
    }
    EXPECT_GT(hero.y, Game().camera->ClearRows().x);
    Game().tutorial->OpenTutorialHighlight(false);
    driver.Wait(3);
  }
}

// A lesson that shows a place ahead follows a cell in place of the hero, standing back for both: the two show above the
// box.
TEST_F(MapPlayTest, ACellFollowedForALessonShowsAboveItsBox) {
  StartInCorridor(List<std::string>::Filled(13, "0_0"));
  const Camera& camera = *Game().roots->stageCam;
  const Camera& ui = *Game().roots->uiCam;
  const Ref<Node> box = Game().roots->uiRoot->Find("tutorial_textWithBg");
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    Game().camera->mapCamFollowOverride = Row(3).tile->Ground()->node;
    Game().camera->ZoomStageCam(4, 0.5f, true);
    Game().tutorial->OpenTutorialHighlight(true, "6$story_walk");
    driver.Wait(3);
    const Rect local = box->LocalRect();
    const float boxTop = ui.WorldToScreenPoint(box->TransformPoint({local.Max(), 0})).y;
    EXPECT_GT(camera.WorldToScreenPoint(Game().roots->map_player->Position()).y, boxTop) << "the hero's feet";
    EXPECT_GT(camera.WorldToScreenPoint(Row(3).tile->WorldPos()).y, boxTop) << "the cell followed";
    Game().tutorial->OpenTutorialHighlight(false);
    Game().camera->mapCamFollowOverride = nullptr;
    Game().camera->ZoomStageCam(-4, 0.5f, true);
    driver.Wait(3);
  }
}

// On the first map, the lesson that speaks of the portal follows the portal: the camera stands back no further than
// shows it high in the view and the hero low in it, his feet above the bottom bar, at every shape.
TEST_F(MapPlayTest, TheHeroStaysAboveTheBarWhileTheLessonShowsThePortal) {
  Game().map->TpMap(1);
  WaitForMap(driver);
  const Camera& camera = *Game().roots->stageCam;
  const Ref<Node> portal = Game().mapConfig->hex2TileDic[{11, 10}]->Ground()->node;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    Game().camera->mapCamFollowOverride = portal;
    Game().tutorial->OpenTutorialHighlight(true, "6$story_walk");
    driver.Wait(3);
    const Rect hero = FigureOnScreen(camera, *Game().mapHero->map_player_spine());
    const Vec2 rows = Game().camera->HeroRows();
    EXPECT_GT(hero.min.y, Game().camera->ClearRows().x) << "the hero's feet above the bottom bar";
    EXPECT_GE(hero.min.y, rows.x) << "the hero's feet above the lesson's box";
    const Vec3 seen = camera.WorldToScreenPoint(portal->Position());
    EXPECT_GT(seen.y, (rows.x + rows.y) / 2) << "the portal high in the view";
    EXPECT_LT(seen.y, rows.y) << "the portal below the top bar";
    EXPECT_GT(seen.x, 0);
    EXPECT_LT(seen.x, static_cast<float>(width));
    // As high as that takes and no higher: the hero stands low in the rows beside the box, not far above it.
    EXPECT_LT(hero.min.y, rows.x + (rows.y - rows.x) * 0.3f) << "the hero low in the view";
    Game().tutorial->OpenTutorialHighlight(false);
    Game().camera->mapCamFollowOverride = nullptr;
    driver.Wait(3);
  }
}

// A rune's box goes with a tap on the gear, as with a tap beside it: it stayed over the menu and every panel after.
TEST_F(MapPlayTest, TheGearClosesARunesBoxAndOpensTheMenu) {
  StartInCorridor({"0_0"});
  GameMain& game = Game();
  ASSERT_TRUE(
      game.run->AddRune(std::make_shared<Rune>(static_cast<int>(Accessory::PaperFan), RuneType::通用饰品), false));
  game.runeBar->RefreshRuneItem();
  const Ref<Node> box = game.runeDetail->root_runeDesc;
  driver.Tap(game.runeBar->root_rune->Child(0));
  driver.Wait(1);
  ASSERT_TRUE(box->IsActiveInHierarchy());
  driver.Tap("btn_config");
  driver.Wait(1);
  EXPECT_FALSE(box->IsActiveInHierarchy()) << "the box stayed over the menu";
  EXPECT_FALSE(game.runeDetail->nowDescRune);
  EXPECT_TRUE(game.rightTab->root_rightTab->IsActiveSelf()) << "the menu opened";
  // The box opened over the menu goes with the menu's own buttons too.
  game.runeDetail->OpenRuneDesc(true, game.run->nowRuneList[0]);
  driver.Tap("RightTab/ctn/btnGroup/btn_setting");
  driver.Wait(1);
  EXPECT_FALSE(box->IsActiveInHierarchy()) << "the box stayed over the settings";
}

// The rune bar's three small slots hold talismans: a tap on one held there names its kind under the title, clear of
// the title and of the text, at every shape; a rune of the big slots has no such line.
TEST_F(MapPlayTest, ATalismansBoxNamesItsKind) {
  StartInCorridor({"0_0"});
  GameMain& game = Game();
  ASSERT_TRUE(
      game.run->AddRune(std::make_shared<Rune>(static_cast<int>(Accessory::PadlockedBox), RuneType::通用饰品), false));
  ASSERT_TRUE(
      game.run->AddRune(std::make_shared<Rune>(static_cast<int>(Accessory::Whetstone), RuneType::通用饰品), false));
  game.runeBar->RefreshRuneItem();
  const Ref<Node> box = game.runeDetail->root_runeDesc;
  const Ref<Node> kind = box->Find("content/kind");
  const auto band = [&](std::string_view path) {
    const Ref<Text> text = box->Get<Text>(path);
    const Rect shown = text->ShownRect();
    const Node& parent = *box->Parent();
    return Vec2(parent.InverseTransformPoint(text->node->TransformPoint({shown.min, 0})).y,
                parent.InverseTransformPoint(text->node->TransformPoint({shown.Max(), 0})).y);
  };
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(1);
    driver.Tap(game.runeBar->root_talisman->Child(0));
    driver.Wait(1);
    ASSERT_TRUE(box->IsActiveInHierarchy());
    ASSERT_TRUE(kind->IsActiveInHierarchy());
    EXPECT_EQ(kind->Get<Text>()->text, Tr("RuneType_1"));
    const Vec2 title = band("content/bg/title"), named = band("content/kind"), text = band("content/detail/tmp");
    EXPECT_LE(named.y, title.x + 1e-3f) << "the kind under the title";
    EXPECT_LE(text.y, named.x + 1e-3f) << "the text under the kind";
    driver.Check();
    game.runeDetail->OpenRuneDesc(false);
    driver.Tap(game.runeBar->root_rune->Child(0));
    driver.Wait(1);
    ASSERT_TRUE(box->IsActiveInHierarchy());
    EXPECT_FALSE(kind->IsActiveInHierarchy()) << "a rune of the big slots";
    driver.Tap(game.runeBar->root_rune->Child(0));
    driver.Wait(1);
    ASSERT_FALSE(box->IsActiveInHierarchy()) << "a second tap on the rune closes its box";
  }
}

// On the first road the hero below its signpost has the rune stone three cells to his left, near the bottom of the
// view where the land is drawn widest: on a tall window the view takes it in whole, and every figure within his sight.
TEST_F(MapPlayTest, AFigureBesideTheHeroStaysOnTheScreen) {
  Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  driver.Wait(2);
  WaitForMap(driver);
  const MapConfig& map = *Game().mapConfig;
  // The nearest to the start of each.
  const auto find = [&](std::string_view picture) {
    std::optional<HexPoint> found;
    for (const auto& [point, tile] : map.hex2TileDic) {
      const Ref<SpriteRenderer> icon = tile->Icon();
      if (icon && icon->sprite && icon->sprite->name.ends_with(picture) && (!found || point.y < found->y))
        found = point;
    }
    EXPECT_TRUE(found) << picture;
    return found.value_or(HexPoint{});
  };
  const HexPoint stone = find("_rune_stone"), signpost = find("_signpost");
  std::optional<HexPoint> beside;
  for (const auto& [point, tile] : map.hex2TileDic)
    if (point.Distance(stone) == 3 && point.Distance(signpost) == 1 && point.y < signpost.y && !map.IsBlocked(point))
      beside = point;
  ASSERT_TRUE(beside);
  TapTile(driver, *beside);
  driver.WaitUntil("the hero beside the signpost", [&] { return Game().mapHero->path_playerNowPoint == *beside; });
  const Camera& camera = *Game().roots->stageCam;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(3);
    for (const auto& [tile, record] : map.tile2MapData) {
      const Ref<SpriteRenderer> icon = tile->Icon();
      if (!record->lighted || !icon || !icon->IsActiveAndEnabled() || record->hexPoint.Distance(*beside) > 3 ||
          !Game().mapHero->StopsBeside(record->hexPoint))
        continue;
      const Rect bounds = icon->LocalBounds();
      float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
      for (const Vec2& corner :
           {bounds.min, bounds.Max(), Vec2(bounds.min.x, bounds.Max().y), Vec2(bounds.Max().x, bounds.min.y)}) {
        const float x = camera.WorldToScreenPoint(icon->node->TransformPoint({corner, 0})).x;
        left = std::min(left, x);
        right = std::max(right, x);
      }
      EXPECT_GE(left, 0) << icon->sprite->name;
      EXPECT_LE(right, width) << icon->sprite->name;
    }
  }
}

// The camera never stands back past its usual distance to show a land whole: one a little wider than the view is
// followed across with the hero in view, as a much wider one is, and a narrower land stands in the middle.
TEST_F(MapPlayTest, TheCameraFollowsALandWiderThanTheViewAndCentresANarrowerOne) {
  const Camera& camera = *Game().roots->stageCam;
  const StageCamera& stage = *Game().camera;
  const auto across = [&](Vec3 point) { return camera.WorldToScreenPoint(point).x / Screen::Get().Size().x; };
  int centred = 0, followed = 0;
  for (const auto& [width, height] : {std::pair{380, 990}, {501, 922}, {540, 1080}, {1280, 720}})
    for (int cells = 5; cells <= 13; ++cells) {
      SCOPED_TRACE(fmt::format("{} cells at {}x{}", cells, width, height));
      Screen::Get().width = width;
      Screen::Get().height = height;
      std::string text = "0_0_8_0_2";
      for (int x = 1; x < cells; ++x) text += fmt::format("#{}_0_8_0_0", x);
      StartRunOn(driver, text);
      driver.Wait(3);
      const float left = across(Game().mapConfig->GetPointPos({0, 0}) - Vec3(0.37f, 0, 0));
      const float right = across(Game().mapConfig->GetPointPos({cells - 1, 0}) + Vec3(0.37f, 0, 0));
      const float hero = across(Game().roots->map_player->Position());
      const float distance =
          glm::distance(camera.node->Position(), stage.FramedWithLand(Game().roots->map_player->Position()));
      EXPECT_NEAR(distance, stage.FramingDistance(), 0.01f);
      EXPECT_LE(stage.FramingDistance(), stage._mapCamDis + 0.01f);
      EXPECT_GT(hero, 0.05f);
      EXPECT_LT(hero, 0.95f);
      if (right - left > 1) {
        ++followed;
        continue;
      }
      // The whole land shows, in the middle, though the hero stands at its end.
      ++centred;
      EXPECT_NEAR(left, 1 - right, 0.02f);
    }
  EXPECT_GT(centred, 0);
  EXPECT_GT(followed, 0);
}

// A short road on a narrow window is seen from nearer, but never so near that its far end leaves the view: the
// camera that came nearer to show it whole keeps it whole.
TEST_F(MapPlayTest, AShortRoadSeenFromNearerStaysWhole) {
  const Camera& camera = *Game().roots->stageCam;
  const auto upwards = [&](Vec3 point) { return camera.WorldToScreenPoint(point).y / Screen::Get().Size().y; };
  Screen::Get().width = 380;
  Screen::Get().height = 990;
  for (int rows = 8; rows <= 12; ++rows) {
    SCOPED_TRACE(fmt::format("{} rows", rows));
    StartInCorridor(List<std::string>::Filled(rows, "0_0"));
    driver.Wait(3);
    EXPECT_LT(Game().camera->FramingDistance(), Game().camera->_mapCamDis);
    EXPECT_GT(upwards(Game().mapConfig->GetPointPos({0, 0}) - Vec3(0, 0, 0.3f)), 0.15f);
    EXPECT_LT(upwards(Game().mapConfig->GetPointPos({0, rows}) + Vec3(0, 0, 0.3f)), 0.85f);
  }
}

// A shake moves the picture and not the place that the camera looks at.
TEST_F(MapPlayTest, AShakeLeavesTheFramingOfTheHeroAlone) {
  StartInCorridor(List<std::string>::Filled(14, "0_0"));
  driver.Wait(3);
  StageCamera& camera = *Game().camera;
  const Vec3 hero = Game().roots->map_player->Position();
  const Vec3 framed = camera.FramedWithLand(hero);
  camera.SetStageCamShake(0.25f);
  float furthest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    driver.Wait(1.f / 60);
    furthest = std::max(furthest, glm::distance(camera.FramedWithLand(hero), framed));
  }
  EXPECT_LT(furthest, 0.01f);
}

// A boss's figure covers the middles of the cells behind it, where a tap would start the fight; the playing steps tap
// such a cell beside the figure, and walk there.
TEST_F(MapPlayTest, ACellThatAFigureCoversIsTappedBesideIt) {
  constexpr HexPoint boss{0, 1};
  std::string text = "0_0_8_0_2#1_0_8_0_0";
  for (int y = 1; y <= 4; ++y) {
    for (int x = 0; x <= 1; ++x) text += fmt::format("#{}_{}_8_{}", x, y, HexPoint{x, y} == boss ? "83_4_0_1" : "0_0");
  }
  StartRunOn(driver, text);
  const MapConfig& map = *Game().mapConfig;
  const Camera& camera = *Game().roots->stageCam;
  const List<HexPoint> covered = map.hex2TileDic.Keys().Where([&](HexPoint point) {
    return point != boss && TileTappedAt(camera.WorldToScreenPoint(map.GetPointPos(point))) == boss;
  });
  ASSERT_FALSE(covered.Empty());

  TapTile(driver, covered[0]);
  WaitForMap(driver);
  EXPECT_EQ(Game().mapHero->path_playerNowPoint, covered[0]);
  EXPECT_FALSE(Game().roots->stage_fight);
}

TEST_F(MapPlayTest, ATriggerStopsTheHeroAndASavedKeyStaysOpenInTheNextRun) {
  const List<std::string> cells = {"0_0", "0_0", "41_1"};
  const char* keyAndTrigger = "\n|gate=0_3_8_42_0\n\n\n\n0_1=save$gate$1";
  StartInCorridor(cells, keyAndTrigger);
  TapTile(driver, {0, 2});
  driver.Wait(0.6f);
  EXPECT_TRUE(Game().map->clickBlock);
  WaitForMap(driver);
  EXPECT_EQ(HeroRow(), 1);
  EXPECT_EQ(Row(3).type, MapEventType::无);

  StartInCorridor(cells, keyAndTrigger);
  EXPECT_EQ(Row(3).type, MapEventType::无);
  TapTile(driver, {0, 3});
  WaitForMap(driver);
  EXPECT_EQ(HeroRow(), 3);
}

TEST_F(MapPlayTest, ATowerLightsFromAfarWithoutStoppingTheWalk) {
  StartInCorridor({"0_0", "0_0", "0_0", "36_7_4_3_0", "0_0", "0_0", "0_0", "0_0", "0_0"});
  TapTile(driver, {0, 3});
  WaitForMap(driver);
  EXPECT_EQ(HeroRow(), 3);
  EXPECT_TRUE(Row(8).lighted);
  EXPECT_FALSE(Row(9).lighted);
}

TEST_F(MapPlayTest, ASpringHealsOnceEvenWhenDeclinedAndClearsItsGroup) {
  StartInCorridor({"35_8_30", "27_3_0_0"});
  MapConfig& map = *Game().mapConfig;
  const List<MapTilePtr> group = {map.GetMapData({0, 1}), map.GetMapData({0, 2})};
  for (const MapTilePtr& member : group) map.chooseIslandDic.Set(member, group);
  Game().run->charaHp = 10;

  const auto toldWhy = [] {
    for (const Ref<Node>& toast : Game().roots->uiRoot->Find("PopwindowLayer")->Children()) {
      if (toast->IsActiveSelf() && toast->name.starts_with("hint_popText") &&
          toast->Find("bg/text")->Get<Text>()->text == Tr("map_choseOne_chest"))
        return true;
    }
    return false;
  };
  TapTile(driver, {0, 1});
  driver.Wait(1);
  // The chest goes with the choice, and the map says so, naming it, as the spring's window opens, before its own
  // choice.
  EXPECT_TRUE(toldWhy()) << "the words to come as the choice is made";
  while (!driver.CanTap("SelectBtn/Btn_1")) {
    driver.Tap("CloseInterface");
    driver.Wait(0.5f);
  }
  for (const char* choice : {"spring_soak", "spring_dip"})
    EXPECT_TRUE(Contains(driver.Texts(), "\"" + Tr(choice, std::string("30")) + "\"")) << "each choice names the heal";
  driver.Tap("SelectBtn/Btn_1");
  driver.WaitUntil("the healing and its cause to show",
                   [&] { return Contains(driver.Texts(), "\"" + Tr("spring_title") + " +30\""); });
  WaitForMap(driver);
  EXPECT_EQ(Game().run->charaHp, 40);
  EXPECT_EQ(Row(1).type, MapEventType::无);
  EXPECT_EQ(Row(2).type, MapEventType::无);
}

// A change of the hero's HP or coins on the map rises from clear above his head, over the figures and not over him, at
// every shape: a spring's heal, a trap's prick and a rune's pay.
TEST_F(MapPlayTest, AChangeOfHpOrCoinsOnTheMapRisesClearOfHisHead) {
  StartInCorridor({"0_0", "0_0"});
  const std::function<Ref<Node>(const Ref<Node>&, const std::string&)> saying = [&](const Ref<Node>& node,
                                                                                    const std::string& said) {
    const Ref<Text> text = node->TryGet<Text>();
    if (text && node->IsActiveInHierarchy() && text->PlainText() == said) return node;
    for (const Ref<Node>& child : node->Children()) {
      if (const Ref<Node> found = saying(child, said)) return found;
    }
    return Ref<Node>();
  };
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    Game().mapHero->AppearAt(Row(0).tile ? *Row(0).tile : *Game().mapConfig->hex2TileDic[{0, 0}]);
    driver.Wait(2);
    Game().run->charaHp = 50;
    const Rect hero = FigureOnScreen(*Game().roots->stageCam, *Game().mapHero->map_player_spine());
    const Node& ui = *Game().roots->uiRoot;
    const std::array<std::pair<std::string, std::function<void()>>, 3> changes{{
        {Tr("spring_title") + " +30",
         [] {
           Game().heroHp->AddHp(30, {0, 0}, 1, Tr("spring_title") + " ");
         }},
        {Tr("map_hurt_pineapple") + " -8", [] { Game().heroHp->PlayerGetHit(8, Tr("map_hurt_pineapple")); }},
        {"+5\uFFFC", [] { Game().runeEffects->MakeRuneGetMoneyVfx(nullptr, 5); }},
    }};
    for (const auto& [said, change] : changes) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", said, width, height));
      change();
      driver.Step();
      const Ref<Node> number = saying(Game().roots->uiRoot, said);
      ASSERT_TRUE(number);
      const Rect box = number->BoundsIn(ui);
      const float foot = (box.min.y / ui.Size().y + 0.5f) * static_cast<float>(height);
      EXPECT_GT(foot, hero.Max().y) << "its foot over his head";
      EXPECT_LT(box.Max().y, ui.Size().y / 2) << "on the screen";
      driver.Wait(2.5f);
    }
  }
}

// Where the view still glides after the hero, the number of a loss keeps over him, not where he stood, and clear of
// the window's sides by a margin that shows as one.
TEST_F(MapPlayTest, ANumberOnTheMapKeepsOverTheHeroAndInsideTheWindowWhileTheViewGlides) {
  constexpr float kMargin = 0.5f;
  StartInCorridor({"0_0", "0_0"});
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    Game().mapHero->AppearAt(Row(0).tile ? *Row(0).tile : *Game().mapConfig->hex2TileDic[{0, 0}]);
    driver.Wait(2);
    const Node& ui = *Game().roots->uiRoot;
    const float edge = ui.Size().x / 2;
    // The view lags behind him, as after a walk to the right: he stands near its side.
    const float middle = Game().heroHp->PlayerUiPos().x;
    Game().camera->SetStageCamPos(Game().camera->StageCamPos() - Vec3(1, 0, 0));
    const float perUnit = Game().heroHp->PlayerUiPos().x - middle;
    ASSERT_GT(perUnit, 0);
    Game().camera->SetStageCamPos(Game().camera->StageCamPos() - Vec3((0.6f * edge - perUnit) / perUnit, 0, 0));
    driver.Step();
    ASSERT_GT(Game().heroHp->PlayerUiPos().x, 0.3f * edge);
    Game().heroHp->PlayerGetHit(8, Tr("map_hurt_pineapple"));
    const std::string said = Tr("map_hurt_pineapple") + " -8";
    const std::function<Ref<Node>(const Ref<Node>&)> saying = [&](const Ref<Node>& node) {
      const Ref<Text> text = node->TryGet<Text>();
      if (text && node->IsActiveInHierarchy() && text->PlainText() == said) return node;
      for (const Ref<Node>& child : node->Children()) {
        if (const Ref<Node> found = saying(child)) return found;
      }
      return Ref<Node>();
    };
    int seen = 0;
    for (int frame = 0; frame < 110; frame += 2) {
      const Ref<Node> number = saying(Game().roots->uiRoot);
      if (!number) break;
      ++seen;
      const Rect box = number->BoundsIn(ui);
      ASSERT_GE(box.min.x, -edge + kMargin) << "frame " << frame;
      ASSERT_LE(box.Max().x, edge - kMargin) << "frame " << frame;
      const float held = edge - kMargin - box.Max().x;
      const float fromHim = std::abs(box.Center().x - Game().heroHp->PlayerUiPos().x);
      ASSERT_TRUE(fromHim < 0.05f || held < 0.25f) << fromHim << " from him at frame " << frame;
      driver.Step(2);
    }
    EXPECT_GT(seen, 30);
    driver.Wait(2.5f);
  }
}

TEST_F(MapPlayTest, ThePineappleCountsLuckyTouchesAndLeavesAfterAnUnluckyOne) {
  StartInCorridor({"153_9_@1"});
  const int hp = Game().run->charaHp;
  const auto touch = [&](const char* parameters) {
    Game().data->id2SpEventData["1"]->info = parameters;
    TapTile(driver, {0, 1});
    WaitForMap(driver);
  };
  touch("25#-1#8");
  EXPECT_TRUE(Contains(driver.Texts(), Tr("map_pineapple_pleased"))) << "a lucky touch says what it did";
  touch("25#-1#8");
  EXPECT_EQ(Row(1).spInfo, "@1=2#0");
  EXPECT_EQ(Game().run->exValDic[ExVal::小菠萝商店额外高级饰品出现概率], 0.25f);
  Game().data->id2SpEventData["1"]->info = "25#99#8";
  TapTile(driver, {0, 1});
  driver.WaitUntil("the loss and its cause to show",
                   [&] { return Contains(driver.Texts(), "\"" + Tr("map_hurt_pineapple") + " -8\""); });
  WaitForMap(driver);
  driver.Wait(2);
  EXPECT_TRUE(Contains(driver.Texts(), Tr("map_pineapple_pricked", 8)))
      << "the loss stays said once its number is gone";
  driver.Shot("pineapple-pricked");
  EXPECT_EQ(Game().run->charaHp, hp - 8);
  EXPECT_EQ(Row(1).type, MapEventType::无);
}

// The fall of a stage's boss passes the stage while the run goes on over the same map: the map that comes back says
// so, with the stage that it opens, and a defeat later in the run says that the stage stays won.
TEST_F(MapPlayTest, ABossesFallSaysTheStageIsWonAndADefeatAfterItKeepsIt) {
  const auto title = [](const char* stage) { return Game().data->id2MapDataDic[stage]->Title(); };
  StartInCorridor({"83_4_2_4", "0_0"});
  ASSERT_NO_FATAL_FAILURE(WinTheFightOnRowOne());
  driver.Wait(1.5f);
  EXPECT_TRUE(Contains(driver.Texts(), Tr("map_stageWon_opens", title("1_1_1"), title("1_1_2"))));
  driver.Shot("stage-won");
  EXPECT_EQ(Game().mapKeys->StagesWonThisRun(), List<std::string>{"1_1_1"});

  // The summary names the stage's map, which this corridor is not.
  Game().mapConfig->nowChapter = "1_1";
  Game().mapConfig->nowMapId = 1;
  Game().summary->OpenSummaryPanel(true, SummaryType::战斗失败);
  driver.Wait(4);
  EXPECT_EQ(Game().summary->root_summary->Get<Text>("ctn_hint/tmp")->text, Tr("summary_hint_stageWon", title("1_1_1")));
  EXPECT_FALSE(Game().popups->TempPopHintFace()) << "the message of the map over the summary";
  driver.Shot("defeat-after-a-boss");
  Game().summary->OpenSummaryPanel(false);
}

// Dame Brock leaves the road once she has given the hero her card, as the toll keeper leaves the bridge once paid:
// what stands on after an event is done reads as an offer still to take. She stays away in the run resumed from the
// save that the end of her event makes, though the hero had come to hear her.
TEST_F(MapPlayTest, DameBrockLeavesTheRoadOnceHerOfferIsTaken) {
  Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  WaitForMap(driver);
  const MapTilePtr dame =
      Game().mapConfig->tile2MapData.Values().Find([](const MapTilePtr& cell) { return cell->Info() == "Event_40"; });
  ASSERT_TRUE(dame);
  Game().tileEvents->TriMapEvent(dame);
  driver.WaitUntil("her event", [] { return Game().events->IsOpen(); });
  while (Game().events->IsOpen()) {
    driver.WaitUntil("the event to go on",
                     [] { return !Game().events->IsOpen() || AwaitsTap() || !OfferedButtons().Empty(); });
    driver.Wait(0.7f);
    if (const List<Ref<Button>> buttons = OfferedButtons(); !buttons.Empty()) {
      driver.Tap(buttons.Last()->node);
    } else if (driver.CanTap("Event/btn_click")) {
      driver.Tap("Event/btn_click");
    }
  }
  driver.Wait(1);
  WaitForMap(driver);
  for (const bool resumed : {false, true}) {
    if (resumed) {
      ASSERT_TRUE(Game().runSave->LoadBattleFile(RunSave::GetSavedBattle()));
      WaitForMap(driver);
    }
    const MapTilePtr cell = Game().mapConfig->GetMapData(dame->hexPoint);
    EXPECT_EQ(cell->type, MapEventType::无) << resumed;
    const Ref<SpriteRenderer> icon = cell->tile->Icon();
    EXPECT_FALSE(icon->IsActiveAndEnabled() && icon->sprite) << resumed << " " << icon->sprite->name;
  }
}

// The view that follows the hero up to the pineapple stands still under the message it gives, rather than slide on
// behind it, and glides on once it has gone.
TEST_F(MapPlayTest, TheViewStandsStillUnderAMessageAndGlidesOnOnceItHasGone) {
  StartInCorridor({"0_0", "0_0", "0_0", "153_9_@1"});
  Game().data->id2SpEventData["1"]->info = "25#-1#8";
  const Camera& camera = *Game().roots->stageCam;
  TapTile(driver, {0, 4});
  driver.WaitUntil("the message", [] { return Game().popups->TempPopHintFace() != nullptr; });
  const Vec3 under = camera.node->Position();
  float most = 0;
  driver.afterFrame = [&] { most = std::max(most, glm::distance(camera.node->Position(), under)); };
  driver.Wait(1.5f);
  driver.afterFrame = nullptr;
  EXPECT_LT(most, 1e-4f) << "the view slid behind the message";
  driver.Tap("TempHint/purple/btn");
  driver.WaitUntil("the message to go", [] { return !Game().popups->TempPopHintFace(); });
  driver.Wait(0.5f);
  WaitForCamera(driver);
  EXPECT_GT(glm::distance(camera.node->Position(), under), 0.01f) << "the view glided on";
}

/// How many toasts show these words now.
int ToastsSaying(const std::string& words) {
  return Game().roots->PopoutWindowLayer->Children().CountIf([&](const Ref<Node>& toast) {
    return toast->IsActiveSelf() && toast->name.starts_with("hint_popText") &&
           toast->Get<Text>("bg/text")->text == words;
  });
}

/// The portal of this map whose target starts so.
MapTilePtr PortalTo(std::string_view target) {
  return Game().mapConfig->tile2MapData.Values().Find(
      [&](const MapTilePtr& tile) { return tile->type == MapEventType::传送 && tile->Info().starts_with(target); });
}

// A stage's portal names where it leads: the next stage by its own name, across chapters or within one, or home; and,
// once the map board ticks the stage, says so first. The opening's portals lead on to no stage and say nothing.
TEST_F(MapPlayTest, AStagesPortalNamesWhereItLeadsAndTheStageItClears) {
  const auto title = [](const char* stage) { return Game().data->id2MapDataDic[stage]->Title(); };
  const TileEvents& events = *Game().tileEvents;
  Game().map->TpMap(2, MapIsland::章节, false, "1_1");
  WaitForMap(driver);
  EXPECT_EQ(events.PortalWord(*PortalTo("0")), Tr("map_portal_home"));
  EXPECT_EQ(events.PortalWord(*PortalTo("C")), Tr("map_portal_onward", title("1_2_1")));
  Game().playerData->savedGameKey.Set("stage_1_1_2_finish", true);
  const std::string cleared = Tr("map_portal_cleared", title("1_1_2")) + "\n";
  EXPECT_EQ(events.PortalWord(*PortalTo("0")), cleared + Tr("map_portal_home"));
  EXPECT_EQ(events.PortalWord(*PortalTo("C")), cleared + Tr("map_portal_onward", title("1_2_1")));

  Game().map->TpMap(1, MapIsland::章节, false, "1_2");
  WaitForMap(driver);
  EXPECT_EQ(events.PortalWord(*PortalTo("2")), Tr("map_portal_onward", title("1_2_2")));

  Game().map->TpMap(1);
  WaitForMap(driver);
  EXPECT_EQ(events.PortalWord(*PortalTo("stage$")), "");
}

// On Lilywater the portal home and the portal on stand two apart, behind the boss. The hero who comes up beside one
// hears where it leads, once; beside both he hears nothing, as the words would not say which; and a tap on one says
// where it leads as he sets off, the summary taking its place when it leads home.
TEST_F(MapPlayTest, APortalSaysWhereItLeadsOnceAsTheHeroComesBesideItOrATapSendsHimThere) {
  Game().map->TpMap(2, MapIsland::章节, false, "1_1");
  WaitForMap(driver);
  MapConfig& map = *Game().mapConfig;
  for (const MapTilePtr& record : map.tile2MapData.Values()) record->LightUp(true);
  const MapTilePtr home = PortalTo("0"), onward = PortalTo("C");
  const auto beside = [](HexPoint a, const MapTilePtr& b) { return a.Distance(b->hexPoint) == 1; };
  const List<HexPoint> free = map.hex2TileDic.Keys().Where([&](HexPoint point) { return !map.IsBlocked(point); });
  const List<HexPoint> besideBoth =
      free.Where([&](HexPoint point) { return beside(point, home) && beside(point, onward); });
  ASSERT_FALSE(besideBoth.Empty());
  const HexPoint both = besideBoth[0];
  const List<HexPoint> besideOnward = free.Where(
      [&](HexPoint point) { return point.Distance(both) == 1 && beside(point, onward) && !beside(point, home); });
  ASSERT_FALSE(besideOnward.Empty());
  const HexPoint onlyOnward = besideOnward[0];
  const std::string homeWord = Game().tileEvents->PortalWord(*home);
  const std::string onwardWord = Game().tileEvents->PortalWord(*onward);

  // Taps as the map takes them, wherever the view stands.
  const auto tapOn = [&](HexPoint point) { Game().mapHero->Map_ClickMapGrid_AtTile(*map.hex2TileDic[point], false); };
  Game().mapHero->AppearAt(*map.hex2TileDic[onlyOnward]);
  tapOn(both);
  WaitForMap(driver);
  EXPECT_EQ(ToastsSaying(homeWord) + ToastsSaying(onwardWord), 0) << "beside both portals";
  tapOn(onlyOnward);
  driver.Wait(0.6f);
  EXPECT_EQ(ToastsSaying(onwardWord), 1) << "beside the portal on";
  driver.WaitUntil("the words to go", [&] { return ToastsSaying(onwardWord) == 0; });
  tapOn(both);
  WaitForMap(driver);
  tapOn(onlyOnward);
  driver.Wait(0.6f);
  EXPECT_EQ(ToastsSaying(onwardWord), 0) << "beside the portal on again";

  tapOn(home->hexPoint);
  driver.Wait(0.1f);
  EXPECT_EQ(ToastsSaying(homeWord), 1) << "as he sets off for the portal home";
  driver.WaitUntil("the summary", [] { return static_cast<bool>(Game().summary->root_summary); });
  EXPECT_EQ(ToastsSaying(homeWord), 0) << "over the summary";
}

// A tap on a portal that the hero cannot reach, with the boss between them, says only that there is no way: where it
// leads stands unsaid, for him to hear once a tap does send him there.
TEST_F(MapPlayTest, APortalOutOfReachSaysNothingOfWhereItLeads) {
  Game().map->TpMap(2, MapIsland::章节, false, "1_1");
  WaitForMap(driver);
  MapConfig& map = *Game().mapConfig;
  for (const MapTilePtr& record : map.tile2MapData.Values()) record->LightUp(true);
  const MapTilePtr home = PortalTo("0");
  const std::string homeWord = Game().tileEvents->PortalWord(*home);
  const auto tapOn = [&](HexPoint point) { Game().mapHero->Map_ClickMapGrid_AtTile(*map.hex2TileDic[point], false); };

  tapOn(home->hexPoint);
  driver.Wait(0.1f);
  EXPECT_EQ(ToastsSaying(Tr("map_noWay_enemy")) + ToastsSaying(Tr("map_noWay")), 1);
  EXPECT_EQ(ToastsSaying(homeWord), 0) << "over the words that there is no way";

  const List<HexPoint> besideHome = map.hex2TileDic.Keys().Where([&](HexPoint point) {
    return !map.IsBlocked(point) && point.Distance(home->hexPoint) == 2 && !map.FindPath(point, home->hexPoint).Empty();
  });
  ASSERT_FALSE(besideHome.Empty());
  Game().mapHero->AppearAt(*map.hex2TileDic[besideHome[0]]);
  driver.WaitUntil("the words to go",
                   [] { return ToastsSaying(Tr("map_noWay_enemy")) + ToastsSaying(Tr("map_noWay")) == 0; });
  tapOn(home->hexPoint);
  driver.Wait(0.1f);
  EXPECT_EQ(ToastsSaying(homeWord), 1) << "as he sets off for it";
}

TEST_F(MapPlayTest, ATeleportBlocksTapsAtOnceAndOnlyANewRunForgetsSavePoints) {
  StartInCorridor({"0_0"});
  Game().events->event2SavePoint_temp.Set(5, 10);
  Game().map->TpMap(1, MapIsland::主地图, true);
  EXPECT_TRUE(Game().map->clickBlock);
  WaitForMap(driver);
  EXPECT_EQ(Game().mapConfig->nowMapId, 1);
  EXPECT_FALSE(Game().events->event2SavePoint_temp.Empty());

  Game().runSave->SaveBattleFile("test");
  Game().map->TpMap(0);
  WaitForMap(driver);
  EXPECT_TRUE(Game().events->event2SavePoint_temp.Empty());
  EXPECT_EQ(RunSave::GetSavedBattle(), "");
}

// After a won fight the map comes back behind a wipe, and from the moment that the dark lifts and the map shows
// through its cells, a tap on a tile walks the hero there.
TEST_F(MapPlayTest, ATapReachesTheMapAsSoonAsItShowsAfterAFight) {
  for (const float delay : {0.2f, 0.3f, 0.45f, 0.7f}) {
    SCOPED_TRACE(delay);
    StartInCorridor({"83_4_0_1", "0_0", "0_0", "0_0"});
    ASSERT_NO_FATAL_FAILURE(WinTheFightOnRowOne());
    ASSERT_EQ(HeroRow(), 0);
    driver.Wait(delay);
    driver.TapWorld(Game().mapConfig->GetPointPos({0, 3}));
    driver.Wait(2);
    EXPECT_EQ(HeroRow(), 3);
  }
}

// The box of a rune just taken stays open until the next tap; that tap, on the map, closes it and still walks there.
TEST_F(MapPlayTest, ATapOnTheMapBesideARunesBoxClosesItAndWalks) {
  StartInCorridor({"0_0", "0_0", "0_0"});
  WaitForMap(driver);
  const std::optional<Vec2> spot = TapPointOf({0, 3});
  ASSERT_TRUE(spot);
  Game().runeBar->MakeFlyRuneVfx({0, 0, Game().roots->uiRoot->Position().z}, Number(Accessory::PaperFan),
                                 RuneType::通用饰品);
  const Ref<Node> box = Game().runeDetail->root_runeDesc;
  driver.WaitUntil("the rune's box", [&] { return box->IsActiveInHierarchy(); });
  driver.TapAt(*spot);
  driver.Wait(2);
  EXPECT_FALSE(box->IsActiveInHierarchy());
  EXPECT_EQ(HeroRow(), 3) << "the tap that closed the box did not reach the map";
}

// A second tap just after one that closed a box on the map, where the finger still is, was meant for the box: it walks
// the hero nowhere, whether the box was a chest's rewards, a message (a sign's too, which he walked up to) or a fight's
// rewards over the map to come. The same tap a moment later walks him there, and a tap elsewhere at once walks him at
// once.
TEST_F(MapPlayTest, ASecondTapWhereABoxWasClosedWalksTheHeroNowhere) {
  // Plain ground all round, so that wherever the box's button stands a cell lies under it, with a chest and an enemy
  // near the start.
  std::string text = "0_0_8_0_2";
  for (int x = -4; x <= 4; ++x) {
    for (int y = -9; y <= 6; ++y) {
      const char* cell = x == 0 && y == 2    ? "27_3_0_0"
                         : x == 2 && y == 1  ? "83_4_0_1"
                         : x == -2 && y == 1 ? "52_9_1"
                                             : "0_0";
      if (x != 0 || y != 0) text += fmt::format("#{}_{}_8_{}", x, y, cell);
    }
  }
  struct Case {
    const char* box;
    const char* button;
    bool elsewhere;
  };
  for (const auto& [box, button, elsewhere] : {Case{"chest", "TreasureBox/btn_take", false},
                                               {"chest", "TreasureBox/btn_take", true},
                                               {"message", "TempHint/purple/btn", false},
                                               {"signpost", "TempHint/purple/btn", false},
                                               {"fight", "btn_take", false}}) {
    SCOPED_TRACE(fmt::format("{}, the second tap {}", box, elsewhere ? "elsewhere" : "on the same spot"));
    StartRunOn(driver, text);
    for (const auto& [tile, record] : Game().mapConfig->tile2MapData) record->LightUp(false);
    if (box == std::string_view("chest")) {
      TapTile(driver, {0, 2});
    } else if (box == std::string_view("message")) {
      Game().popups->OpenTempPopHint(true, "Hello", TempPopHint::purple);
    } else if (box == std::string_view("signpost")) {
      TapTile(driver, {-2, 1});
    } else {
      TapTile(driver, {2, 1});
      ASSERT_TRUE(WaitForTurn(driver));
      Game().run->enemyHp = 1;
      ASSERT_TRUE(FightToTheEnd(driver));
      driver.Tap("btn_enemyDrop");
    }
    driver.WaitUntil("the box's button", [&] { return driver.CanTap(button); });
    driver.Wait(1);
    const std::optional<Vec2> spot = driver.ReachablePoint(driver.TryFind(button));
    ASSERT_TRUE(spot);
    driver.Tap(button);
    driver.WaitUntil("the map where the button was",
                     [&] { return !Game().roots->stage_fight && !GameMain::IsPointerOverUIObject(*spot); });
    driver.Wait(0.05f);
    const HexPoint standing = Game().mapHero->path_playerNowPoint;
    std::optional<Vec2> second = spot;
    if (elsewhere) {
      second = TapPointOf(Game().mapConfig->hex2TileDic.Keys().Find([&](HexPoint point) {
        const std::optional<Vec2> at = TapPointOf(point);
        return at && point.Distance(standing) > 1 && glm::distance(*at, *spot) > 0.2f * Screen::Get().Size().y;
      }));
      ASSERT_TRUE(second);
    }
    const std::optional<HexPoint> under = TileTappedAt(*second);
    ASSERT_TRUE(under && Game().mapConfig->FindPath(standing, *under).Count() > 1) << "a cell to walk to there";
    driver.TapAt(*second);
    driver.Wait(1.5f);
    EXPECT_EQ(Game().mapHero->path_playerNowPoint != standing, elsewhere) << "the second tap walked the hero";
    if (!elsewhere) {
      driver.TapAt(*second);
      driver.Wait(1.5f);
      EXPECT_NE(Game().mapHero->path_playerNowPoint, standing) << "a tap there a moment later walked him";
    }
  }
}

// The tap that ends a talk's last line, and a second one where the finger still is as the talk fades, close the talk
// and walk the hero nowhere; a tap there a moment after it has gone walks him.
TEST_F(MapPlayTest, TheTapThatEndsATalkWalksTheHeroNowhere) {
  std::string text = "0_0_8_0_2";
  for (int x = -4; x <= 4; ++x) {
    for (int y = -9; y <= 6; ++y) {
      if (x != 0 || y != 0) text += fmt::format("#{}_{}_8_0_0", x, y);
    }
  }
  for (const bool twice : {false, true}) {
    SCOPED_TRACE(twice ? "tapped twice" : "tapped once");
    StartRunOn(driver, text);
    WaitForMap(driver);
    const HexPoint standing = Game().mapHero->path_playerNowPoint;
    OpenScript(900, {"", "Bye."});
    // Somewhere on the talk, over a cell a few steps from the hero.
    std::optional<Vec2> spot;
    const Vec2 size = Screen::Get().Size();
    for (float y = 0.2f; y <= 0.8f && !spot; y += 0.05f) {
      const Vec2 at = Vec2(0.5f, y) * size;
      const std::optional<HexPoint> under = TileTappedAt(at);
      if (under && Game().mapConfig->FindPath(standing, *under).Count() > 2) spot = at;
    }
    ASSERT_TRUE(spot) << "a cell to walk to under the talk";
    WaitForLine(driver);
    driver.TapAt(*spot);
    if (twice) {
      driver.WaitUntil("the map where the box was", [&] { return !GameMain::IsPointerOverUIObject(*spot); });
      driver.Wait(0.05f);
      driver.TapAt(*spot);
    }
    WaitForEventEnd(driver);
    driver.Wait(1.5f);
    EXPECT_EQ(Game().mapHero->path_playerNowPoint, standing) << "the tap that ended the talk walked the hero";
    driver.TapAt(*spot);
    driver.Wait(1.5f);
    EXPECT_NE(Game().mapHero->path_playerNowPoint, standing) << "a tap there a moment later walked him";
  }
}

// The top bar's faded shade is no control: what the view carries up under it, a cell or a figure on it, takes its tap
// and the hero sets off there, on a tall window and a wide one; only the bar's own buttons and slots take a tap there.
TEST_F(MapPlayTest, WhatLiesUnderTheTopBarsShadeTakesItsTap) {
  const Node& shade = *Game().statusBars->dungeonCtn_upBar;
  for (const auto& [width, height] : {std::pair{380, 990}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    StartInCorridor(List<std::string>::Filled(16, "0_0"));
    const MapConfig& map = *Game().mapConfig;
    for (const auto& [tile, record] : map.tile2MapData) record->LightUp(false);
    WaitForCamera(driver);
    const Rect under = ScreenRectOf(shade, shade.LocalRect());
    const HexPoint start = Game().mapHero->path_playerNowPoint;
    std::optional<std::pair<Vec2, HexPoint>> spot;
    for (int i = 0; i < 24 && !spot; ++i) {
      for (int j = 0; j < 8 && !spot; ++j) {
        const Vec2 at = under.min + under.size * Vec2((i + 0.5f) / 24, (j + 0.5f) / 8);
        const std::optional<HexPoint> cell = TileTappedAt(at);
        if (!cell || *cell == start || map.IsBlocked(*cell) || PointerRouter::Get().PressTargetAt(at)) continue;
        if (map.FindPath(start, *cell).Empty()) continue;
        spot = std::pair(at, *cell);
      }
    }
    ASSERT_TRUE(spot) << "no cell of the map lies under the shade";
    EXPECT_EQ(PointerRouter::Get().GraphicAt(spot->first), nullptr) << "the shade takes the tap";
    driver.TapAt(spot->first);
    driver.Wait(0.2f);
    ASSERT_FALSE(Game().mapHero->pathList.Empty()) << "a tap on " << spot->second.ToString() << " walked nowhere";
    EXPECT_EQ(Game().mapHero->pathList.Last(), spot->second);
    WaitForMap(driver);
  }
}

TEST_F(MapPlayTest, AResumedRunHasTheSameMapAndTheHeroWhereItWas) {
  const auto state = [] {
    const MapConfig& map = *Game().mapConfig;
    const int lit = map.tile2MapData.Values().CountIf([](const MapTilePtr& record) { return record->lighted; });
    return std::tuple(MapText::FromStored(map.ToSaveString()).ToPlain(), lit,
                      Game().mapHero->path_playerNowPoint.ToString());
  };
  Game().map->TpMap(1);
  WaitForMap(driver);
  const std::optional<HexPoint> beside = Game().mapConfig->FindNearestPoint(Game().mapHero->path_playerNowPoint);
  if (!beside) FAIL() << "no free cell beside the hero";
  TapTile(driver, *beside);
  WaitForMap(driver);
  Game().runSave->SaveBattleFile("test");
  const auto before = state();

  driver.Restart();
  PassTitle(driver);
  ConfirmPopup(driver);
  WaitForMap(driver);
  EXPECT_EQ(state(), before);
}

// A run goes on where it was saved, which may be beside the figure the hero last met: he stands clear of it there as
// where he stops, and it stays in view.
TEST_F(MapPlayTest, AResumedRunPutsTheHeroClearOfTheFigureBesideHim) {
  Game().map->TpMap(1);
  WaitForMap(driver);
  const MapConfig& map = *Game().mapConfig;
  for (const auto& [tile, record] : map.tile2MapData) record->LightUp(false);
  // A free cell in front of a figure to tap that he would cover much of from the middle of his cell, and need not.
  std::optional<std::pair<HexPoint, HexPoint>> found;
  for (const auto& [point, cell] : map.hex2TileDic) {
    if (found || map.IsBlocked(point) || Game().mapHero->StopsBeside(point)) continue;
    for (const HexPoint near : map.GetOutLineNeighbor(point, 1)) {
      const Ref<SpriteRenderer> icon = map.hex2TileDic[near]->Icon();
      if (found || !Game().mapHero->StopsBeside(near) || !icon->sprite ||
          map.GetPointPos(near).z <= cell->WorldPos().z + 1e-3f)
        continue;
      Game().mapHero->AppearAt(*cell);
      driver.Wait(0.5f);
      const bool clear = CoveredByHero(*icon) <= 0.25f;
      Game().roots->map_player->SetPosition(2.f * cell->WorldPos() - Game().mapHero->Feet());
      if (clear && CoveredByHero(*icon) > 0.25f) found = std::pair(point, near);
      Game().roots->map_player->SetPosition(cell->WorldPos());
    }
  }
  ASSERT_TRUE(found) << "no figure that the hero covers from the middle of the cell in front of it";
  const auto [point, figure] = *found;
  Game().mapHero->AppearAt(*map.hex2TileDic[point]);
  driver.Wait(0.5f);
  Game().runSave->SaveBattleFile("test");

  driver.Restart();
  PassTitle(driver);
  ConfirmPopup(driver);
  WaitForMap(driver);
  driver.Wait(0.5f);
  ASSERT_EQ(Game().mapHero->path_playerNowPoint, point);
  EXPECT_TRUE(OnHisCell());
  EXPECT_LE(CoveredByHero(*Game().mapConfig->hex2TileDic[figure]->Icon()), 0.25f);
}

TEST_F(MapPlayTest, TheAbyssTicketIsPaidForGoodAndADoubleTapSkipsNoPlatform) {
  const auto replaceMap = [](MapIsland kind, int id, const char* text) {
    auto& table = const_cast<MapTable&>(Game().mapConfig->library.GetMapDataList(kind));
    if (kind != MapIsland::主地图) table.Clear();
    table.Set(id, {.info = MapText::Parse(text).ToStored()});
  };
  replaceMap(MapIsland::起始房间, 1, "0_0_13_0_2#0_1_13_40_5");
  replaceMap(MapIsland::bossSingle, 1, "0_0_13_0_2#0_1_13_83_4_0_1");
  replaceMap(MapIsland::主地图, MapConfig::AbyssMapId, "0_0_13_0_2#1_0_13_0_10_9");
  Game().playerData->SetItemNum("12", Game().data->gamedata_abyssTicketReq);
  Game().map->TpMap(0, MapIsland::起始房间);
  TapTile(driver, {0, 1});
  driver.Wait(0.2f);
  driver.TapWorld(Game().mapConfig->GetPointPos({0, 1}));
  PlayerData stored;
  stored.LoadAllFromInfoStrOrLocal(Prefs::Get().GetString(PlayerData::SaveFileKey), true);
  EXPECT_EQ(stored.GetItemNum("12"), 0);

  driver.WaitUntil("the platform", [] { return Game().mapConfig->nowMapId == MapConfig::AbyssMapId; });
  WaitForMap(driver);
  EXPECT_EQ(Game().abyss->nowPlatform, 1);
  EXPECT_EQ(Game().mapConfig->GetMapData({1, 1})->type, MapEventType::战斗);
}

TEST_F(MapPlayTest, RewardsAreGrantedOnOpeningAndBadEntriesAreSkipped) {
  StartInCorridor({"0_0"});
  GameMain& game = Game();
  game.run->charaHp = 10;
  const int flasks = game.playerData->GetItemNum("7");
  int taken = 0;
  game.treasure->OpenTreasure(true, {"key_found", "hp#15", "nothing#1", "7", "7#3", "expC#100000000"},
                              [&] { ++taken; });
  EXPECT_EQ(game.mapKeys->dungeonKeyList, List<std::string>{"found"});
  EXPECT_EQ(game.run->charaHp, 25);
  EXPECT_EQ(game.playerData->GetItemNum("7"), flasks + 3);
  EXPECT_EQ(game.playerData->GetTrainCharaInfo(game.run->nowCharaId)->lv, CharaLvMax);

  driver.Wait(0.7f);
  EXPECT_THAT(driver.Texts(), testing::HasSubstr("\"" + Tr("item_3_title") + "\"")) << "the HP has a row";
  EXPECT_FALSE(driver.CanTap("TreasureBox/btn_take"));
  driver.Tap("TreasureBox/btn_take");
  game.treasure->OpenTreasure(true, {}, [&] { ++taken; });
  EXPECT_EQ(taken, 2);
}

// A curio found again is kept, and the line under the rewards says that it counts for nothing more.
TEST_F(MapPlayTest, AChestSaysWhenACurioCountsForNothingMoreAndWhenTheStageListCountsIt) {
  StartInCorridor({"0_0"});
  GameMain& game = Game();
  const auto hint = [&](const std::string& reward, const std::string& key = "") {
    List<std::string> rewards{reward, "1#3"};
    if (!key.empty()) rewards.Add(key);
    game.treasure->OpenTreasure(true, rewards);
    driver.WaitUntil("the take button", [&] { return driver.CanTap("TreasureBox/btn_take"); });
    const std::string said = driver.WaitFor("TreasureBox/hintPlate/hint")->Get<Text>()->text;
    driver.Shot("chest-hint");
    driver.Tap("TreasureBox/btn_take");
    driver.Wait(0.5f);
    return said;
  };
  ASSERT_EQ(game.playerData->GetItemNum("2_5"), 0);
  EXPECT_EQ(hint("2_5#1"), Tr("treasure_hint"));
  EXPECT_EQ(hint("2_5#1"), Tr("treasure_curioAgain"));
  EXPECT_EQ(game.playerData->GetItemNum("2_5"), 2) << "the second is kept";
  EXPECT_EQ(hint("7#1"), Tr("treasure_hint"));

  // The Dusk Road's two chests count on the stage list, and look as the others do.
  const std::string road = game.data->id2MapDataDic["1_1_1"]->Title();
  ASSERT_FALSE(game.playerData->HasGameKey("box_1_1_1_a") || game.playerData->HasGameKey("box_1_1_1_b"));
  EXPECT_EQ(hint("7#1", "key_save$box_1_1_1_a"), Tr("treasure_stageChest", 1, 2, road));
  EXPECT_EQ(hint("2_5#1", "key_save$box_1_1_1_b"),
            Tr("treasure_stageChest", 2, 2, road) + "\n" + Tr("treasure_curioAgain"));
}

// A chest that gives a curio had before and counts on the stage list says both, each line as readable as the plate's
// one line, with the plate grown to hold them between the rewards and Take, in scripts long, tall and right to left.
TEST(RewardsPanelTest, AChestOfACurioAgainThatTheStageListCountsSaysBoth) {
  const char* shots = std::getenv("QUENNET_TEST_SHOTS");
  for (const char* language : {"en-US", "de-DE", "my-MM", "ar-SA"}) {
    Driver driver({.language = language, .shots = shots ? Path(shots) : Path(), .strictLayout = true});
    StartInTown(driver);
    StartRunOn(driver, "0_0_8_0_2#0_1_8_0_0");
    Game().playerData->SetItemNum("2_5", 1);
    const std::string road = Game().data->id2MapDataDic["1_1_1"]->Title();
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
      SCOPED_TRACE(fmt::format("{} {}x{}", language, width, height));
      Screen::Get().width = width;
      Screen::Get().height = height;
      driver.Wait(1);
      const auto open = [&](const List<std::string>& rewards) {
        Game().treasure->OpenOnStage(rewards);
        driver.WaitUntil("the take button", [&] { return driver.CanTap("TreasureBox/btn_take"); });
        driver.Wait(0.5f);
        return driver.WaitFor("TreasureBox");
      };
      const auto rectOf = [](const Node& box, const char* path) {
        const Ref<Node> node = box.Find(path);
        return ScreenRectOf(*node, node->LocalRect());
      };
      // How far the plate of one line reaches down over Take's top, where the template has them flush.
      const auto overTake = [&](const Node& box) {
        return rectOf(box, "btn_take").Max().y - rectOf(box, "hintPlate").min.y;
      };
      const float oneLineOverTake = overTake(*open({"7#1", "1#3"}));
      driver.Tap("TreasureBox/btn_take");
      driver.Wait(1);
      const Ref<Node> box = open({"2_5#1", "1#3", "key_save$box_1_1_1_b"});
      driver.Shot(fmt::format("chest-both-{}-{}x{}", language, width, height));
      const Text& hint = *box->Find("hintPlate/hint")->Get<Text>();
      EXPECT_NE(hint.text.find(Tr("treasure_curioAgain")), std::string::npos) << hint.text;
      EXPECT_NE(hint.text.find(Tr("treasure_stageChest", 1, 2, road)), std::string::npos) << hint.text;
      EXPECT_FALSE(hint.Overflows());
      EXPECT_GE(ScreenRectOf(*hint.node, {{0, 0}, Vec2(hint.ShownSize())}).size.y, 10) << "the words' pixels";
      // Its lines inside the plate, which grows up towards the rewards' frame and stands no nearer Take than one
      // line's.
      const Rect lines = ScreenRectOf(*hint.node, hint.ShownRect()), held = rectOf(*box, "hintPlate");
      EXPECT_GE(lines.min.y, held.min.y);
      EXPECT_LE(lines.Max().y, held.Max().y);
      EXPECT_LE(held.Max().y, rectOf(*box, "ctn").min.y);
      EXPECT_LE(overTake(*box), oneLineOverTake + 1) << "pixels of the plate over Take";
      EXPECT_THAT(driver.CollectErrors([&] { driver.CheckOverlaps(); }), testing::IsEmpty());
      driver.Tap("TreasureBox/btn_take");
      driver.Wait(1);
    }
  }
}

// The rewards are the run's at once, but the bar's counters show them only when the player takes them.
TEST_F(MapPlayTest, TheBarCountsCoinsAndHealingWhenTheyAreTaken) {
  StartInCorridor({"0_0"});
  GameMain& game = Game();
  game.run->charaHp = 10;
  game.run->RefreshPlayerHpTmp();
  const std::string moneyBefore = game.statusBars->dungeon_upMoneyTmp->text;
  const Ref<Text> hp = game.statusBars->dungeon_charaProfile->Get<Text>("hp/tmp");
  const std::string hpBefore = hp->text;
  // The bar under the hero, which shows under the panel after a fight, waits as well.
  const Ref<Text> heroBar = game.heroHp->tmp_playerHp;
  const float heroBarBefore = game.heroHp->slider_playerHp->Value();

  game.treasure->OpenTreasure(true, {"1#8", "hp#15"});
  EXPECT_EQ(game.run->charaHp, 25);
  driver.WaitUntil("the take button", [&] { return driver.CanTap("TreasureBox/btn_take"); });
  EXPECT_EQ(game.statusBars->dungeon_upMoneyTmp->text, moneyBefore);
  EXPECT_EQ(hp->text, hpBefore);
  EXPECT_EQ(heroBar->text, "10");
  EXPECT_EQ(game.heroHp->slider_playerHp->Value(), heroBarBefore);

  driver.Tap("TreasureBox/btn_take");
  EXPECT_EQ(game.statusBars->dungeon_upMoneyTmp->text, std::to_string(game.run->dungeonMoney));
  EXPECT_NE(game.statusBars->dungeon_upMoneyTmp->text, moneyBefore);
  EXPECT_THAT(hp->text, testing::StartsWith("25 "));
  EXPECT_EQ(heroBar->text, "25");
  EXPECT_GT(game.heroHp->slider_playerHp->Value(), heroBarBefore);
  // Money earned later, as in a shop, shows at once again.
  game.run->AddMoney(5);
  EXPECT_EQ(game.statusBars->dungeon_upMoneyTmp->text, std::to_string(game.run->dungeonMoney));
}

// The panel is as wide as the rewards need, and a row that is not full stands in its middle.
TEST_F(MapPlayTest, RowsOfRewardsShowWholeAndCentredAndATakeButtonBelowThem) {
  StartInCorridor({"0_0"});
  const auto low = [](const Node& node) { return Vec2(node.TransformPoint({node.LocalRect().min, 0})); };
  const auto high = [](const Node& node) { return Vec2(node.TransformPoint({node.LocalRect().Max(), 0})); };
  for (const auto& [width, height] : {std::pair{380, 990}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    for (const int count : {1, 2, 4, 5, 6}) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", count, width, height));
      Game().treasure->OpenTreasure(true, List<std::string>::Filled(count, "7#1"));
      driver.Wait(1.5f);
      const Ref<Node> frame = driver.WaitFor("TreasureBox/ctn");
      const Ref<Node> scroll = frame->Find("scroll");
      const List<Ref<Node>> rows =
          scroll->Find("group")->Children().Where([](auto& row) { return row->IsActiveSelf(); });
      ASSERT_EQ(rows.Count(), count);
      for (const Ref<Node>& row : rows) EXPECT_GE(low(*row->Find("purple/title")).y, low(*scroll).y);
      EXPECT_GT(low(*frame).y, high(*driver.WaitFor("TreasureBox/hintPlate/hint")).y);
      // The last row, full or not, leaves as much room on either side, and little room when the panel is wide.
      const List<Ref<Node>> last =
          rows.Where([&](auto& row) { return row->Position().y == rows.Last()->Position().y; });
      const float left = low(*last[0]).x - low(*frame).x, right = high(*frame).x - high(*last.Last()).x;
      EXPECT_NEAR(left, right, 0.01f);
      // Rows are as even as they can be: on a phone four stand two by two, never three over one; a wide window lays
      // up to six out in one row, low rather than tall over the hero.
      const List<Ref<Node>> first = rows.Where([&](auto& row) { return row->Position().y == rows[0]->Position().y; });
      EXPECT_LE(first.Count() - last.Count(), 1);
      EXPECT_EQ(first.Count(), width > height ? count : std::min(count, count == 4 ? 2 : 3));
      if (count >= 3) {
        EXPECT_LT(low(*rows[0]).x - low(*frame).x, 1);
      }
      // Measured in the frame's own units: a wide window draws the whole of it larger.
      const float row = high(*first.Last()).x - low(*first[0]).x;
      EXPECT_LT((high(*frame).x - low(*frame).x) / frame->localScale.x,
                count == 1 ? 7 : std::max(11.f, row / frame->localScale.x + 2));
      driver.Tap("TreasureBox/btn_take");
      driver.Wait(1);
    }
  }
}

// Rewards that a window hands out, as the mail or the tasks do on a run's map, stand in the middle over it wherever the
// hero stands behind; those of a cell stand in the middle too where they fit over his head. One item's frame is no
// wider than its row and the title's ribbon need.
TEST(RewardsPanelTest, RewardsStandInTheMiddleAndAsWideAsTheirRowAndTitle) {
  const char* shots = std::getenv("QUENNET_TEST_SHOTS");
  Driver driver({.shots = shots ? Path(shots) : Path()});
  StartInTown(driver);
  StartRunOn(driver, "0_0_8_0_2#0_1_8_0_0");
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(1);
    for (const bool stage : {false, true}) {
      for (const int count : {1, 2, 4}) {
        SCOPED_TRACE(fmt::format("{} {} at {}x{}", count, stage ? "on the stage" : "from a window", width, height));
        const List<std::string> items = List<std::string>::Filled(count, "7#1");
        stage ? Game().treasure->OpenOnStage(items) : Game().treasure->OpenTreasure(true, items);
        driver.Wait(1.5f);
        const Ref<Node> box = driver.WaitFor("TreasureBox");
        const Rect frame = box->Find("ctn")->BoundsIn(*box);
        driver.Shot(fmt::format("rewards-{}x{}-{}-{}", width, height, count, stage ? "stage" : "window"));
        // Beside the hero only where it cannot stand over his head, at a wide window.
        if (!stage || width < 1000) {
          EXPECT_NEAR(frame.Center().x, 0, 0.01f);
        }
        for (const char* path : {"hintPlate", "btn_take"})
          EXPECT_NEAR(box->Find(path)->BoundsIn(*box).Center().x, frame.Center().x, 0.01f) << path;
        if (count == 1) {
          const Node& ctn = *box->Find("ctn");
          const float row = box->Find("ctn/scroll/group/item")->Size().x;
          EXPECT_LT(ctn.Size().x, row + 1.6f) << "the frame's own width, for a row of " << row;
          const Rect ribbon = box->Find("ctn/titleBg")->BoundsIn(*box);
          const Rect words = box->Find("ctn/titleBg/tmp")->BoundsIn(*box);
          EXPECT_GT(ribbon.size.x, frame.size.x) << "the ribbon overhangs the frame";
          EXPECT_FALSE(box->Find("ctn/titleBg/tmp")->Get<Text>()->Overflows());
          EXPECT_GE(words.size.x, 0);
        }
        driver.Tap("TreasureBox/btn_take");
        driver.Wait(1);
      }
    }
  }
}

// Where a won fight's rewards or a chest's cannot stand over the hero's head at their size, but can a little smaller,
// they shrink to stand there and hide none of him; their words stay readable.
TEST(RewardsPanelTest, RewardsShrinkALittleToStandOverTheHerosHead) {
  const char* shots = std::getenv("QUENNET_TEST_SHOTS");
  Driver driver({.shots = shots ? Path(shots) : Path()});
  StartInTown(driver);
  const auto hidden = [&] {
    const Ref<Node> box = driver.WaitFor("TreasureBox");
    Rect panel = ScreenRectOf(*box->Find("ctn"), box->Find("ctn")->LocalRect());
    for (const char* part : {"ctn/chest", "ctn/titleBg"}) {
      const Rect more = ScreenRectOf(*box->Find(part), box->Find(part)->LocalRect());
      const Vec2 low = glm::min(panel.min, more.min);
      panel = {low, glm::max(panel.Max(), more.Max()) - low};
    }
    const Rect hero = FigureOnScreen(*Game().roots->stageCam, *Game().mapHero->map_player_spine());
    const Vec2 low = glm::max(panel.min, hero.min), high = glm::min(panel.Max(), hero.Max());
    const Text& title = *box->Find("ctn/scroll/group/item/purple/title")->Get<Text>();
    EXPECT_GE(ScreenRectOf(*title.node, {{0, 0}, Vec2(title.ShownSize())}).size.y, 10) << "the words' pixels";
    return std::max(0.f, high.x - low.x) * std::max(0.f, high.y - low.y) / (hero.size.x * hero.size.y);
  };
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    // An elite's four rewards on the fight's stage.
    StartRunOn(driver, "0_0_8_0_2#0_1_8_83_4_2_4");
    TapTile(driver, {0, 1});
    WaitForTurn(driver);
    Game().run->enemyHp = 1;
    ASSERT_TRUE(FightToTheEnd(driver));
    driver.Tap("btn_enemyDrop");
    driver.WaitUntil("the rewards", [&] { return driver.CanTap("btn_take"); });
    driver.Shot(fmt::format("rewards-fight-{}x{}", width, height));
    EXPECT_LT(hidden(), 0.01f) << "of the hero under a fight's rewards";
    driver.Tap("btn_take");
    driver.WaitUntil("the map", [] { return !Game().roots->stage_fight; });
    // The boss's fall passes its stage, which the map says as it comes back.
    driver.WaitUntil("the stage's word", [&] { return driver.CanTap("TempHint/purple/btn"); });
    driver.Shot(fmt::format("stage-won-{}x{}", width, height));
    driver.Tap("TempHint/purple/btn");
    // A chest of three near the top of a map, which puts the hero high on the screen; at 540x1080 the panel shrinks to
    // stand under his feet, and at 1280x720 it stands beside him.
    StartRunOn(driver, "0_0_8_0_2#0_1_8_0_0#0_2_8_0_0#0_3_8_0_0#0_4_8_27_3_1_1#0_5_8_0_0");
    TapTile(driver, {0, 4});
    driver.WaitFor("TreasureBox");
    driver.Wait(1.5f);
    driver.Shot(fmt::format("rewards-chest-{}x{}", width, height));
    EXPECT_LT(hidden(), 0.01f) << "of the hero under a chest's rewards";
    driver.Tap("TreasureBox/btn_take");
    driver.Wait(1);
  }
}

// Where the rewards rise for the hero, the hint and Take follow them up: they stand under the frame, or under his feet
// where he stands lower, as far as they stand under the frame where it is designed, never far below both.
TEST_F(MapPlayTest, TheTakeButtonFollowsTheRewardsUpWhenTheyRiseForTheHero) {
  // As the template has them: the frame's bottom and the hint's top.
  constexpr float kFrameBottom = -2.7f, kHintTop = -3.85f;
  StartInCorridor({"0_0"});
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(1);
    Game().treasure->OpenOnStage({"7#1", "1#3"});
    driver.Wait(1.5f);
    const Ref<Node> box = driver.WaitFor("TreasureBox");
    const auto rect = [&](const char* path) { return box->Find(path)->BoundsIn(*box); };
    const float frameLow = rect("ctn").min.y, hintTop = rect("hintPlate").Max().y;
    const Rect figure = FigureOnScreen(*Game().roots->stageCam, *Game().mapHero->map_player_spine());
    const float feet = (figure.min.y / static_cast<float>(height) - 0.5f) * box->Size().y;
    // The hint's plate fits its words, a little taller than designed.
    EXPECT_GE(hintTop, kHintTop - 0.3f) << "never lower than designed";
    const float above = std::min(frameLow, std::max(feet, kFrameBottom));
    EXPECT_LT(above - hintTop, kFrameBottom - kHintTop + 0.4f)
        << "units between the lower of the frame and the hero's feet, and the hint: frame at " << frameLow
        << ", feet at " << feet;
    EXPECT_GT(rect("btn_take").min.y, -box->Size().y / 2);
    driver.Tap("TreasureBox/btn_take");
    driver.Wait(1);
  }
}

// The hero's level under his portrait keeps off the round ends of its pill in every script, Arabic's "مستوى 1" too.
TEST(MapBarTest, TheLevelKeepsOffTheEndsOfItsPill) {
  for (const char* language : {"en-US", "ar-SA", "de-DE", "vi-VN"}) {
    Driver driver({.language = language, .width = 445, .height = 990});
    StartInTown(driver);
    StartRunOn(driver, "0_0_8_0_2#0_1_8_0_0");
    const Text& level = *Game().statusBars->dungeon_charaProfile->Get<Text>("ctn_lv/tmp");
    const Node& pill = *level.node->Parent();
    const Rect words = level.ShownRect();
    const Rect box = level.node->LocalRect();
    const float rim =
        std::min(words.min.x - box.min.x, box.Max().x - words.Max().x) + (pill.LocalRect().size.x - box.size.x) / 2;
    EXPECT_GE(rim, 0.25f) << language << ": " << level.PlainText();
    EXPECT_GE(level.ShownSize(), 0.8f * level.fontSize) << language;
  }
}

// A window wider than a phone has width to spare, and only its height limits a panel: the words of the spring and of
// the rewards, which a phone 1080 pixels high draws large, stay near that size in a window two thirds as high, and
// their panels keep on the screen and clear of the run's bar.
TEST_F(MapPlayTest, ASpringsAndARewardsWordsGrowOnAWideWindowAsItsHeightAllows) {
  StartInCorridor({"35_8_30", "35_8_30"});
  const auto pixels = [](const std::string& path) {
    const Text& words = *Game().roots->uiRoot->Find(path)->Get<Text>();
    return ScreenRectOf(*words.node, {{0, 0}, Vec2(words.ShownSize())}).size.y;
  };
  const auto onScreen = [](const std::string& path) {
    const Node& node = *Game().roots->uiRoot->Find(path);
    const Rect box = ScreenRectOf(node, node.LocalRect());
    const Rect bar =
        ScreenRectOf(*Game().statusBars->dungeon_charaProfile, Game().statusBars->dungeon_charaProfile->LocalRect());
    const Vec2 screen = Screen::Get().Size();
    EXPECT_TRUE(box.min.x >= 0 && box.min.y >= 0 && box.Max().x <= screen.x && box.Max().y <= screen.y) << path;
    // The window's pixels count upwards.
    EXPECT_GE(box.min.y, bar.Max().y) << path;
  };
  constexpr const char* kSpring = "PopwindowLayer/CommonEventPanel/CommonEventTemplate_1/Content/";
  std::map<std::string, float> phone;
  const auto measure = [&](bool onPhone, const List<std::string>& words) {
    for (const std::string& path : words) {
      if (onPhone) {
        phone[path] = pixels(path);
      } else {
        EXPECT_GT(pixels(path), 0.8f * phone[path]) << path;
      }
    }
  };
  int spring = 1;
  for (const auto& [width, height] : {std::pair{540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(1);
    TapTile(driver, {0, spring++});
    driver.Wait(1);
    while (!driver.CanTap(std::string(kSpring) + "SelectBtn/Btn_0")) {
      driver.Tap("CloseInterface");
      driver.Wait(0.5f);
    }
    measure(width == 540,
            {std::string(kSpring) + "ContentTip/text", std::string(kSpring) + "SelectBtn/Btn_0/Text (TMP)"});
    onScreen(std::string(kSpring) + "SelectBtn/Btn_0");
    driver.Tap("SelectBtn/Btn_1");
    driver.WaitUntil("the healing to show",
                     [&] { return Contains(driver.Texts(), "\"" + Tr("spring_title") + " +30\""); });
    WaitForMap(driver);

    // A row of two, as after a fight; two rows leave the chest less room above them.
    Game().treasure->OpenTreasure(true, {"1#4", "7#1"});
    driver.Wait(1.5f);
    // The hint under the rows and the title's ribbon over them keep the screen fit's capped scale; only the rows grow.
    measure(width == 540, {"TreasureBox/ctn/scroll/group/item/purple/title"});
    const Node& ui = *Game().roots->uiRoot;
    for (const char* path : {"TreasureBox/hintPlate", "TreasureBox/ctn/titleBg"}) {
      const Node& capped = *driver.WaitFor(path);
      EXPECT_NEAR(capped.BoundsIn(ui).size.x / capped.Size().x, Game().screenFit->CappedScale(), 0.01f) << path;
    }
    for (const char* path : {"TreasureBox/ctn/chest", "TreasureBox/hintPlate"}) onScreen(path);
    driver.Tap("TreasureBox/btn_take");
    driver.Wait(1);
  }
}

TEST_F(MapPlayTest, AFullRowOfRewardsFitsAgainWhenTheWindowNarrows) {
  StartInCorridor({"0_0"});
  Screen::Get().width = 1280;
  Screen::Get().height = 720;
  driver.Step(2);
  Game().treasure->OpenTreasure(true, List<std::string>::Filled(6, "7#1"));
  driver.Wait(1.5f);
  Screen::Get().width = 380;
  Screen::Get().height = 990;
  driver.Wait(0.5f);
  const Node& frame = *driver.WaitFor("TreasureBox/ctn");
  const Camera& camera = *Game().roots->uiCam;
  const Vec2 left = camera.WorldToScreenPoint(frame.TransformPoint({frame.LocalRect().min, 0}));
  const Vec2 right = camera.WorldToScreenPoint(frame.TransformPoint({frame.LocalRect().Max(), 0}));
  EXPECT_GT(left.x, 0);
  EXPECT_LT(right.x, 380);
}

TEST_F(MapPlayTest, TakeClosesAnItemsDescriptionAndTakesTheRewards) {
  StartInCorridor({"0_0"});
  int taken = 0;
  Game().treasure->OpenTreasure(true, {"7#1"}, [&] { ++taken; });
  const std::string row = "TreasureBox/ctn/scroll/group/item";
  driver.WaitUntil("the reward's row", [&] { return driver.CanTap(row); });
  driver.Wait(Control::kSettleSeconds);
  const std::optional<Vec2> item = driver.ReachablePoint(driver.TryFind(row));
  ASSERT_TRUE(item);
  for (const bool shown : {true, false}) {
    driver.TapAt(*item);
    driver.Wait(0.3f);
    EXPECT_EQ(static_cast<bool>(driver.TryFind("ItemInfo/bgMask")), shown) << "a second tap on the item closes it";
  }
  driver.Tap(row);
  driver.Tap("TreasureBox/btn_take");
  driver.WaitUntil("the rewards to be taken", [&] { return taken == 1; });
}

TEST_F(MapPlayTest, AChestWithoutATextGivesAnAdvancedRuneAndNoPanel) {
  StartInCorridor({"27_3"});
  const int runes = Game().run->NowAllRuneList().Count();
  TapTile(driver, {0, 1});
  driver.WaitUntil("the rune", [&] { return Game().run->NowAllRuneList().Count() == runes + 1; });
  EXPECT_EQ(Row(1).type, MapEventType::无);
  EXPECT_FALSE(driver.TryFind("TreasureBox"));
}

TEST_F(MapPlayTest, AnAdGrantsTheRewardsOnceMore) {
  StartInCorridor({"0_0"});
  const int flasks = Game().playerData->GetItemNum("7");
  int taken = 0;
  Game().treasure->OpenTreasure(
      true, {"7#3"}, [&] { ++taken; }, true);
  driver.Tap("TreasureBox/btn_ad");
  driver.Tap("ads_win/btn_ad");
  driver.WaitFor("num_x2", 60);
  EXPECT_FALSE(driver.TryFind("TreasureBox/btn_ad"));
  driver.Tap("TreasureBox/btn_take");
  EXPECT_EQ(Game().playerData->GetItemNum("7"), flasks + 6);
  EXPECT_EQ(taken, 1);
}

TEST_F(MapPlayTest, PlayerExperienceCarriesOverLevelsAndStopsClimbingAtFifty) {
  PlayerData& profile = *Game().playerData;
  profile.SetPlayerLv(1);
  profile.SetPlayerExp(0);
  Game().rewards->AddPlayerExp(StatusBars::GetPlayerLvUpExp(1) + StatusBars::GetPlayerLvUpExp(2) + 1);
  EXPECT_EQ(profile.PlayerLv(), 3);
  EXPECT_EQ(profile.PlayerExp(), 1);
  Game().rewards->AddPlayerExp(1'000'000'000);
  EXPECT_EQ(profile.PlayerLv(), 50);
}

TEST_F(MapPlayTest, PointsKeptFromASteeperLevelCarryOverAsTheTownShows) {
  // A profile kept from when its level asked more points than it does now.
  PlayerData& profile = *Game().playerData;
  profile.SetPlayerLv(1);
  profile.SetPlayerExp(StatusBars::GetPlayerLvUpExp(1) + 5);
  Game().map->TpMap(MapFlow::kTownMapId);
  WaitForMap(driver);
  EXPECT_EQ(profile.PlayerLv(), 2);
  EXPECT_EQ(profile.PlayerExp(), 5);
  EXPECT_EQ(Game().townBars->mainTownCtn_userExp_tmp->text, fmt::format("5/{}", StatusBars::GetPlayerLvUpExp(2)));
  // At the last level, only points won add a level.
  profile.SetPlayerLv(50);
  profile.SetPlayerExp(StatusBars::GetPlayerLvUpExp(50) + 5);
  Game().map->TpMap(MapFlow::kTownMapId);
  WaitForMap(driver);
  EXPECT_EQ(profile.PlayerLv(), 50);
}

TEST_F(MapPlayTest, ARevealThatEndsOnTheWayIntoAFightLetsNoTapThrough) {
  StartInCorridor({"0_0", "83_4_0_1", "41_1"}, "\n|gate=0_3_8_0_0\n\n\n\n0_2=gate");
  TapTile(driver, {0, 2});
  driver.WaitUntil("the reveal", [] { return Row(3).type == MapEventType::无; });
  driver.Wait(0.6f);
  driver.TapWorld(Game().mapConfig->GetPointPos({0, 0}));
  driver.Wait(0.3f);
  EXPECT_EQ(HeroRow(), 1);
}

TEST_F(MapPlayTest, AMapThatCannotBeBuiltIsNamedAndLeavesTheOldOne) {
  MapConfig& map = *Game().mapConfig;
  const std::string before = map.ToSaveString();
  for (const auto& each :
       {std::pair("0_0_8_0_2#1_0_8_0_10_camp", "1_0_8_0_10_camp"), {"0_0_8_0_2\n777_0_0_0", "777"}}) {
    EXPECT_THAT([&] { map.LoadMap(MapText::Parse(each.first).ToStored(), false, true); },
                testing::ThrowsMessage<Error>(testing::HasSubstr(each.second)));
    EXPECT_EQ(map.ToSaveString(), before);
  }
}

// A shop in sight beyond water, or beyond an enemy on the only bridge: the tap walks nowhere, and says why.
// A shop two cells away opens on one tap anywhere on its art, as a chest or an enemy does, and on a click held as long
// as a mouse's: the hero walks up beside it and goes in.
TEST_F(MapPlayTest, OneTapOnAShopTwoCellsAwayOpensIt) {
  for (const float hold : {0.f, 0.25f}) {
    for (const Vec2& at :
         {Vec2(0.5f, 0.12f), Vec2(0.25f, 0.3f), Vec2(0.75f, 0.3f), Vec2(0.5f, 0.55f), Vec2(0.5f, 0.85f)}) {
      SCOPED_TRACE(fmt::format("{} s at {} {}", hold, at.x, at.y));
      StartInCorridor({"0_0", "32_6_11", "0_0"});
      driver.Wait(1);
      const Ref<SpriteRenderer> icon = Row(2).tile->Icon();
      Vec2 local = icon->LocalBounds().At(at);
      for (float up = 0; !icon->IsHit(local) && up < 0.3f; up += 0.02f)
        local = icon->LocalBounds().At(at + Vec2(0, up));
      ASSERT_TRUE(icon->IsHit(local));
      driver.TapAt(Game().roots->stageCam->WorldToScreenPoint(icon->node->TransformPoint({local, 0})), hold);
      driver.WaitUntil(
          "the shop", [] { return InShop(); }, 3);
      EXPECT_EQ(HeroRow(), 1);
      LeaveShop(driver);
    }
  }
  // Straight from a spring's bath, as the view comes back from it.
  StartInCorridor({"35_8_30", "0_0", "32_6_11"});
  TapTile(driver, {0, 1});
  while (!driver.CanTap("SelectBtn/Btn_1")) {
    driver.Tap("CloseInterface");
    driver.Wait(0.5f);
  }
  driver.Tap("SelectBtn/Btn_1");
  driver.WaitUntil("the healing", [&] { return Contains(driver.Texts(), "\"" + Tr("spring_title") + " +30\""); });
  const Ref<SpriteRenderer> icon = Row(3).tile->Icon();
  driver.TapAt(
      Game().roots->stageCam->WorldToScreenPoint(icon->node->TransformPoint({icon->LocalBounds().Center(), 0})));
  driver.WaitUntil(
      "the shop", [] { return InShop(); }, 3);
  EXPECT_EQ(HeroRow(), 2);
}

TEST_F(MapPlayTest, ATapOnAShopOutOfReachSaysWhy) {
  const auto notes = [] {
    return Game().roots->PopoutWindowLayer->Children().Where(
        [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->name.starts_with("hint_popText"); });
  };
  const auto tapRowThree = [&] {
    driver.WaitUntil("the notes to go", [&] { return notes().Empty(); });
    TapTile(driver, {0, 3});
    driver.Wait(1);
    EXPECT_EQ(HeroRow(), 0);
  };
  const std::string shop = std::string("31_6_") + kRuneShop;
  for (const auto& [between, said] : {std::pair("41_1", "map_noWay"), {"83_4_0_1", "map_noWay_enemy"}}) {
    SCOPED_TRACE(said);
    StartInCorridor({"0_0", between, shop});
    ASSERT_TRUE(Row(3).lighted);
    tapRowThree();
    EXPECT_FALSE(InShop());
    const auto told = notes();
    ASSERT_EQ(told.Count(), 1);
    EXPECT_EQ(told[0]->Get<Text>("bg/text")->text, Tr(said));
  }
  // Plain ground out of reach says nothing.
  StartInCorridor({"0_0", "41_1", "0_0"});
  tapRowThree();
  EXPECT_TRUE(notes().Empty());
}

TEST(TownPanelTest, EachCodeOpensAPanelOverTheMap) {
  for (int code = -1; code >= -9; --code) {
    Driver driver;
    StartInTown(driver, PanelTutorialKeys());
    StartRunOn(driver, fmt::format("0_0_8_0_2#0_1_8_52_9_{}", code));
    TapTile(driver, {0, 1});
    driver.Wait(1.5f);
    EXPECT_TRUE(GameMain::IsPointerOverUIObject(Input::Get().pointerPosition)) << code;
  }
}

TEST_F(MapPlayTest, AFigureStopsCallingOnceTheHeroHasComeToHearIt) {
  const auto iconNamed = [](std::string_view ending) {
    for (const auto& [id, sprite] : Game().mapConfig->Id2IconSpr()) {
      if (sprite && sprite->name.ends_with(ending)) return id;
    }
    ADD_FAILURE() << "no icon " << ending;
    return 0;
  };
  const int calling = iconNamed("_elder_calling"), quiet = iconNamed("_elder");
  StartInCorridor({fmt::format("{}_9_Event_1", calling), "0_0"});
  TapTile(driver, {0, 1});
  driver.WaitUntil("the event", [] { return Game().events->IsOpen(); });
  // On a run's map he stops on his cell, aside from the figure behind him.
  EXPECT_EQ(Game().mapHero->path_playerNowPoint, HexPoint(0, 0));
  EXPECT_TRUE(OnHisCell());
  EXPECT_LE(CoveredByHero(*Row(1).tile->Icon()), 0.2f);
  EXPECT_EQ(Row(1).iconId, quiet);
  EXPECT_EQ(Row(1).tile->Icon()->sprite, Game().mapConfig->Id2IconSpr()[quiet]);
  EXPECT_EQ(Row(1).Info(), "Event_1") << "he may still be talked to";
  EXPECT_THAT(Row(1).ToSaveStr(), testing::StartsWith(fmt::format("0_1_8_{}_", quiet)));
}

// He comes onto a new map facing the way he walked into the portal of the map before; where he stands aside of the
// figure behind him, the ring lies under his feet as they are drawn, whichever way he faces.
TEST_F(MapPlayTest, OnANewMapTheRingLiesUnderHisFeetWhicheverWayHeFacedBefore) {
  StartInCorridor({"113_9_Event_1", "0_0"});
  for (const float facing : {1.f, -1.f}) {
    SCOPED_TRACE(facing);
    Game().roots->map_player->localScale.x = facing;
    Game().mapHero->AppearAt(*Row(0).tile);
    driver.Wait(1);
    const float cell = Row(0).tile->WorldPos().x;
    const float drawn = Game().mapHero->map_player_spine()->node->Parent()->Position().x;
    ASSERT_GT(std::abs(drawn - cell), 0.05f) << "he stands aside of the figure behind him";
    EXPECT_NEAR(Game().mapHero->map_player_point->Find("ring")->Position().x, drawn, 0.01f);
    EXPECT_NEAR(Game().mapHero->Feet().x, drawn, 0.01f);
  }
}

// A boat out on the lake, far from where the hero stands, comes up under the top bar of a tall window: it fades out
// there, and no decoration shows among the bar's slots or its blessings.
TEST_F(MapPlayTest, NoDecorationShowsUnderTheTopBar) {
  Game().map->TpMap(2, MapIsland::章节, false, "1_1");
  driver.Wait(2);
  WaitForMap(driver);
  Game().runeBar->AddGiftRune(static_cast<int>(Blessing::Frenzy));
  const Ref<Node> badge = driver.WaitFor("giftRunes")->Child(0);
  int hidden = 0;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {501, 922}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(3);
    const Rect local = badge->LocalRect();
    const float badgeFoot = Game().roots->uiCam->WorldToScreenPoint(badge->TransformPoint({local.min, 0})).y;
    EXPECT_GE(badgeFoot, Game().camera->ClearRows().y) << "the view to count the blessings as part of the top bar";
    const DecorationsSeen seen = SeeDecorations();
    EXPECT_THAT(seen.underTopBar, testing::IsEmpty());
    hidden += seen.hidden;
  }
  EXPECT_GT(hidden, 0) << "the far boat to reach the top bar at one shape at least";
}

// A calling figure holds its bubble at its right; carried to the right edge of the view, it turns round so that the
// bubble stays on the screen. A quiet one keeps its face.
TEST_F(MapPlayTest, ACallersBubbleStaysOnTheScreen) {
  StartInCorridor({"113_9_Event_1", "0_0"});
  driver.Wait(1);
  const Ref<SpriteRenderer> icon = Row(1).tile->Icon();
  ASSERT_TRUE(icon->sprite->name.ends_with("_calling"));
  const Camera& camera = *Game().roots->stageCam;
  const auto rightEdge = [&] {
    const Rect bounds = icon->LocalBounds();
    return camera.WorldToScreenPoint(icon->node->TransformPoint({bounds.Max(), 0})).x;
  };
  const float width = Screen::Get().Size().x;
  ASSERT_LT(rightEdge(), width);
  EXPECT_FALSE(icon->flipX) << "well inside the view";

  // The view moves left, between two frames, until the bubble would leave it.
  const Vec3 start = camera.node->Position();
  for (int step = 1; rightEdge() <= width && step < 400; ++step)
    camera.node->SetPosition(start - Vec3(0.02f * step, 0, 0));
  ASSERT_GT(rightEdge(), width);
  Game().camera->TurnCallersBubblesOnScreen();
  EXPECT_TRUE(icon->flipX);

  Game().mapConfig->StopCalling(Game().mapConfig->GetMapData({0, 1}));
  Game().camera->TurnCallersBubblesOnScreen();
  EXPECT_FALSE(icon->flipX) << "a quiet figure has no bubble to keep in view";
}

// Where the hero stops in front of a chest, on the cell beside it or two rows down, straight below it, he stands aside
// on his cell so that the chest stays in view; what he still covers of it shows its outline over him.
TEST_F(MapPlayTest, AChestBehindTheHeroStaysInView) {
  StartInCorridor({"0_0", "0_0", "27_3_0_0", "0_0"});
  driver.Wait(1);
  const Ref<SpriteRenderer> chest = Row(3).tile->Icon();
  EXPECT_FALSE(OutlineOf(*chest)) << "three cells away";

  for (const int row : {1, 2}) {
    SCOPED_TRACE(row);
    Game().mapHero->Map_ClickMapGrid_AtHexPoint({0, row});
    driver.WaitUntil("him to stop", [row] { return HeroRow() == row && !Game().mapHero->IsWalking(); });
    driver.Wait(0.1f);
    ASSERT_GT(Row(3).tile->WorldPos().z, Game().roots->map_player->Position().z) << "the chest stands behind him";
    EXPECT_TRUE(OnHisCell());
    EXPECT_EQ(chest->color.a * chest->tint.a, 1);
    if (CoveredByHero(*chest) <= 0.2f) continue;
    EXPECT_TRUE(OutlinedOverHim(driver, *chest)) << "he covers much of it";
  }
  EXPECT_FALSE(OutlineOf(*Row(0).tile->Icon()));

  Game().mapHero->Map_ClickMapGrid_AtHexPoint({0, 0});
  driver.Wait(0.1f);
  EXPECT_FALSE(OutlineOf(*chest)) << "on his way";
  EXPECT_FALSE(Game().mapHero->map_player_spine()->showsSilhouettes);
}

// What the hero covers of a chest behind him is looked at afresh as he idles, but where its art lies on the screen is
// kept while the view and the chest stay: once the chest moves, its picture changes or the view moves, its outline
// follows it.
TEST_F(MapPlayTest, TheOutlineOfAChestBehindHimFollowsTheChestAndTheView) {
  StartInCorridor({"0_0", "0_0", "27_3_0_0", "0_0"});
  driver.Wait(1);
  const Ref<SpriteRenderer> chest = Row(3).tile->Icon();
  MapHero& hero = *Game().mapHero;
  hero.Map_ClickMapGrid_AtHexPoint({0, 2});
  driver.WaitUntil("him to stop", [] { return HeroRow() == 2 && !Game().mapHero->IsWalking(); });
  driver.Wait(0.1f);
  // Stood in front of it, nearer it than he would stand.
  bool outlined = false;
  for (int step = 0; step < 10 && !outlined; ++step) {
    Game().roots->map_player->SetPosition(Lerp(Row(2).tile->WorldPos(), Row(3).tile->WorldPos(), 0.1f * step));
    hero.ShowFiguresBehindHim();
    outlined = OutlineOf(*chest) != nullptr;
  }
  ASSERT_TRUE(outlined) << "he covers much of the chest somewhere in front of it";
  const Vec3 home = chest->node->LocalPosition();
  const Node& camera = *Game().roots->stageCam->node;
  const Vec3 eye = camera.Position();
  const Sprite* const picture = chest->sprite;
  // Raised step by step, it leaves his figure: its outline goes while their boxes on the screen still meet.
  const Rect him = FigureOnScreen(*Game().roots->stageCam, *hero.map_player_spine());
  float raised = 0;
  while (OutlineOf(*chest) && raised < 3) {
    raised += 0.05f;
    chest->node->SetLocalPosition(home + Vec3(0, raised, 0));
    hero.ShowFiguresBehindHim();
  }
  EXPECT_FALSE(OutlineOf(*chest));
  const Rect box = SpriteOnScreen(*chest);
  EXPECT_TRUE(box.min.y < him.Max().y && box.Max().y > him.min.y) << "raised " << raised;
  chest->node->SetLocalPosition(home);
  hero.ShowFiguresBehindHim();
  ASSERT_TRUE(OutlineOf(*chest));
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the chest moves aside", [&] { chest->node->SetLocalPosition(home + Vec3(3, 0, 0)); }},
      {"the view moves aside", [&] { Game().roots->stageCam->node->SetPosition(eye + Vec3(3, 0, 0)); }},
      {"the chest shows no picture", [&] { chest->sprite = nullptr; }},
  };
  for (const auto& [change, make] : changes) {
    SCOPED_TRACE(change);
    make();
    hero.ShowFiguresBehindHim();
    EXPECT_FALSE(OutlineOf(*chest));
    chest->node->SetLocalPosition(home);
    Game().roots->stageCam->node->SetPosition(eye);
    chest->sprite = picture;
    hero.ShowFiguresBehindHim();
    EXPECT_TRUE(OutlineOf(*chest)) << "back as it was";
  }
}

// The camera keeps the land's cells and their shape from frame to frame: as the fog lifts, the grid moves or another
// map of as many cells comes, it measures the water as a camera that keeps nothing does.
TEST_F(MapPlayTest, TheWaterMeasuredFollowsTheFogTheGridAndTheMap) {
  StartInCorridor(List<std::string>::Filled(8, "0_0"));
  driver.Wait(3);
  const StageCamera& kept = *Game().camera;
  const auto same = [&](const char* after) {
    SCOPED_TRACE(after);
    const StageCamera fresh(Game());
    const Vec3 looked = kept.FramedWithLand(Game().roots->map_player->Position());
    const float distance = kept.FramingDistance();
    for (const bool fog : {true, false})
      EXPECT_EQ(kept.WaterSeen(looked, distance, fog), fresh.WaterSeen(looked, distance, fog));
    return kept.WaterSeen(looked, distance);
  };
  const float fogged = same("the map's first view");
  for (const auto& [tile, record] : Game().mapConfig->tile2MapData) record->LightUp(false);
  EXPECT_LT(same("the fog lifted"), fogged);
  const Ref<Node> grid = Game().mapConfig->mapGridRoot;
  const Vec3 gridAt = grid->LocalPosition();
  grid->SetLocalPosition(gridAt + Vec3(0.7f, 0, 1.2f));
  same("the grid moved");
  grid->SetLocalPosition(gridAt);
  std::string across = "0_0_8_0_2";
  for (int x = 1; x <= 8; ++x) across += fmt::format("#{}_0_8_0_0", x);
  StartRunOn(driver, across);
  driver.Wait(3);
  same("a map of as many cells across");
}

// Beside a figure in his own row, as beside the opening's lever or its first chest, the hero is drawn over it where
// their pictures meet: he stands aside on his cell so that it stays in view, at every shape.
TEST_F(MapPlayTest, AFigureBesideTheHeroInHisRowStaysInView) {
  int met = 0;
  for (const auto& [map, picture] : {std::pair{3, "_lever"}, {1, "_chest"}}) {
    Game().map->TpMap(map);
    WaitForMap(driver);
    const MapConfig& config = *Game().mapConfig;
    TilePtr figure;
    for (const auto& [point, tile] : config.hex2TileDic) {
      const Ref<SpriteRenderer> icon = tile->Icon();
      if (icon && icon->sprite && icon->sprite->name.ends_with(picture)) figure = tile;
    }
    ASSERT_TRUE(figure) << picture;
    TilePtr beside;
    for (const HexPoint point : config.GetOutLineNeighbor(figure->hexPoint, 1)) {
      const TilePtr tile = config.hex2TileDic[point];
      if (std::abs(tile->WorldPos().z - figure->WorldPos().z) < 1e-3f &&
          config.GetMapData(point)->type == MapEventType::无)
        beside = tile;
    }
    ASSERT_TRUE(beside) << picture;
    const Ref<SpriteRenderer> icon = figure->Icon();
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", picture, width, height));
      Screen::Get().width = width;
      Screen::Get().height = height;
      Game().mapHero->AppearAt(*beside);
      driver.Wait(2);
      // In the middle of his cell his picture meets the figure's.
      const Vec3 aside = Game().mapHero->Feet() - beside->WorldPos();
      Game().roots->map_player->SetPosition(beside->WorldPos() - aside);
      met += MetByHero(*icon) > 0;
      Game().roots->map_player->SetPosition(beside->WorldPos());
      EXPECT_TRUE(OnHisCell());
      const float covered = CoveredByHero(*icon);
      EXPECT_TRUE(covered <= 0.2f || OutlinedOverHim(driver, *icon))
          << fmt::format("he covers {:.0f} % of it", covered * 100);
    }
  }
  EXPECT_GT(met, 0) << "the hero's picture meets a figure beside him somewhere";
}

// Wherever the hero stands still beside a figure, on a run's map and in town, at every shape, he stands aside on his
// cell so that he covers little of a shop, a caller, a chest, a light tower or a building behind him or beside him (a
// tree he may stand before); where his cell leaves no such place, what he covers shows its outline over him. None is
// faded.
TEST_F(MapPlayTest, WhatTheHeroStandsBesideStaysInView) {
  Dictionary<MapEventType, int> seen;

  for (const auto& [id, chapter] : kTownLilywaterToadstool) {
    const MapConfig& map = OpenUnlit(driver, id, chapter);
    const auto figureOn = [&](HexPoint point) {
      const TilePtr tile = map.hex2TileDic.GetOr(point);
      const MapTilePtr record = tile ? map.tile2MapData.GetOr(tile) : nullptr;
      const Ref<SpriteRenderer> icon = tile ? tile->Icon() : nullptr;
      return record && record->type != MapEventType::障碍 && icon && icon->IsActiveAndEnabled() && icon->sprite;
    };
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
      Screen::Get().width = width;
      Screen::Get().height = height;
      for (const auto& [point, cell] : map.hex2TileDic) {
        if (map.IsBlocked(point) || Game().mapHero->StopsBeside(point) ||
            !map.GetOutLineNeighbor(point, 1).Any(figureOn))
          continue;
        SCOPED_TRACE(fmt::format("map {} {} at {}x{}, the hero on {}", id, chapter, width, height, point.ToString()));
        Game().mapHero->AppearAt(*cell);
        driver.Wait(0.5f);
        EXPECT_TRUE(OnHisCell());
        const float feet = Game().mapHero->Feet().z;
        for (const auto& [tile, record] : map.tile2MapData) {
          if (!figureOn(tile->hexPoint)) continue;
          const Ref<SpriteRenderer> icon = tile->Icon();
          const std::string what = fmt::format("the {} at {}", icon->sprite->name, tile->hexPoint.ToString());
          EXPECT_EQ(icon->color.a * icon->tint.a, 1) << what << " is faded";
          if (tile->WorldPos().z < feet - 1e-3f) continue;
          const float covered = CoveredByHero(*icon);
          if (covered > 0) seen.Set(record->type, seen.GetOr(record->type) + 1);
          if (covered <= 0.25f) continue;
          // Where his cell leaves him no place clear of it, its outline shows over him.
          EXPECT_TRUE(OutlinedOverHim(driver, *icon)) << fmt::format("he covers {:.0f} % of {}", covered * 100, what);
        }
      }
    }
  }
  for (const MapEventType kind :
       {MapEventType::商店, MapEventType::NPC, MapEventType::战斗, MapEventType::奖励, MapEventType::灯塔})
    EXPECT_GT(seen.GetOr(kind), 0) << "a figure of kind " << static_cast<int>(kind) << " beside him somewhere";
}

// What stands nearer the viewer is drawn over what stands behind it, as it is: wherever the hero stands in town,
// Lilywater and Toadstool Fair, at every shape, a tree, a building or a figure in front of him stays unfaded and, where
// it hides some of him, his silhouette shows through it; none in front of a chest, a caller, a shop or another figure
// to tap hides much of it, which shows through it whole.
TEST_F(MapPlayTest, WhatStandsInFrontOfTheHeroOrAFigureToTapLeavesItInView) {
  const auto onScreen = SpriteOnScreen;
  const auto art = [](const SpriteRenderer& sprite, Vec2 at) {
    const std::optional<Vec2> local = Game().roots->stageCam->ScreenToLocalPoint(*sprite.node, at);
    return local && sprite.IsHit(*local);
  };
  // The share of the points of `box` that `inside` keeps which the art of a figure nearer than `depth`, drawn at more
  // than half its strength, hides; and the figure that hides the most of them.
  // Where `throughSilhouette`, what shows the hero's silhouette, while it is drawn, leaves him in view.
  const auto hiddenShare = [&](Rect box, float depth, const auto& inside, bool throughSilhouette = false) {
    const Ref<Silhouette> silhouette = Game().mapHero->map_player_spine()->node->TryGet<Silhouette>();
    const bool seenThrough = throughSilhouette && silhouette && silhouette->IsEnabled();
    const MapConfig& map = *Game().mapConfig;
    List<Ref<SpriteRenderer>> before;
    for (const auto& [tile, record] : map.tile2MapData) {
      const Ref<SpriteRenderer> icon = tile->Icon();
      if (!record->lighted || !icon->IsActiveAndEnabled() || !icon->sprite || tile->WorldPos().z >= depth - 1e-3f)
        continue;
      const Rect rect = onScreen(*icon);
      if (rect.min.x < box.Max().x && box.min.x < rect.Max().x && rect.min.y < box.Max().y && box.min.y < rect.Max().y)
        before.Add(icon);
    }
    int looked = 0, hidden = 0;
    Ref<SpriteRenderer> most;
    for (int i = 0; i < 16; ++i) {
      for (int j = 0; j < 20; ++j) {
        const Vec2 at = box.min + box.size * Vec2((i + 0.5f) / 16, (j + 0.5f) / 20);
        if (!inside(at)) continue;
        ++looked;
        const Ref<SpriteRenderer> over = before.Find([&](const Ref<SpriteRenderer>& icon) {
          return icon->color.a * icon->tint.a > 0.5f && !(seenThrough && icon->showsSilhouettes) && art(*icon, at);
        });
        if (!over) continue;
        ++hidden;
        most = over;
      }
    }
    return std::pair{looked > 0 ? static_cast<float>(hidden) / static_cast<float>(looked) : 0.f, most};
  };
  int heroHidden = 0, figureHidden = 0;
  for (const auto& [id, chapter] : kTownLilywaterToadstool) {
    const MapConfig& map = OpenUnlit(driver, id, chapter);
    const auto figureOn = [&](HexPoint point) {
      const TilePtr tile = map.hex2TileDic.GetOr(point);
      const Ref<SpriteRenderer> icon = tile ? tile->Icon() : nullptr;
      return icon && icon->IsActiveAndEnabled() && icon->sprite;
    };
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
      Screen::Get().width = width;
      Screen::Get().height = height;
      for (const auto& [point, cell] : map.hex2TileDic) {
        // Where a figure two rows nearer may reach up over him.
        if (map.IsBlocked(point) || Game().mapHero->StopsBeside(point) ||
            !map.GetAllNeighbor(point, 2).Any([&](HexPoint near) {
              return figureOn(near) && map.hex2TileDic[near]->WorldPos().z < cell->WorldPos().z - 1e-3f;
            }))
          continue;
        SCOPED_TRACE(fmt::format("map {} {} at {}x{}, the hero on {}", id, chapter, width, height, point.ToString()));
        Game().mapHero->AppearAt(*cell);
        driver.Wait(0.4f);
        const Camera& camera = *Game().roots->stageCam;
        const Rect hero = FigureOnScreen(camera, *Game().mapHero->map_player_spine());
        // Where his art is, not the boxes of his pieces.
        PieceMasks masks;
        const FigureArt heroArt(camera, *Game().mapHero->map_player_spine(), masks);
        const auto [share, by] = hiddenShare(
            hero, Game().mapHero->Feet().z, [&](Vec2 at) { return heroArt.At(at); }, /*throughSilhouette=*/true);
        for (const auto& [tile, record] : map.tile2MapData) {
          const Ref<SpriteRenderer> icon = tile->Icon();
          if (figureOn(tile->hexPoint) && icon->color.a * icon->tint.a < 1)
            ADD_FAILURE() << fmt::format("the {} is faded", icon->sprite->name);
        }
        // A figure may stand before his feet, as a barrel does, or hide the hand and sword that he holds out; beyond
        // that he shows through it. Two such, each hiding a little, may hide a little more.
        if (share > 0.2f) {
          ++heroHidden;
          ADD_FAILURE() << fmt::format("the {} hides {:.0f} % of him", by->sprite->name, share * 100);
        }
      }
      SCOPED_TRACE(fmt::format("map {} {} at {}x{}", id, chapter, width, height));
      for (const auto& [tile, record] : map.tile2MapData) {
        const Ref<SpriteRenderer> icon = tile->Icon();
        if (!figureOn(tile->hexPoint) || !Game().mapHero->StopsBeside(tile->hexPoint)) continue;
        const auto [share, by] =
            hiddenShare(onScreen(*icon), tile->WorldPos().z, [&](Vec2 at) { return art(*icon, at); });
        if (share <= 0.25f) continue;
        // It may show through what hides it instead, drawn over that.
        const Ref<SpriteRenderer> xray = icon->node->Get<SpriteRenderer>("xray");
        const std::vector<const Graphic*> order = driver.WorldDrawOrder();
        const auto place = [&](const Graphic* graphic) { return std::ranges::find(order, graphic) - order.begin(); };
        const Rect picture = onScreen(*icon), drawn = onScreen(*xray);
        const bool through = xray->sprite == icon->sprite && xray->tint.a >= 0.5f &&
                             place(xray.Get()) > place(by.Get()) &&
                             glm::distance(picture.min, drawn.min) + glm::distance(picture.Max(), drawn.Max()) < 1;
        if (!through) {
          ++figureHidden;
          ADD_FAILURE() << fmt::format("the {} hides {:.0f} % of the {} at {}", by->sprite->name, share * 100,
                                       icon->sprite->name, tile->hexPoint.ToString());
          continue;
        }
        // Drawn whole, not half seen as if faded, with the outline of what stands in front of it showing over it.
        EXPECT_TRUE(xray->tint.a == icon->color.a && xray->showsSilhouettes)
            << fmt::format("the copy of the {} over the {}", icon->sprite->name, by->sprite->name);
        // A tap on the copy, where it is drawn over the figure in front, means the figure that shows there.
        for (int i = 0; i < 8; ++i) {
          for (int j = 0; j < 8; ++j) {
            const Vec2 at = drawn.min + drawn.size * Vec2((i + 0.5f) / 8, (j + 0.5f) / 8);
            if (!art(*xray, at) || !art(*by, at) || !Rect{{0, 0}, Screen::Get().Size()}.Contains(at)) continue;
            EXPECT_EQ(TileTappedAt(at), tile->hexPoint)
                << fmt::format("a tap at {:.0f}, {:.0f} on the copy of the {} over the {}", at.x, at.y,
                               icon->sprite->name, by->sprite->name);
          }
        }
      }
    }
  }
  EXPECT_EQ(heroHidden, 0);
  EXPECT_EQ(figureHidden, 0);
}

TEST_F(MapPlayTest, AFigureThatHasStoppedCallingStaysQuietInAResumedRun) {
  Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  driver.Wait(2);
  WaitForMap(driver);
  const auto figure = [] {
    return Game().mapConfig->tile2MapData.Values().Find(
        [](const MapTilePtr& record) { return record->Info() == "Event_41"; });
  };
  const auto picture = [&] { return std::string(Game().mapConfig->Id2IconSpr()[figure()->iconId]->name); };
  ASSERT_TRUE(figure());
  ASSERT_THAT(picture(), testing::EndsWith("_calling"));
  Game().tileEvents->TriMapEvent(figure());
  driver.WaitUntil("the event", [] { return Game().events->IsOpen(); });
  const std::string quiet = picture();
  ASSERT_THAT(quiet, testing::Not(testing::EndsWith("_calling")));

  driver.Restart();
  PassTitle(driver);
  ConfirmPopup(driver);
  WaitForMap(driver);
  ASSERT_TRUE(figure());
  EXPECT_EQ(picture(), quiet);
  EXPECT_EQ(figure()->tile->Icon()->sprite, Game().mapConfig->Id2IconSpr()[figure()->iconId]);
}

// A house in town is not a building to visit, and the hero who walks up to one hears why.
TEST_F(MapPlayTest, TheHousesOfTheTownSayThatNobodyIsHome) {
  WaitForMap(driver);
  const auto house = [](const char* sprite) {
    return Game().mapConfig->tile2MapData.Values().Find([&](const MapTilePtr& tile) {
      return tile->tile->Icon()->sprite && tile->tile->Icon()->sprite->name.find(sprite) != std::string::npos;
    });
  };
  const auto says = [&](const char* key) {
    driver.WaitUntil(key, [&] {
      const Ref<Node> hint = driver.TryFind("TempHint/purple/ctn/tmp");
      return hint && hint->IsActiveInHierarchy() && hint->Get<Text>()->text == Tr(key);
    });
  };
  const MapTilePtr blue = house("house_blue"), red = house("house_red");
  ASSERT_TRUE(blue && red);
  TapTile(driver, blue->hexPoint);
  says("npc_11_info");
  WaitForMap(driver);
  // As when the hero reaches the other, which stands out of view by now.
  Game().tileEvents->TriMapEvent(red);
  says("npc_12_info");
}

// In town the hero may stand aside on his cell beside a building: he steps there from where his walk stopped, and sets
// off from there as he walks on, with no jump from or back to its middle.
TEST_F(MapPlayTest, TheTownHeroSetsOffFromWhereHeStandsAside) {
  WaitForMap(driver);
  const MapConfig& map = *Game().mapConfig;
  MapHero& mover = *Game().mapHero;
  const Ref<Node> hero = Game().roots->map_player;
  const auto aside = [&] {
    const Vec3 middle = map.GetPointPos(mover.path_playerNowPoint);
    return glm::distance(Vec2(middle.x, middle.z), Vec2(hero->Position().x, hero->Position().z));
  };
  // A step takes him from the middle of one cell to the next in its time, a little of the way in each frame.
  const float mostInAFrame = 1.5f * HexGrid::gridGap.x / mover.StageMoveProgressTime / 60;
  float longest = 0;
  Vec3 last = hero->Position();
  driver.afterFrame = [&] {
    longest = std::max(longest, glm::distance(hero->Position(), last));
    last = hero->Position();
  };
  // Held presses bring him up beside the buildings without opening them, until he stands aside beside one.
  const List<MapTilePtr> buildings = map.tile2MapData.Values().Where([](const MapTilePtr& tile) {
    return tile->lighted && tile->type == MapEventType::NPC && tile->tile->Icon()->sprite;
  });
  for (int i = 0; i < buildings.Count() && aside() < 0.05f; ++i) {
    mover.Map_ClickMapGrid_AtTile(*buildings[i]->tile, true);
    driver.Wait(3);
    WaitForMap(driver);
  }
  ASSERT_GE(aside(), 0.05f);
  EXPECT_LE(longest, mostInAFrame) << "walking up and stepping aside";
  const HexPoint from = mover.path_playerNowPoint;
  const List<HexPoint> afar = map.hex2TileDic.Keys().Where(
      [&](HexPoint point) { return !map.IsBlocked(point) && map.FindPath(from, point).Count() > 2; });
  ASSERT_FALSE(afar.Empty());

  longest = 0;
  mover.Map_ClickMapGrid_AtTile(*map.hex2TileDic[afar[0]], true);
  driver.Wait(1);
  driver.afterFrame = nullptr;
  EXPECT_NE(mover.path_playerNowPoint, from);
  EXPECT_LE(longest, mostInAFrame) << "setting off";
}

// A press on a building that lifts soon where it went down is a tap on the building, wherever the view glided under
// the finger meanwhile: the hero walks up to it and opens it. Held on, it walks him up beside it and opens nothing.
TEST(TownTapTest, APressOnABuildingOpensItWhileTheViewGlidesUnderTheFinger) {
  Driver driver;
  StartInTown(driver, PanelTutorialKeys());
  WaitForMap(driver);
  const MapConfig& map = *Game().mapConfig;
  MapHero& mover = *Game().mapHero;
  const std::string code = std::to_string(Number(Building::Heroes));
  const MapTilePtr hall = map.tile2MapData.Values().Find([&](const MapTilePtr& each) { return each->Info() == code; });
  ASSERT_TRUE(hall);
  // He sets off from a cell a few steps from the hall.
  const List<HexPoint> afar = map.hex2TileDic.Keys().Where([&](HexPoint point) {
    return map.GetMapData(point)->type == MapEventType::无 && map.FindPath(point, hall->hexPoint).Count() == 4;
  });
  ASSERT_FALSE(afar.Empty());
  struct Case {
    float hold;
    float glide;
    bool opens;
  };
  for (const auto& [hold, glide, opens] :
       {Case{0, 0, true}, {0.15f, 0, true}, {0.4f, 1, true}, {0.4f, -2, true}, {1.5f, 0, false}}) {
    SCOPED_TRACE(fmt::format("held {} s, the view gliding {}", hold, glide));
    mover.Map_ClickMapGrid_AtTile(*map.hex2TileDic[afar[0]], false);
    driver.Wait(2);
    WaitForMap(driver);
    ASSERT_EQ(mover.path_playerNowPoint, afar[0]);
    const std::optional<Vec2> spot = TapPointOf(hall->hexPoint);
    ASSERT_TRUE(spot);
    Input::Get().Post({InputEvent::Type::PointerDown, *spot});
    driver.Step();
    // As his walk sets off, the view is carried off and glides back under the finger: far enough, and another cell
    // comes under it.
    Game().camera->SetStageCamPos(Game().camera->StageCamPos() + Vec3(0, 0, glide));
    EXPECT_EQ(TileTappedAt(*spot) == hall->hexPoint, glide >= 0);
    driver.Wait(hold);
    Input::Get().Post({InputEvent::Type::PointerUp, *spot});
    driver.Step();
    bool opened = false;
    for (int i = 0; i < 40 && !opened; ++i) {
      driver.Wait(0.1f);
      opened = driver.TryFind("CharaDetail") != nullptr;
    }
    EXPECT_EQ(opened, opens) << "the hall opened";
    EXPECT_EQ(mover.path_playerNowPoint.Distance(hall->hexPoint), 1) << "he came up beside it";
    if (opened) driver.Tap("CharaDetail/ctn_down/btn_close");
    driver.Wait(1);
  }
}

TEST_F(MapPlayTest, AShutGateSaysWhatOpensItAndALeverPulledAgainSaysItsWorkIsDone) {
  Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  driver.Wait(2);
  WaitForMap(driver);
  const MapTilePtr gate = Game().mapConfig->tile2MapData.Values().Find(
      [](const MapTilePtr& tile) { return tile->type == MapEventType::NPC && tile->Info() == "33"; });
  ASSERT_TRUE(gate);
  // As when the hero reaches it.
  Game().tileEvents->TriMapEvent(gate);
  EXPECT_EQ(driver.WaitFor("TempHint/purple/ctn/tmp")->Get<Text>()->text, Tr("npc_33_info"));

  // Once the lever is pulled, the way is open; pulled again, it says that it has done its work.
  const MapTilePtr lever = Game().mapConfig->tile2MapData.Values().Find(
      [](const MapTilePtr& tile) { return tile->type == MapEventType::NPC && tile->Info().empty(); });
  ASSERT_TRUE(lever);
  Game().tileEvents->TriMapEvent(lever);
  EXPECT_EQ(ToastsSaying(Tr("map_leverPulled")), 0) << "as it opens the gate";
  driver.WaitUntil("the gate to open",
                   [&] { return Game().mapConfig->GetMapData(gate->hexPoint)->type == MapEventType::无; });
  WaitForMap(driver);
  Game().tileEvents->TriMapEvent(lever);
  driver.Wait(0.2f);
  EXPECT_EQ(ToastsSaying(Tr("map_leverPulled")), 1) << "pulled again";
}

// Done with a window that the gear's menu opened, the player is back on the map: the menu closes with the window, and
// the next tap walks the hero instead of only closing the menu.
TEST_F(MapPlayTest, AWindowOpenedFromTheMenuClosesItAndTheNextTapWalks) {
  for (const auto& [button, close] : {std::pair{"btn_setting", "content/btn_leave"},
                                      {"btn_deck", "content/btn_leave"},
                                      {"btn_quest", "UniversalTaskPanel/selections/btn_close"}}) {
    SCOPED_TRACE(button);
    StartInCorridor(List<std::string>::Filled(4, "0_0"));
    const Ref<Node> menu = Game().rightTab->root_rightTab;
    driver.Tap("btn_config");
    driver.Wait(1);
    driver.Tap(fmt::format("RightTab/ctn/btnGroup/{}", button));
    driver.Wait(1);
    ASSERT_TRUE(menu->IsActiveSelf()) << "the menu waits behind the window";
    driver.Tap(close);
    driver.Wait(0.3f);
    TapTile(driver, {0, 2});
    driver.Wait(2);
    EXPECT_EQ(HeroRow(), 2) << "the tap walked the hero";
    EXPECT_FALSE(menu->IsActiveSelf()) << "the menu closed";
  }
}

// A change of language in the run's Settings leaves the map as it stood: the view, and the cell that a tap on each
// cell's middle picks.
TEST_F(MapPlayTest, AChangeOfLanguageLeavesTheViewAndItsTapsWhereTheyWere) {
  Screen::Get().width = 540;
  Screen::Get().height = 1080;
  Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  driver.Wait(2);
  WaitForMap(driver);
  driver.Wait(2);
  const MapConfig& map = *Game().mapConfig;
  const Camera& camera = *Game().roots->stageCam;
  const auto picks = [&] {
    Dictionary<HexPoint, std::optional<HexPoint>> picked;
    for (const auto& [point, tile] : map.hex2TileDic) {
      const Vec3 middle = camera.WorldToScreenPoint(map.GetPointPos(point));
      if (Screen::Get().SafeArea().Contains(Vec2(middle))) picked.Set(point, TileTappedAt(middle));
    }
    return picked;
  };
  for (const LocalizationType language : {LocalizationType::my, LocalizationType::fr, LocalizationType::ar}) {
    SCOPED_TRACE(Number(language));
    const Vec3 view = camera.node->Position();
    const auto before = picks();
    ASSERT_GT(before.Count(), 10);
    driver.Tap("btn_config");
    driver.Wait(1);
    driver.Tap("RightTab/ctn/btnGroup/btn_setting");
    driver.Wait(1);
    driver.Tap("SettingPanel/Panel/Language/Bar");
    driver.Wait(1);
    driver.Tap(driver.WaitFor("SettingPanel/Panel/Language/Bar/Lang_DownBar/Group")->Child(Number(language)));
    driver.Wait(1);
    ASSERT_EQ(Game().localization->localizationType, language);
    driver.Tap("content/btn_leave");
    for (int frame = 0; frame < 60; ++frame) {
      driver.Step();
      ASSERT_NEAR(glm::distance(camera.node->Position(), view), 0, 1e-4f) << "frame " << frame;
    }
    EXPECT_EQ(picks(), before);
  }
}

// The hot spring's steam rises in three thin wisps over its basin: a tap among them means the spring, and not the cell
// behind it, where the hero would walk off.
TEST_F(MapPlayTest, ATapAmongTheSpringsSteamMeansTheSpring) {
  std::string text = "0_0_8_0_2";
  for (int y = 1; y <= 5; ++y)
    for (int x = -2; x <= 2; ++x) text += fmt::format("#{}_{}_8_{}", x, y, x == 1 && y == 2 ? "35_8_35" : "0_0");
  StartRunOn(driver, text);
  driver.Wait(2);
  const Camera& camera = *Game().roots->stageCam;
  const HexPoint spring{1, 2};
  const Ref<SpriteRenderer> icon = Game().mapConfig->hex2TileDic[spring]->Icon();
  const Rect bounds = icon->LocalBounds();
  int air = 0;
  for (float up = 0.6f; up < 0.95f; up += 0.05f) {
    for (float across = 0.3f; across < 0.7f; across += 0.04f) {
      const Vec2 local = bounds.At({across, up});
      air += !icon->IsHit(local);
      const Vec2 screen(camera.WorldToScreenPoint(icon->node->TransformPoint({local, 0})));
      EXPECT_EQ(TileTappedAt(screen), spring) << across << ", " << up;
    }
  }
  EXPECT_GT(air, 20) << "most of the steam is air";
  // The cells behind it keep ground of their own to tap.
  int behind = 0;
  for (const HexPoint point : Game().mapConfig->GetAllNeighbor(spring, 1)) {
    if (point.y <= spring.y) continue;
    ++behind;
    EXPECT_TRUE(CanTapTile(point)) << point.ToString();
  }
  EXPECT_EQ(behind, 2);
}

// In Arabic the spring's heal and the pineapple's prick read "+30" and "-8" after their causes, as every other change
// of the game does, and not "30+" as the words before them would turn them.
TEST_F(MapPlayTest, AnArabicChangeOfHpShowsItsSignBeforeItsNumber) {
  using testing_support::SignsShownAfterTheirDigits;
  ASSERT_NE(SignsShownAfterTheirDigits("نبع حار +30"), "");
  ASSERT_EQ(SignsShownAfterTheirDigits("نبع حار \u200E+30"), "");
  StartInCorridor({"0_0", "0_0"});
  Game().localization->localizationType = LocalizationType::ar;
  Game().run->charaHp = 50;
  const std::pair<std::string, std::function<void()>> changes[] = {
      {"30",
       [] {
         Game().heroHp->AddHp(30, {0, 0}, 1, Tr("spring_title") + " ");
       }},
      {"8", [] { Game().heroHp->PlayerGetHit(8, Tr("map_hurt_pineapple")); }},
  };
  for (const auto& [number, change] : changes) {
    change();
    driver.Step();
    const List<Ref<Text>> shown =
        Game().roots->uiRoot->AllInTree<Text>(Search::ActiveOnly).Where([&](const Ref<Text>& text) {
          return text->text.ends_with(number) && BeginsFromTheRight(text->text);
        });
    ASSERT_EQ(shown.Count(), 1) << number;
    EXPECT_EQ(SignsShownAfterTheirDigits(shown[0]->text), "");
    driver.Wait(2.5f);
  }
}

// On the opening's gate map the lever and the signpost stand in the rows of cells beside the gate: wherever the hero
// stands beside them, at every shape, he covers less than half of the lever, the gate or the signpost behind him or in
// his row, and what he still covers beyond a fifth or so of one shows through him.
TEST_F(MapPlayTest, TheHeroBesideTheLeverAndTheGateCoversLittleOfEither) {
  constexpr int kGateMap = 3;
  Game().map->TpMap(kGateMap);
  WaitForMap(driver);
  const MapConfig& map = *Game().mapConfig;
  for (const auto& [tile, record] : map.tile2MapData) record->LightUp(false);
  const auto figureOn = [&](HexPoint point) {
    const MapTilePtr record = map.GetMapData(point);
    const Ref<SpriteRenderer> icon = record ? map.hex2TileDic[point]->Icon() : nullptr;
    return record && record->type == MapEventType::NPC && icon->IsActiveAndEnabled() && icon->sprite;
  };
  int looked = 0;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    for (const auto& [point, cell] : map.hex2TileDic) {
      if (map.IsBlocked(point) || !map.GetOutLineNeighbor(point, 1).Any(figureOn)) continue;
      SCOPED_TRACE(fmt::format("{}x{}, the hero on {}", width, height, point.ToString()));
      Game().mapHero->AppearAt(*cell);
      driver.Wait(0.5f);
      EXPECT_TRUE(OnHisCell());
      for (const HexPoint near : map.GetOutLineNeighbor(point, 1)) {
        if (!figureOn(near) || map.hex2TileDic[near]->WorldPos().z < Game().mapHero->Feet().z - 1e-3f) continue;
        const Ref<SpriteRenderer> icon = map.hex2TileDic[near]->Icon();
        const float covered = CoveredByHero(*icon);
        ++looked;
        EXPECT_LT(covered, 0.5f) << fmt::format("he covers {:.0f} % of the {}", covered * 100, icon->sprite->name);
        // The game looks at fewer points of a thin lever than this does: a margin over its fifth.
        if (covered > 0.3f) {
          EXPECT_TRUE(OutlinedOverHim(driver, *icon)) << icon->sprite->name << " shows over him, " << covered;
        }
      }
    }
  }
  EXPECT_GE(looked, 16);
}

// A map opens on the same view whatever the screen before it showed: from the town, or from another map with the
// hero out at its far corner, the gate map's first view stands as near and looks at the same place, at every shape.
TEST_F(MapPlayTest, AMapsFirstViewIsTheSameWhateverCameBefore) {
  constexpr int kGateMap = 3, kFirstMap = 1;
  const auto firstView = [&] {
    Game().map->TpMap(kGateMap);
    WaitForMap(driver);
    driver.Wait(3);
    return std::pair(Game().camera->FramingDistance(), Game().camera->StageCamPos());
  };
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    Game().map->TpMap(MapFlow::kTownMapId);
    WaitForMap(driver);
    driver.Wait(1);
    const auto [fromTown, lookedFromTown] = firstView();
    Game().map->TpMap(kFirstMap);
    WaitForMap(driver);
    const MapConfig& map = *Game().mapConfig;
    TilePtr far;
    float farthest = -1;
    for (const auto& [point, cell] : map.hex2TileDic) {
      const float apart = glm::distance(cell->WorldPos(), Game().mapHero->Feet());
      if (!map.IsBlocked(point) && apart > farthest) std::tie(far, farthest) = std::pair(cell, apart);
    }
    ASSERT_TRUE(far);
    Game().mapHero->AppearAt(*far);
    driver.Wait(1);
    const auto [fromMap, lookedFromMap] = firstView();
    EXPECT_NEAR(fromMap, fromTown, 0.01f);
    EXPECT_LT(glm::distance(lookedFromMap, lookedFromTown), 0.01f) << fmt::format(
        "({:.2f}, {:.2f}, {:.2f}) after the first map, ({:.2f}, {:.2f}, {:.2f}) after the town", lookedFromMap.x,
        lookedFromMap.y, lookedFromMap.z, lookedFromTown.x, lookedFromTown.y, lookedFromTown.z);
  }
}

// Walking up to the first map's pineapple, in front of him and beside a stump behind him, the hero stops where it
// hides no more than his hand and his sword's hilt, at every shape: he does not step up behind it to stand clear of the
// stump, and no silhouette of his sword shows through it.
TEST_F(MapPlayTest, TheHeroStopsBesideThePineappleWithoutSteppingBehindIt) {
  Game().map->TpMap(1);
  WaitForMap(driver);
  const MapConfig& map = *Game().mapConfig;
  for (const auto& [tile, record] : map.tile2MapData) record->LightUp(false);
  TilePtr pineapple;
  for (const auto& [point, tile] : map.hex2TileDic) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (icon && icon->sprite && std::string_view(icon->sprite->name).ends_with("_pineapple")) pineapple = tile;
  }
  ASSERT_TRUE(pineapple);
  const Ref<SpriteRenderer> icon = pineapple->Icon();
  const auto silhouette = [] {
    const Ref<Silhouette> shown = Game().mapHero->map_player_spine()->node->TryGet<Silhouette>();
    return shown && shown->IsEnabled();
  };
  int stops = 0;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    for (const auto& [point, cell] : map.hex2TileDic) {
      if (point.Distance(pineapple->hexPoint) != 2 || map.IsBlocked(point) || Game().mapHero->StopsBeside(point))
        continue;
      Game().mapHero->AppearAt(*cell);
      driver.Wait(0.5f);
      // A held press brings him up beside it, facing it.
      Game().mapHero->Map_ClickMapGrid_AtTile(*pineapple, true);
      driver.Wait(2);
      const HexPoint stop = Game().mapHero->path_playerNowPoint;
      if (stop.Distance(pineapple->hexPoint) != 1 || pineapple->WorldPos().z >= Game().mapHero->Feet().z) continue;
      SCOPED_TRACE(fmt::format("{}x{}, from {} to {}", width, height, point.ToString(), stop.ToString()));
      ++stops;
      const Camera& camera = *Game().roots->stageCam;
      PieceMasks masks;
      const FigureArt art(camera, *Game().mapHero->map_player_spine(), masks);
      const Rect box = FigureOnScreen(camera, *Game().mapHero->map_player_spine());
      int looked = 0, hidden = 0;
      for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 20; ++j) {
          const Vec2 at = box.min + box.size * Vec2((i + 0.5f) / 16, (j + 0.5f) / 20);
          if (!art.At(at)) continue;
          ++looked;
          const std::optional<Vec2> local = camera.ScreenToLocalPoint(*icon->node, at);
          hidden += local && icon->IsHit(*local);
        }
      }
      const float share = static_cast<float>(hidden) / static_cast<float>(std::max(looked, 1));
      EXPECT_LE(share, 0.08f) << fmt::format("the pineapple hides {:.0f} % of him", share * 100);
      EXPECT_FALSE(silhouette()) << fmt::format("his silhouette shows through it, which hides {:.0f} % of him",
                                                share * 100);
    }
  }
  EXPECT_GE(stops, 4) << "stops behind the pineapple";
}

// Once the lever has opened the gate, the hero walks through the gateway: standing in it or in front of it, at every
// shape, he is drawn whole over its posts, and no copy of them is drawn across his face.
TEST_F(MapPlayTest, TheHeroInAndBeforeAnOpenGatewayIsDrawnOverItsPosts) {
  constexpr int kGateMap = 3;
  Game().map->TpMap(kGateMap);
  WaitForMap(driver);
  Game().mapKeys->MapAddKey("gate", true);
  WaitForMap(driver);
  const MapConfig& map = *Game().mapConfig;
  for (const auto& [tile, record] : map.tile2MapData) record->LightUp(false);
  TilePtr gate;
  for (const auto& [point, tile] : map.hex2TileDic) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (icon && icon->sprite && std::string_view(icon->sprite->name).ends_with("_gate_open")) gate = tile;
  }
  ASSERT_TRUE(gate);
  ASSERT_FALSE(map.IsBlocked(gate->hexPoint));
  const Ref<SpriteRenderer> posts = gate->Icon();
  int met = 0;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    List<HexPoint> stands = map.GetOutLineNeighbor(gate->hexPoint, 1);
    stands.Add(gate->hexPoint);
    for (const HexPoint point : stands) {
      // In the gateway, and on the cells before it, nearer the viewer.
      if (map.IsBlocked(point) || map.hex2TileDic[point]->WorldPos().z > gate->WorldPos().z + 1e-3f) continue;
      SCOPED_TRACE(fmt::format("{}x{}, the hero on {}", width, height, point.ToString()));
      Game().mapHero->AppearAt(*map.hex2TileDic[point]);
      driver.Wait(0.5f);
      EXPECT_TRUE(OnHisCell());
      met += MetByHero(*posts) > 0.2f;
      EXPECT_FALSE(OutlineOf(*posts)) << fmt::format("the posts outlined over him, where he covers {:.0f} % of them",
                                                     CoveredByHero(*posts) * 100);
      const std::vector<const Graphic*> order = driver.WorldDrawOrder();
      EXPECT_GT(std::ranges::find(order, Game().mapHero->map_player_spine().Get()),
                std::ranges::find(order, posts.Get()))
          << "he is drawn over the posts";
    }
  }
  EXPECT_GT(met, 4) << "his figure meets the posts";
}

// Killed while the first map's shop is open, the game comes back with the hero beside the stall where he stood: his
// figure stands aside on his cell as it did when he stopped there, and what he still covers of the stall, which no
// place on his cell leaves clear, shows its outline over him, and he is drawn whole over it, at each shape.
TEST(MapRestartTest, AfterARestartTheHeroStandsBesideTheStallAsHeStoodBefore) {
  for (const auto& [width, height] : {std::pair{540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Driver driver({.width = width, .height = height});
    PlayOpeningUntil(driver, OpeningMoment::ShopOnTheMap);
    const auto stall = [] {
      for (const auto& [tile, record] : Game().mapConfig->tile2MapData) {
        if (record->type == MapEventType::商店) return tile;
      }
      return TilePtr();
    };
    ASSERT_TRUE(stall());
    const HexPoint cell = Game().mapHero->path_playerNowPoint;
    const Vec3 aside = Game().mapHero->Feet() - Game().roots->map_player->Position();

    driver.Restart();
    PassTitle(driver);
    driver.WaitUntil("the run", [] {
      return Game().mapConfig->nowMapId != MapFlow::kTownMapId && !Game().roots->stage_fight &&
             Game().roots->map_player->IsActiveInHierarchy();
    });
    driver.Wait(2);
    EXPECT_EQ(Game().mapHero->path_playerNowPoint, cell);
    EXPECT_TRUE(OnHisCell());
    EXPECT_LT(glm::distance(Game().mapHero->Feet() - Game().roots->map_player->Position(), aside), 1e-3f)
        << "he stands where he stood when he stopped beside it";
    const Ref<SpriteRenderer> icon = stall()->Icon();
    const float covered = CoveredByHero(*icon);
    // Drawn over him, whole or half seen, its counter would read as lying across his face.
    EXPECT_TRUE(covered <= 0.25f || OutlinedOverHim(driver, *icon))
        << fmt::format("he covers {:.0f} % of the stall", covered * 100);
  }
}

/// The middle of the figure's picture on the screen.
Vec2 MiddleOf(const MapTileData& record) { return SpriteOnScreen(*record.tile->Icon()).Center(); }

// On the gate map the view stands still under the signpost's message and glides on once it has gone, carrying the
// portal some fifty pixels across a narrow window: a tap on the portal where it is drawn, while the view glides, walks
// the hero there.
TEST_F(MapPlayTest, ATapOnTheFigureDrawnThereActsWhileTheViewGlidesOn) {
  Screen::Get().width = 380;
  Screen::Get().height = 990;
  Game().map->TpMap(3);
  WaitForMap(driver);
  MapConfig& map = *Game().mapConfig;
  // The lever pulled, the bat beaten and the way to the portal seen, as the player had done.
  Game().mapKeys->MapAddKey("gate", true);
  for (const MapTilePtr& record : map.tile2MapData.Values()) {
    if (record->type == MapEventType::战斗) map.ClearMapEvent(record, false);
    record->LightUp(false);
  }
  WaitForMap(driver);
  const MapTilePtr sign = map.tile2MapData.Values().Find(
      [](const MapTilePtr& each) { return each->type == MapEventType::NPC && each->Info() == "3"; });
  const MapTilePtr portal =
      map.tile2MapData.Values().Find([](const MapTilePtr& each) { return each->type == MapEventType::传送; });
  ASSERT_TRUE(sign && portal);
  const HexPoint start = map.hex2TileDic.Keys().Find(
      [&](HexPoint point) { return point.y == 2 && map.GetMapData(point)->type == MapEventType::无; });
  for (const float after : {0.5f, 0.65f, 0.8f, 2.f}) {
    SCOPED_TRACE(fmt::format("{} s after OK", after));
    Game().mapHero->AppearAt(*map.hex2TileDic[start]);
    driver.Wait(2);
    Game().mapHero->Map_ClickMapGrid_AtTile(*sign->tile, false);
    driver.WaitUntil("the message", [] { return Game().popups->TempPopHintFace() != nullptr; });
    driver.Wait(1);
    const Vec2 before = MiddleOf(*portal);
    driver.Tap("TempHint/purple/btn");
    driver.Wait(after);
    const Vec2 spot = MiddleOf(*portal);
    if (after < 1) {
      ASSERT_TRUE(Game().camera->Gliding());
      EXPECT_GT(glm::distance(spot, before), 15) << "the portal carried across";
    }
    ASSERT_EQ(TileTappedAt(spot), portal->hexPoint);
    driver.TapAt(spot, 0.08f);
    EXPECT_TRUE(Game().mapHero->IsWalking()) << "the hero set off";
    EXPECT_EQ(Game().mapHero->path_endPoint, portal->hexPoint);
    Game().mapHero->PrepareForNewMap();
    driver.Wait(1);
  }
}

// The stone shop leaves by itself once its stone is taken, while it still shows its Leave: a tap on Leave as the map
// shows again, where the map lies beyond the bar that takes the middle of its place, sends the hero nowhere. A moment
// later the same tap walks him there.
TEST_F(MapPlayTest, ATapOnTheLeaveOfAShopThatLeftByItselfWalksNobody) {
  Screen::Get().width = 445;
  Screen::Get().height = 990;
  // A wide field, with the shop in front of the hero.
  std::string field = fmt::format("0_0_8_0_2#0_1_8_31_6_{}", kStoneShop);
  for (int x = -8; x <= 8; ++x) {
    for (int y = -12; y <= 12; ++y) {
      if (x != 0 || (y != 0 && y != 1)) field += fmt::format("#{}_{}_8_0_0", x, y);
    }
  }
  StartRunOn(driver, field);
  for (const auto& [tile, record] : Game().mapConfig->tile2MapData) record->LightUp(false);
  MapHero& hero = *Game().mapHero;
  WaitForCamera(driver);
  EnterShop(driver);
  const Ref<Node> exit = driver.WaitFor("Shop_stone/btn_exit");
  const Rect leave = ScreenRectOf(*exit, exit->LocalRect());
  driver.Tap("ItemGroup/item");
  driver.WaitUntil("the shop to go", [] { return !Game().stoneShop->root_shop_stone; });
  driver.WaitUntil("the map", [&] { return !driver.TryFind("sceneSwitch"); });
  std::optional<Vec2> spot;
  for (int i = 0; i < 12 && !spot; ++i) {
    for (int j = 0; j < 12 && !spot; ++j) {
      const Vec2 at = leave.min + leave.size * Vec2((i + 0.5f) / 12, (j + 0.5f) / 12);
      if (!GameMain::IsPointerOverUIObject(at) && TileTappedAt(at)) spot = at;
    }
  }
  ASSERT_TRUE(spot) << "a part of Leave's place over the map";
  const HexPoint standing = hero.path_playerNowPoint;
  driver.TapAt(*spot, 0.08f);
  driver.Wait(0.3f);
  EXPECT_TRUE(hero.path_playerNowPoint == standing && !hero.IsWalking()) << "the hero set off";
  driver.Wait(static_cast<float>(Control::kSeenSeconds));
  driver.TapAt(*spot, 0.08f);
  driver.Wait(0.3f);
  EXPECT_TRUE(hero.IsWalking() || hero.path_playerNowPoint != standing) << "a tap a moment later walked him";
}

// The town after its lessons, in a window of the given shape, its map shown.
void StartInTownAt(Driver& driver, int width, int height) {
  StartInTown(driver, PanelTutorialKeys());
  Screen::Get().width = width;
  Screen::Get().height = height;
  WaitForMap(driver);
}

// A tap on the bard while the view glides, as it does after a message or a walk, walks the hero up to him, and he
// speaks at once: no second tap is needed to hear him.
TEST(TownTapTest, ATapOnACallerAsTheViewGlidesWalksUpAndHearsHim) {
  Driver driver;
  StartInTownAt(driver, 380, 990);
  const MapConfig& map = *Game().mapConfig;
  const MapTilePtr bard = map.tile2MapData.Values().Find(
      [](const MapTilePtr& each) { return each->type == MapEventType::NPC && each->Info() == "2"; });
  ASSERT_TRUE(bard);
  const List<HexPoint> afar = map.hex2TileDic.Keys().Where([&](HexPoint point) {
    return map.GetMapData(point)->type == MapEventType::无 && map.FindPath(point, bard->hexPoint).Count() == 3;
  });
  ASSERT_FALSE(afar.Empty());
  for (const float glide : {0.f, 1.f, -1.f}) {
    SCOPED_TRACE(fmt::format("the view thrown {} aside", glide));
    Game().mapHero->Map_ClickMapGrid_AtTile(*map.hex2TileDic[afar[0]], false);
    driver.Wait(2);
    WaitForMap(driver);
    WaitForCamera(driver);
    Game().camera->SetStageCamPos(Game().camera->StageCamPos() + Vec3(glide, 0, 0));
    driver.Step(20);
    const Vec2 spot = MiddleOf(*bard);
    if (glide != 0) {
      const Vec2 earlier = spot;
      driver.Step(1);
      ASSERT_GT(glm::distance(MiddleOf(*bard), earlier), 1) << "the bard still carried along";
    }
    ASSERT_EQ(TileTappedAt(spot), bard->hexPoint);
    driver.TapAt(spot, 0.08f);
    driver.WaitUntil(
        "the bard's words", [] { return Game().popups->TempPopHintFace() != nullptr; }, 4);
    EXPECT_EQ(Game().mapHero->path_playerNowPoint.Distance(bard->hexPoint), 1) << "he came up beside him";
    if (Game().popups->TempPopHintFace()) driver.Tap("TempHint/purple/btn");
    driver.Wait(1);
  }
}

// The view still glides after the hero as the rune machine's panel opens over the town, and the player sees where it
// went only as the panel goes. A tap at once on a building or a person that the glide carried under the finger, where
// something else or the ground showed as the panel came, was meant for what he saw there: it opens nothing and sends
// the hero nowhere. Once the town has shown a moment, the same tap walks him there.
TEST(TownTapTest, ATapJustAfterAPanelGoesMeansWhatShowedThereAsItCame) {
  Driver driver;
  StartInTownAt(driver, 540, 1080);
  WaitForCamera(driver);
  const MapConfig& map = *Game().mapConfig;
  MapHero& hero = *Game().mapHero;
  Visit(driver, Building::RuneBag, "RuneBagPanel/bottom_rect/guide_1/btn_close");
  driver.Tap("RuneBagPanel/bottom_rect/guide_1/btn_close");
  driver.Wait(2);
  const std::string code = std::to_string(Number(Building::RuneGacha));
  const MapTilePtr machine =
      map.tile2MapData.Values().Find([&](const MapTilePtr& each) { return each->Info() == code; });
  ASSERT_TRUE(machine);
  TapTile(driver, machine->hexPoint);
  // Each figure's picture as the panel comes over the middle of the town.
  const Vec2 middle = 0.5f * Screen::Get().Size();
  driver.WaitUntil("the panel over the town", [&] { return GameMain::IsPointerOverUIObject(middle); });
  const auto figures = [&] {
    List<std::pair<TilePtr, Rect>> shown;
    for (const auto& [tile, record] : map.tile2MapData) {
      const Ref<SpriteRenderer> icon = tile->Icon();
      if (record->lighted && hero.StopsBeside(tile->hexPoint) && icon && icon->IsActiveAndEnabled() && icon->sprite)
        shown.Add({tile, SpriteOnScreen(*icon)});
    }
    return shown;
  };
  const List<std::pair<TilePtr, Rect>> asItCame = figures();
  driver.WaitFor("RuneGochaPanel/btn_close");
  driver.Wait(2);
  driver.Tap("RuneGochaPanel/btn_close");
  driver.WaitUntil("the town", [&] { return !GameMain::IsPointerOverUIObject(middle); });
  const HexPoint standing = hero.path_playerNowPoint;
  // A point of a figure afar that lay beyond its picture as the panel came; best where another figure showed then.
  std::optional<Vec2> spot;
  bool onAnother = false;
  for (const auto& [tile, now] : figures()) {
    if (tile->hexPoint.Distance(standing) < 2) continue;
    const Rect before = asItCame.Find([&](const auto& each) { return each.first == tile; }).second;
    for (int i = 0; i < 24; ++i) {
      for (int j = 0; j < 24; ++j) {
        const Vec2 at = now.min + now.size * Vec2((i + 0.5f) / 24, (j + 0.5f) / 24);
        if (before.Contains(at) || TileTappedAt(at) != tile->hexPoint || GameMain::IsPointerOverUIObject(at)) continue;
        const bool another =
            asItCame.Any([&](const auto& each) { return each.first != tile && each.second.Contains(at); });
        if (!spot || (another && !onAnother)) spot = at, onAnother = another;
      }
    }
  }
  ASSERT_TRUE(spot) << "a figure that the view carried behind the panel";
  const HexPoint aimed = *TileTappedAt(*spot);
  driver.TapAt(*spot);
  driver.Wait(1);
  EXPECT_TRUE(Game().navigation->uiStack.Empty()) << "the tap opened a panel";
  EXPECT_TRUE(hero.path_playerNowPoint == standing && !hero.IsWalking()) << "the hero set off";
  driver.Wait(static_cast<float>(Control::kSeenSeconds));
  driver.TapAt(*spot);
  driver.Wait(0.3f);
  EXPECT_TRUE(hero.IsWalking() && hero.path_endPoint.Distance(aimed) <= 1) << "a tap a moment later walked him there";
}

// The boat on the town's water is decoration: wherever the hero stands in town, at every shape, none of its picture
// lies under the town's round buttons, Feats, Tasks and First Week, that hang from its bar.
TEST(TownViewTest, TheBoatStaysClearOfTheTownsButtons) {
  Driver driver;
  StartInTown(driver, PanelTutorialKeys());
  WaitForMap(driver);
  const MapConfig& map = *Game().mapConfig;
  const Camera& camera = *Game().roots->stageCam;
  const List<Ref<Node>> buttons = Game().roots->mainTownCtn->Find("upBar/btns")->Children();
  const List<Ref<SpriteRenderer>> boat = map.mapObjRoot->AllInTree<SpriteRenderer>(Search::ActiveOnly);
  ASSERT_FALSE(boat.Empty());
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    for (const auto& [point, tile] : map.hex2TileDic) {
      if (map.IsBlocked(point) || map.GetMapData(point)->type != MapEventType::无) continue;
      SCOPED_TRACE(fmt::format("{}x{}, the hero on {}", width, height, point.ToString()));
      Game().mapHero->AppearAt(*tile);
      driver.Wait(0.2f);
      WaitForCamera(driver);
      for (const Ref<Node>& button : buttons) {
        if (!button->IsActiveInHierarchy()) continue;
        const Rect box = ScreenRectOf(*button, button->LocalRect());
        int under = 0;
        for (int i = 0; i < 12; ++i) {
          for (int j = 0; j < 12; ++j) {
            const Vec2 at = box.min + box.size * Vec2((i + 0.5f) / 12, (j + 0.5f) / 12);
            for (const Ref<SpriteRenderer>& picture : boat) {
              const std::optional<Vec2> local = camera.ScreenToLocalPoint(*picture->node, at);
              under += local && picture->IsHit(*local) && picture->tint.a * picture->color.a > 0.02f;
            }
          }
        }
        EXPECT_EQ(under, 0) << "points of the boat under " << button->name;
      }
    }
  }
}

// A rune stone on the road gives a rune as the hero comes beside it: its box tells what the rune does, and the words
// over the hero's bar where it came from, where the rune stood in its slot with nothing said of the stone. With every
// slot taken the rune flew to the bar and was gone unsaid: the words say so, and of a talisman, that its own slots are
// taken, where they told of the runes' row with room in it.
TEST_F(MapPlayTest, ARuneStoneSaysWhatItGave) {
  // Its words, with any rune's name in its place.
  const auto says = [](const std::string& words, const char* key) {
    const List<std::string> around = Split(Tr(key, std::string("\x01")), '\x01');
    return words.size() > around[0].size() + around[1].size() && words.starts_with(around[0]) &&
           words.ends_with(around[1]);
  };
  struct Case {
    const char* name;
    List<int> filled;          ///< The accessory and the talisman whose rows are filled before the stone.
    std::optional<int> drawn;  ///< The only rune the stone can give, where not any of its rarity.
    const char* key;
  };
  const List<Case> cases = {
      {"with room", {}, std::nullopt, "map_stoneRune"},
      // At the test runs' seed the stone gives a rune, as a talisman would be told apart below.
      {"with every slot taken", {12, 305}, std::nullopt, "map_stoneRuneNoRoom"},
      {"a talisman with its slots taken", {305}, 37, "map_stoneTalismanNoRoom"},
  };
  List<int>& stoneRunes = Game().data->rare2RuneDic[RuneRare::高级];
  // The stone's runes come back as they were, whatever a case ends in.
  const std::shared_ptr<const List<int>> allStoneRunes(new List<int>(stoneRunes), [&stoneRunes](const List<int>* all) {
    stoneRunes = *all;
    delete all;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stoneRunes = c.drawn ? List<int>{*c.drawn} : *allStoneRunes;
    StartInCorridor({"0_0", "0_0", "27_3", "0_0"});
    Game().runeDetail->OpenRuneDesc(false);
    for (const int id : c.filled)
      while (Game().run->AddRune(std::make_shared<Rune>(id, RuneType::通用饰品), false)) continue;
    const auto held = [] { return Game().run->nowRuneList.Count() + Game().run->nowRuneList_Tali.Count(); };
    const int before = held();
    const bool gives = c.filled.Empty();
    TapTile(driver, {0, 3});
    driver.WaitUntil(c.key, [&] {
      return Game().roots->uiRoot->Find("PopwindowLayer")->Children().Any([&](const Ref<Node>& toast) {
        return toast->IsActiveSelf() && toast->name.starts_with("hint_popText") &&
               says(toast->Find("bg/text")->Get<Text>()->text, c.key);
      });
    });
    EXPECT_EQ(Row(3).type, MapEventType::无);
    EXPECT_EQ(held(), before + (gives ? 1 : 0));
    EXPECT_EQ(Game().runeDetail->root_runeDesc->IsActiveSelf(), gives);
  }
}

// Where what the hero walks up to in town stands a row nearer, and its roof reaches up over his feet, he steps back on
// his cell clear of it, as far as what stands behind him leaves its face in view; and a side of a narrow phone cuts
// none of the townspeople beside him.
TEST(TownStandTest, TheHeroStandsClearOfWhatHeCameToAndOfTheSides) {
  struct Case {
    int width, height;
    HexPoint from, to;
  };
  for (const auto& [width, height, from, to] : {Case{445, 990, {6, 4}, {6, 3}}, {380, 990, {6, 4}, {6, 3}}}) {
    SCOPED_TRACE(fmt::format("{}x{}, from {} to {}", width, height, from.ToString(), to.ToString()));
    Driver driver;
    StartInTownAt(driver, width, height);
    MapConfig& map = *Game().mapConfig;
    const MapTilePtr target = map.GetMapData(to);
    ASSERT_TRUE(target && Game().mapHero->StopsBeside(to));
    // What it opens is the town's own play: here it only shakes.
    target->spInfo = "";
    Game().mapHero->Map_ClickMapGrid_AtHexPoint(from);
    driver.Wait(3);
    WaitForMap(driver);
    Game().mapHero->Map_ClickMapGrid_AtHexPoint(to);
    driver.Wait(2);
    WaitForMap(driver);
    WaitForCamera(driver);
    ASSERT_EQ(Game().mapHero->path_playerNowPoint, from);
    EXPECT_LE(HeroHiddenShare(target->tile.get()), 0.02f) << "what he came to hides of him";
    EXPECT_TRUE(FiguresUnderHero().Empty()) << Join(FiguresUnderHero(), "; ");
    const Camera& camera = *Game().roots->stageCam;
    for (const HexPoint beside : map.GetOutLineNeighbor(from, 1)) {
      const TilePtr tile = map.hex2TileDic.GetOr(beside);
      const Ref<SpriteRenderer> icon = tile ? tile->Icon() : nullptr;
      if (!icon || !icon->IsActiveAndEnabled() || !icon->sprite || !Game().mapHero->StopsBeside(beside)) continue;
      const Rect bounds = icon->LocalBounds();
      const float left = camera.WorldToScreenPoint(icon->node->TransformPoint({bounds.min, 0})).x;
      const float right = camera.WorldToScreenPoint(icon->node->TransformPoint({bounds.Max(), 0})).x;
      EXPECT_TRUE(std::min(left, right) >= 0 && std::max(left, right) <= width)
          << icon->sprite->name << " from " << left << " to " << right;
    }
  }
}

// An empty talisman slot, which has no note under it as the runes' row has, says what it is for when tapped, on a tall
// window and a wide one, and the tap stays on the bar: the hero and the view stay where they were.
TEST_F(MapPlayTest, ATapOnAnEmptyTalismanSlotSaysWhatItIsFor) {
  for (const Vec2& shape : {Vec2(1280, 720), Vec2(445, 990)}) {
    SCOPED_TRACE(fmt::format("{}x{}", shape.x, shape.y));
    Screen::Get().width = static_cast<int>(shape.x);
    Screen::Get().height = static_cast<int>(shape.y);
    driver.Step();
    StartInCorridor({"0_0", "0_0", "0_0", "0_0"});
    WaitForMap(driver);
    ASSERT_TRUE(Game().run->nowRuneList_Tali.Empty());
    driver.Wait(2);
    const Ref<Node> slot = Game().runeBar->runeItemList_tali[0]->transform;
    const Vec2 at = Game().roots->uiCam->WorldToScreenPoint(slot->TransformPoint({slot->LocalRect().Center(), 0}));
    const Vec3 eye = Game().roots->stageCam->node->Position();
    const HexPoint standing = Game().mapHero->path_playerNowPoint;
    driver.TapAt(at);
    driver.Wait(0.3f);
    EXPECT_NE(driver.Texts().find(Tr("tali_slotsNote")), std::string::npos) << "the empty slot said nothing";
    driver.Wait(1.5f);
    EXPECT_EQ(Game().mapHero->path_playerNowPoint, standing);
    EXPECT_LT(glm::distance(eye, Game().roots->stageCam->node->Position()), 1e-3f) << "the tap moved the view";
  }
}

// A tap on an empty talisman slot while a rune's box is open puts the box away with the rune's light, as a tap beside
// the box does: the rune's next tap opens its box again, where it only put out a light left on over no box.
TEST_F(MapPlayTest, AnEmptyTalismanSlotPutsARunesBoxAwayWithItsLight) {
  StartInCorridor({"0_0"});
  GameMain& game = Game();
  ASSERT_TRUE(
      game.run->AddRune(std::make_shared<Rune>(static_cast<int>(Accessory::PaperFan), RuneType::通用饰品), false));
  game.runeBar->RefreshRuneItem();
  WaitForMap(driver);
  const Ref<Node> box = game.runeDetail->root_runeDesc;
  const Ref<Node> rune = game.runeBar->root_rune->Child(0);
  const Ref<Node> slot = game.runeBar->runeItemList_tali[0]->transform;
  driver.Tap(rune);
  driver.Wait(1);
  ASSERT_TRUE(box->IsActiveInHierarchy());
  driver.TapAt(game.roots->uiCam->WorldToScreenPoint(slot->TransformPoint({slot->LocalRect().Center(), 0})));
  driver.Wait(1);
  EXPECT_NE(driver.Texts().find(Tr("tali_slotsNote")), std::string::npos);
  EXPECT_FALSE(box->IsActiveInHierarchy());
  EXPECT_EQ(game.runeBar->nowShowingRuneIndex, -1) << "the rune stays lit with no box";
  driver.Tap(rune);
  driver.Wait(1);
  EXPECT_TRUE(box->IsActiveInHierarchy()) << "the rune's tap after the slot's opened nothing";
  EXPECT_EQ(game.runeBar->nowShowingRuneIndex, 0);
}

}  // namespace

}  // namespace quennet
