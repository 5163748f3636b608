// Shows every screen of the map and of events, on a map and a script of its own.
#include <algorithm>
#include <tuple>
#include <utility>

#include <cmath>
#include <limits>

#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/events/special_events.h"
#include "game/map/hex_grid.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "playtest/map_steps.h"
#include "playtest/opening.h"
#include "playtest/scenario.h"
#include "playtest/shop_steps.h"
#include "playtest/start.h"

namespace quennet {
namespace {

/// Around the start: a chest, a spring, a fight and the pineapple.
constexpr const char* kClearing =
    "2_2_8_0_2#1_2_5_27_3_1_1#3_2_7_35_8_30#2_3_8_71_4_0_1#1_3_5_1_1#1_1_6_0_0#2_1_5_6_1#3_3_8_153_9_@1";

/// Of the view between the run's bars, the share that a run's first map fills with lit land, at the least: on a
/// window wider than it is tall, where the land is a column, the camera comes nearer for it.
constexpr float kLeastLitLand = 0.12f, kLeastLitLandOnWide = 0.18f;
/// How far above the bottom bar the hero's feet stay, as a share of the screen's height.
constexpr float kAboveBottomBar = 0.08f;

/// In pixels, upwards.
Rect OnScreen(const Camera& camera, const Node& node) {
  const Rect local = node.LocalRect();
  const Vec2 low(camera.WorldToScreenPoint(node.TransformPoint({local.min, 0})));
  const Vec2 high(camera.WorldToScreenPoint(node.TransformPoint({local.Max(), 0})));
  return {glm::min(low, high), glm::abs(high - low)};
}

/// The hero's figure without its shadow, in pixels.
Rect HeroOnScreen() { return FigureOnScreen(*Game().roots->stageCam, *Game().mapHero->map_player_spine()); }

/// A run's first map, once the camera has settled: the hero stands between the bars, and lit land, not fog or water,
/// fills much of the view between them.
void ExpectFramed(Driver& driver, std::string_view moment) {
  driver.Wait(3);
  const GameMain& game = Game();
  const Camera& camera = *game.roots->stageCam;
  const Vec2 screen = Screen::Get().Size();
  const Rect top = OnScreen(*game.roots->uiCam, *driver.WaitFor("dungeonCtn/upBar"));
  const Rect bottom = OnScreen(*game.roots->uiCam, *driver.WaitFor("dungeonCtn/charaProfile"));
  const Rect hero = HeroOnScreen();
  Expect(hero.min.y >= bottom.Max().y + kAboveBottomBar * screen.y && hero.Max().y <= top.min.y && hero.min.x >= 0 &&
             hero.Max().x <= screen.x,
         fmt::format("the hero's figure {} well above the bottom bar, under the top one and on the screen: from {:.0f} "
                     "to {:.0f} px up, the bars "
                     "ending at {:.0f} and starting at {:.0f}",
                     moment, hero.min.y, hero.Max().y, bottom.Max().y, top.min.y));

  // Where the ground under points across the view lies on a lit cell.
  const MapConfig& map = *game.mapConfig;
  const float groundY = map.hex2TileDic.Values()[0]->WorldPos().y;
  constexpr int kAcross = 32, kUp = 24;
  int lit = 0, seen = 0;
  for (int i = 0; i < kAcross; ++i) {
    for (int j = 0; j < kUp; ++j) {
      const Vec2 point((i + 0.5f) * screen.x / kAcross,
                       bottom.Max().y + (j + 0.5f) * (top.min.y - bottom.Max().y) / kUp);
      const Ray ray = camera.ScreenPointToRay(point);
      if (ray.direction.y > -1e-4f) continue;
      const Vec3 hit = ray.At((groundY - ray.origin.y) / ray.direction.y);
      ++seen;
      for (const auto& [cell, tile] : map.hex2TileDic) {
        const Vec3 at = tile->WorldPos();
        if (std::abs(hit.x - at.x) < HexGrid::gridGap.x / 2 && std::abs(hit.z - at.z) < HexGrid::gridGap.y / 2) {
          lit += tile->spr->IsEnabled() ? 0 : 1;
          break;
        }
      }
    }
  }
  const float share = seen ? static_cast<float>(lit) / seen : 0;
  const float least = screen.x > screen.y ? kLeastLitLandOnWide : kLeastLitLand;
  Expect(share >= least, fmt::format("lit land {} to fill at least {:.0f} % of the view between the bars, not {:.0f} %",
                                     moment, least * 100, share * 100));
}

void ShotAfter(Driver& driver, float seconds, std::string_view name) {
  driver.Wait(seconds);
  driver.Shot(name);
}

void OpenChest(Driver& driver) {
  TapTile(driver, {1, 2});
  driver.WaitFor("TreasureBox");
  ShotAfter(driver, 1, "treasure");
  driver.Tap("TreasureBox/ctn/scroll/group/item");
  ShotAfter(driver, 0.3f, "item-info");
  driver.Tap("ItemInfo/bgMask");
  driver.Tap("TreasureBox/btn_take");
  driver.Wait(0.5f);
}

/// The mark that a tap goes on to the next line stands on the paper of the line, whatever the window's shape.
void ExpectMarkOnPaper(const Driver& driver) {
  const Ref<Node> paper = driver.TryFind("CommonEventTemplate_1/Content/ContentTip");
  const Ref<Node> mark = driver.TryFind("CommonEventTemplate_1/CloseInterface/more");
  Expect(paper && mark, "the spring's paper and its next-line mark to show");
  ExpectMarkerOn(paper, mark, "the spring's next-line mark");
  Expect(std::abs(mark->localScale.x - paper->localScale.x) < 1e-3f,
         "the spring's next-line mark to keep its paper's scale");
}

void Bathe(Driver& driver) {
  TapTile(driver, {3, 2});
  driver.Wait(1);
  ExpectMarkOnPaper(driver);
  driver.Shot("spring-talk");
  driver.Tap("CloseInterface");
  ShotAfter(driver, 0.5f, "spring");
  driver.Tap("SelectBtn/Btn_0");
  driver.WaitUntil("the spring's closing line",
                   [&] { return static_cast<bool>(driver.TryFind("CommonEventTemplate_1/CloseInterface/more")); });
  ExpectMarkOnPaper(driver);
  // The spring of this map heals 30: from 40 HP the map shows the heal by its number over the hero, as it shows a
  // loss, once the spring's panel has gone.
  RunState& run = *Game().run;
  run.charaHp = 40;
  const std::string number = Tr("spring_title") + " +30";
  const auto shown = [&] {
    const bool panelGone = !driver.TryFind("CommonEventTemplate_1/Content");
    return panelGone && Game().roots->uiRoot->AllInTree<Text>(Search::ActiveOnly).Any([&](const Ref<Text>& text) {
      // A left-to-right mark keeps the sign before the number after words that read from the right.
      return Replace(text->text, "\u200E", "") == number && text->color.a > 0.5f;
    });
  };
  driver.Tap("CloseInterface");
  ShotAfter(driver, 0.5f, "spring-healing");
  driver.WaitUntil("the spring's heal to show its number on the map", shown, 3);
  driver.Shot("spring-healed");
  Expect(run.charaHp == 70, fmt::format("the spring to heal 30 HP, from 40 to 70, not to {}", run.charaHp));
  WaitForMap(driver);
}

void PlayEveryEffect(Driver& driver) {
  const List<std::string> effects = {"@charaEffect=question",
                                     "@charaEffect=angry",
                                     "@charaEffect=amazed",
                                     "@charaEffect=speechless",
                                     "@charaEffect=laugh",
                                     "@charaEffect=dark",
                                     "@charaEffect=showFromDark",
                                     "@addLove=1",
                                     "@spineEffect=showGold",
                                     "@spineEffect=closeEffect",
                                     "@spineEffect=showLight",
                                     "@spineEffect=showLight2",
                                     "@spineEffect=purpleLight",
                                     "@objVfx=attack",
                                     "@objVfx=runAway",
                                     "@objVfx=world=vfx_petals",
                                     "@vfx=vfx_sparkles#Play",
                                     "@vfx=bg=vfx_starfall#Play",
                                     "@dialogBind=sway",
                                     "@camShake=0.3",
                                     "@blackFull=1"};
  List<std::string> rows = {"@bg=forest\n@chara=elder\n@amb=event:/amb/wind", "@name=Shuffles"};
  for (const std::string& effect : effects) rows.Add("Watch closely. I only do this once.\n" + effect);
  OpenScript(900, rows);
  WaitForLine(driver);
  for (int i = 0; i < effects.Count(); ++i) {
    ShotAfter(driver, 0.6f, "effect");
    ReadLine(driver);
  }
  WaitForEventEnd(driver);
}

void BuyInEvent(Driver& driver) {
  OpenScript(901, {"@bg=forest\n@chara=elder", "@name=Old Mossback", "Three coins for @Item.\n@item=1#rune_12",
                   "@btn1=Buy it@next#money#3", "@btn2=Walk on@go#9", "@getItem", "You got @Item.@DescItem"});
  ReadLine(driver);
  ShotAfter(driver, 0.5f, "choice");
  driver.Tap("Event/btn_left");
  WaitForLine(driver);
  ShotAfter(driver, 1, "gift");
  ReadLine(driver);
  WaitForEventEnd(driver);
  Expect(Game().run->TryGetRuneWithId(12) != nullptr, "the rune that was bought");
}

/// Taps a cell and reads the note that it says over the map, with a picture after `seconds`, and closes it.
void ReadTheNoteOf(Driver& driver, HexPoint point, const char* note, float seconds, const std::string& shot) {
  TapTile(driver, point);
  const std::string said = Tr(note);
  driver.WaitUntil(note, [&] {
    const Ref<Node> text = driver.TryFind("TempHint/purple/ctn/tmp");
    return text && text->IsActiveInHierarchy() && text->Get<Text>()->text == said;
  });
  ShotAfter(driver, seconds, shot);
  driver.Tap("TempHint/purple/btn");
  WaitForMap(driver);
}

/// The houses in town, which say that nobody is home and that they stay shut.
void KnockAtTheHouses(Driver& driver) {
  for (const auto& [icon, note] : {std::pair{"house_blue", "npc_11_info"}, std::pair{"house_red", "npc_12_info"}}) {
    const MapTilePtr house = Game().mapConfig->tile2MapData.Values().Find([&](const MapTilePtr& tile) {
      return tile->tile->Icon()->sprite && tile->tile->Icon()->sprite->name.find(icon) != std::string::npos;
    });
    Expect(static_cast<bool>(house), icon);
    // Where the view is near, a house at the town's edge comes into it as he walks towards it.
    const std::string unreached = WalkIntoReach(driver, house->hexPoint);
    Expect(unreached.empty(), fmt::format("the {} within a tap's reach: {}", icon, unreached));
    ReadTheNoteOf(driver, house->hexPoint, note, 0.5f, icon);
  }
}

/// The pineapple beside the start, in a good mood for once: what its giggle means shows, and leaves the hero and the
/// pineapple in sight.
void TouchThePineapple(Driver& driver) {
  std::string& parameters = Game().data->id2SpEventData["1"]->info;
  const std::string usual = std::exchange(parameters, "25#-1#8");
  driver.afterFrame = ExpectNotesClearOfTheFigures;
  TapTile(driver, {3, 3});
  driver.WaitFor("TempHint/purple/ctn/tmp");
  ShotAfter(driver, 0.5f, "pineapple");
  driver.Tap("TempHint/purple/btn");
  parameters = usual;
  WaitForMap(driver);
  driver.afterFrame = nullptr;
}

/// Around the start: a sign, a shut gate above it, a chest behind the hero and an enemy beside the gate.
constexpr const char* kSignAndGate =
    "2_2_8_0_2#3_2_8_45_9_1#2_3_8_41_9_33#3_3_8_71_4_0_1#1_2_5_27_3_1_1#1_3_8_0_0#2_1_8_0_0#3_1_8_0_0";

/// What a sign and a shut gate say stands clear of the hero and of them, on every frame from the tap to the OK, as
/// the view glides after his steps; and so does the name of a card that a talk beside them gives.
void ReadTheSignAndTheGate(Driver& driver) {
  StartRunOn(driver, kSignAndGate);
  driver.afterFrame = ExpectNotesClearOfTheFigures;
  for (const auto& [point, said, shot] :
       {std::tuple(HexPoint{3, 2}, "npc_1_info", "sign"), {HexPoint{2, 3}, "npc_33_info", "gate"}}) {
    ReadTheNoteOf(driver, point, said, 1, shot);
  }
  // A card given in a talk is named on the map after it, in a toast that leaves them in sight as well.
  OpenScript(902, {"", "@item=1#cardTag_1", "@getItem", "Got @Item", "Bye."});
  ReadLine(driver);
  ReadLine(driver);
  WaitForEventEnd(driver);
  const auto toasts = [] {
    return Game().roots->PopoutWindowLayer->Children().Where(
        [](const Ref<Node>& each) { return each->IsActiveSelf() && each->name.starts_with("hint_popText"); });
  };
  driver.WaitUntil("the card named on the map", [&] { return !toasts().Empty(); });
  ShotAfter(driver, 0.5f, "new-card");
  driver.WaitUntil(
      "the card's name to go", [&] { return toasts().Empty(); }, 8);
  driver.afterFrame = nullptr;
}

/// The notes that float up over the map, one for each tap that could not be obeyed.
List<Ref<Node>> Notes() {
  return Game().roots->PopoutWindowLayer->Children().Where(
      [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->name.starts_with("hint_popText"); });
}

/// A shop in sight beyond water, and one beyond an enemy on the only bridge: a tap on it says why the hero stays.
void TapShopsOutOfReach(Driver& driver) {
  for (const auto& [between, said, shot] :
       {std::tuple("41_1", "map_noWay", "no-way"), {"83_4_0_1", "map_noWay_enemy", "no-way-enemy"}}) {
    StartRunOn(driver, fmt::format("0_0_8_0_2#0_1_8_0_0#0_2_8_{}#0_3_8_31_6_{}", between, kRuneShop));
    driver.WaitUntil("the last note to go", [] { return Notes().Empty(); });
    TapTile(driver, {0, 3});
    driver.Wait(0.6f);
    const List<Ref<Node>> notes = Notes();
    Expect(notes.Count() == 1 && notes[0]->Get<Text>("bg/text")->text == Tr(said),
           fmt::format("a tap on the shop out of reach to say {}", said));
    driver.Shot(shot);
  }
  driver.WaitUntil("the note to go", [] { return Notes().Empty(); });
}

/// A chest that holds a curio the player has already found says, under its rewards, that it counts for nothing more;
/// this one, of the Dusk Road, says first that the stage list counts it.
void FindCurioAgain(Driver& driver) {
  PlayerData& player = *Game().playerData;
  player.SetItemNum("2_1", std::max(1, player.GetItemNum("2_1")));
  StartRunOn(driver, "0_0_8_0_2#0_1_8_27_3_1_1_1_a");
  TapTile(driver, {0, 1});
  driver.WaitUntil("the take button", [&] { return driver.CanTap("TreasureBox/btn_take"); });
  const std::string said = driver.WaitFor("TreasureBox/hintPlate/hint")->Get<Text>()->text;
  Expect(said.ends_with("\n" + Tr("treasure_curioAgain")),
         "the chest to say that a second curio counts for nothing more");
  Expect(said.find(Game().data->id2MapDataDic["1_1_1"]->Title()) < said.find('\n'),
         "the chest to say that the stage list counts it");
  ShotAfter(driver, 0.5f, "treasure-curio-again");
  driver.Tap("TreasureBox/btn_take");
  driver.Wait(0.5f);
}

/// Back in town, a second run sets off from the stage board, as a player's does after the opening.
void SetOffAgain(Driver& driver) {
  Game().map->TpMap(MapFlow::kTownMapId);
  driver.WaitUntil("the town", [] { return Game().map->InTown(); });
  WaitForMap(driver);
  Game().navigation->OpenStageSelect(true);
  driver.Tap(driver.WaitFor("mapItems/group")->Child(0));
  // The first look at the team comes with its lesson.
  driver.Wait(1);
  PassTutorial(driver);
  driver.Tap(driver.WaitFor("activateBtn"));
  driver.WaitUntil("the first stage", [] { return !Game().map->InTown() && IsMapReady(); });
  ExpectFramed(driver, "on the first map of a second run");
  driver.Shot("second-run");
}

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver);
  ShotAfter(driver, 1, "town");
  KnockAtTheHouses(driver);
  Game().map->TpMap(1);
  ShotAfter(driver, 2, "first-map");
  ExpectFramed(driver, "on the first map");
  SetOffAgain(driver);
  TapShopsOutOfReach(driver);
  FindCurioAgain(driver);

  ReadTheSignAndTheGate(driver);
  StartRunOn(driver, kClearing);
  OpenChest(driver);
  Bathe(driver);
  BuyInEvent(driver);
  TouchThePineapple(driver);
  PlayEveryEffect(driver);
  TapTile(driver, {2, 3});
  driver.WaitUntil("the fight", [] { return static_cast<bool>(Game().roots->stage_fight); });
  ShotAfter(driver, 6, "fight");
  return "a house, a sign, a gate, a chest, a spring, two events, the pineapple and a fight";
}

const Scenario kMap("map", "Shows the map, its rewards, the hot spring and every effect of events", &Play);

}  // namespace
}  // namespace quennet
