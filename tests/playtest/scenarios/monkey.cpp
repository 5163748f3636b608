// Seeded random input on every screen. Nothing that a hand can do may raise an error or leave the player stuck.
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/services/random.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/editor/map_edit.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "playtest/editor_steps.h"
#include "playtest/fighting.h"
#include "playtest/map_steps.h"
#include "playtest/scenario.h"
#include "playtest/shop_steps.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

/// Ten minutes of play a seed; "minutes=N" plays N.
constexpr float kSecondsPerSeed = 600;
constexpr std::string_view kMinutes = "minutes=";
/// A player who has seen the same controls and texts for this long, whatever was tapped, is stuck.
constexpr float kLongestStandstill = 150;
constexpr int kFairMoney = 60;
constexpr int kMostSteps = 20;
constexpr int kWalkFrames = 600;

/// Where a seed begins: the seed modulo their number chooses. The fair is a map with every kind of shop.
enum class Start { Title, Town, TownWithPanels, Map, Fair, Editor };
constexpr int kStarts = 6;

Start StartOf(int seed) { return static_cast<Start>(seed % kStarts); }

class Monkey {
 public:
  Monkey(const DriverOptions& options, float seconds)
      : start(StartOf(options.seed)),
        seconds(seconds),
        driver(start == Start::Editor ? ForEditor(options) : options),
        random(options.seed) {}

  /// Returns the number of taps.
  int Play() {
    Begin();
    while (driver.secondsPlayed < seconds) {
      Act();
      WeakenEnemy();
      if (Application::Get().IsQuitting()) driver.Restart();
      WatchForStandstill();
    }
    return driver.taps;
  }

 private:
  /// Most of the game lies behind the opening, behind a run's start or in the editor, where chance alone would seldom
  /// get.
  void Begin() {
    if (start == Start::Title || start == Start::Editor) return;
    List<std::string> keys = Words("0_2 0_6 0_8 0_9 5_0 RankListUnlock");
    if (start != Start::Town) keys.AddRange(PanelTutorialKeys());
    StartInTown(driver, keys);
    if (start == Start::Map) Game().map->TpMap(1, MapIsland::章节, false, "1_1");
    if (start == Start::Fair) {
      Game().map->TpMap(1, MapIsland::章节, false, "1_2");
      driver.Wait(2);
      Game().run->AddMoney(kFairMoney);
      WalkIntoShop();
    }
  }

  /// Walks by taps into one of the fair's shops, winning the fights on the way, unless something else stops the hero.
  void WalkIntoShop() {
    const MapConfig& map = *Game().mapConfig;
    const List<MapTilePtr> shops =
        map.tile2MapData.Values().Where([](const MapTilePtr& tile) { return tile->type == MapEventType::商店; });
    if (shops.Empty()) return;
    const HexPoint shop = shops[driver.options.seed / kStarts % shops.Count()]->hexPoint;
    for (int step = 0; step < kMostSteps && !InShop(); ++step) {
      if (InFight()) {
        WinWeakenedFight(driver);
        continue;
      }
      // The lit tile in reach that is nearest to the shop.
      const HexPoint hero = Game().mapHero->path_playerNowPoint;
      List<MapTilePtr> reach = map.tile2MapData.Values().Where([&](const MapTilePtr& tile) {
        return tile->lighted && tile->type != MapEventType::障碍 && !map.FindPath(hero, tile->hexPoint).Empty();
      });
      reach.Sort([&](const MapTilePtr& a, const MapTilePtr& b) {
        return a->hexPoint.Distance(shop) < b->hexPoint.Distance(shop);
      });
      if (!IsMapReady() || reach.Empty() || reach[0]->hexPoint == hero) return;
      const List<HexPoint> inSight = map.FindPath(hero, reach[0]->hexPoint).Where(CanTapTile);
      if (inSight.Empty()) return;
      TapTile(driver, inSight.Last());
      driver.Wait(0.5f);
      // Until the hero has arrived, or whatever the tile holds has opened.
      for (int frame = 0; frame < kWalkFrames && !IsMapReady() && !InFight() && !InShop(); ++frame) driver.Step();
    }
  }

  static bool InFight() { return Game().roots->battleCtn->IsActiveInHierarchy(); }

  /// The fairground's shops lie behind fights, which chance alone would seldom win.
  void WeakenEnemy() {
    if (start != Start::Fair || !Game().roots->stage_fight) return;
    RunState& run = *Game().run;
    run.enemyHp = std::min(run.enemyHp, 1.0);
  }

  bool InEditor() const { return start == Start::Editor; }

  template <class T>
  T Pick(const List<T>& choices) {
    return choices[random.Range(0, choices.Count())];
  }

  Vec2 Anywhere() {
    const float x = random.Value();
    const float y = random.Value();
    return Vec2(x, y) * Screen::Get().Size();
  }

  /// A control, what a tutorial points at, a tile where something happens, or any point.
  Vec2 Target() {
    const int roll = random.Range(0, 10);
    const Ref<Node> pointer = roll == 9 && !InEditor() ? driver.TryFind("TutorialHint/spine") : nullptr;
    if (pointer) return Game().roots->uiCam->WorldToScreenPoint(pointer->Position());
    if (roll < 3) {
      if (const std::optional<Vec2> tile = InEditor() ? EditorCell() : EventTile()) return *tile;
    }
    const List<Ref<Node>> controls = roll < 8 ? driver.Controls() : List<Ref<Node>>();
    if (controls.Empty()) return Anywhere();
    const Ref<Node> control = Pick(controls);
    Log::Info("monkey: {}", control->FullPath());
    const std::optional<Vec2> point = driver.ReachablePoint(control);
    return point ? *point : Anywhere();
  }

  std::optional<Vec2> EventTile() {
    if (!Game().HasStart || Game().roots->stage_fight) return std::nullopt;
    const MapConfig& map = *Game().mapConfig;
    const List<MapTilePtr> tiles = map.tile2MapData.Values().Where(
        [](const MapTilePtr& tile) { return tile->lighted && tile->iconId != 0 && CanTapTile(tile->hexPoint); });
    if (tiles.Empty()) return std::nullopt;
    return Game().roots->stageCam->WorldToScreenPoint(map.GetPointPos(Pick(tiles)->hexPoint));
  }

  std::optional<Vec2> EditorCell() {
    const MapEdit& editor = Editor();
    if (!editor.mapConfig || editor.mapConfig->tile2MapData.Empty()) return std::nullopt;
    const HexPoint cell = Pick(editor.mapConfig->tile2MapData.Values())->hexPoint;
    return editor.stage_cam->WorldToScreenPoint(editor.mapConfig->GetPointPos(cell));
  }

  void Act() {
    const int roll = random.Range(0, 100);
    const Vec2 target = Target();
    if (roll < 70) {
      driver.TapAt(target);
    } else if (roll < 82) {
      // The second tap comes while what the first began is still under way.
      driver.TapAt(target);
      driver.TapAt(roll % 2 ? target : Target());
    } else if (roll < 88) {
      driver.TapAt(target, random.Range(0.2f, 1.5f));
    } else if (roll < 96) {
      driver.Drag(target, Target());
    } else {
      ChangeSurroundings(roll % 4, target);
    }
    const float pause = random.Value();
    driver.Wait(pause * pause * pause);
  }

  void ChangeSurroundings(int kind, Vec2 target) {
    if (kind == 0) {
      Screen& screen = Screen::Get();
      const auto [narrowest, widest] = InEditor() ? std::pair(MapEdit::kMinAspect, MapEdit::kMaxAspect)
                                                  : std::pair(WindowOptions().minAspect, WindowOptions().maxAspect);
      screen.height = random.Range(400, 1600);
      screen.width = RoundToInt(screen.height * double{random.Range(narrowest, widest)});
    } else if (kind == 1) {
      Application::Get().SetFocused(false);
      driver.Wait(random.Range(0.1f, 3.f));
      Application::Get().SetFocused(true);
    } else if (kind == 2 && InEditor()) {
      UseEditorHands(target);
    } else if (kind == 2 && Game().HasStart) {
      Game().timeSpeed = Pick<float>({1, 1.5f, 2});
      Game().OnTimeChange();
    } else {
      driver.Type("monkey");
    }
  }

  /// What the editor does besides taps: keys held over a click, the other buttons and the wheel.
  void UseEditorHands(Vec2 target) {
    const int roll = random.Range(0, 4);
    if (roll == 0) {
      const List<List<Key>> chords = {
          {Key::Alt}, {Key::Control}, {Key::Control, Key::Space}, {Key::Control, Key('a')}, {Key::Shift}};
      ClickWith(driver, target, Pick(chords));
    } else if (roll == 1) {
      const Vec2 to = Target();
      for (const auto& [type, at] :
           {std::pair(InputEvent::Type::PointerDown, target), std::pair(InputEvent::Type::PointerMove, to),
            std::pair(InputEvent::Type::PointerUp, to)}) {
        Input::Get().Post({.type = type, .position = at, .button = PointerButton::Middle});
        driver.Step();
      }
    } else if (roll == 2) {
      RightClick(driver, target);
    } else {
      Input::Get().Post({.type = InputEvent::Type::Wheel, .position = target, .wheel = random.Range(-3.f, 3.f)});
      driver.Step();
    }
  }

  void WatchForStandstill() {
    if (driver.secondsPlayed < nextLook) return;
    nextLook = driver.secondsPlayed + 3;
    const std::string seen = fmt::format("{} {}", driver.Controls().Count(), driver.Texts());
    if (std::exchange(lastSeen, seen) != seen) lastChange = driver.secondsPlayed;
    if (driver.secondsPlayed - lastChange > kLongestStandstill)
      driver.WaitUntil(
          "a way on", [] { return false; }, 0);
  }

  const Start start;
  const float seconds;
  Driver driver;
  RandomGenerator random;
  std::string lastSeen;
  double lastChange = 0;
  double nextLook = 0;
};

std::string Play(const ScenarioOptions& options) {
  const int seeds = options.arguments.Contains("once") ? 1 : kStarts * options.runs;
  float seconds = kSecondsPerSeed;
  for (const std::string& argument : options.arguments) {
    if (argument.starts_with(kMinutes)) seconds = 60.f * ParseInt(argument.substr(kMinutes.size()));
  }
  // A shorter seed must still be able to find a player stuck.
  if (seconds <= kLongestStandstill) Fail("a seed of {:.0f} seconds is too short to find a standstill", seconds);
  int taps = 0;
  for (DriverOptions each = options.driver; each.seed < options.driver.seed + seeds; ++each.seed) {
    fmt::print(stderr, "monkey: seed {}\n", each.seed);
    taps += Monkey(each, seconds).Play();
  }
  return fmt::format("{} taps over {} seeds of {:.0f} minutes", taps, seeds, seconds / 60);
}

const Scenario kMonkey("monkey",
                       "Random taps, holds, drags, resizes, focus and speed changes from the title, the town, two maps "
                       "and the editor: six seeds a run, one from each, or one with \"once\"; ten minutes a seed, or "
                       "N with \"minutes=N\"",
                       &Play, Scenario::Runs::Count);

}  // namespace
}  // namespace quennet
