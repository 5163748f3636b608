// Seeded random input on every screen. Nothing that a hand can do may raise an error or leave the player stuck.
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/services/random.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "playtest/map_steps.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

constexpr float kSecondsPerSeed = 600;
/// A player who has seen the same controls and texts for this long, whatever was tapped, is stuck.
constexpr float kLongestStandstill = 150;

class Monkey {
 public:
  explicit Monkey(const DriverOptions& options) : driver(options), random(options.seed) {}

  /// Returns the number of taps.
  int Play() {
    Begin();
    while (driver.secondsPlayed < kSecondsPerSeed) {
      Act();
      if (Application::Get().IsQuitting()) driver.Restart();
      WatchForStandstill();
    }
    return driver.taps;
  }

 private:
  /// Most of the game lies behind the opening and behind a run's start, where chance alone would seldom get.
  void Begin() {
    const int start = driver.options.seed % 4;
    if (start == 0) return;
    List<std::string> keys = Words("0_2 0_6 0_8 0_9 5_0 RankListUnlock");
    if (start != 1) keys.AddRange(PanelTutorialKeys());
    StartInTown(driver, keys);
    if (start == 3) Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  }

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
    const Ref<Node> pointer = roll == 9 ? driver.TryFind("TutorialHint/spine") : nullptr;
    if (pointer) return Game().roots->uiCam->WorldToScreenPoint(pointer->Position());
    if (roll < 3 && Game().HasStart && !Game().roots->stage_fight) {
      const MapConfig& map = *Game().mapConfig;
      const List<MapTilePtr> tiles = map.tile2MapData.Values().Where(
          [](const MapTilePtr& tile) { return tile->lighted && tile->iconId != 0 && CanTapTile(tile->hexPoint); });
      if (!tiles.Empty()) return Game().roots->stageCam->WorldToScreenPoint(map.GetPointPos(Pick(tiles)->hexPoint));
    }
    const List<Ref<Node>> controls = roll < 8 ? driver.Controls() : List<Ref<Node>>();
    if (controls.Empty()) return Anywhere();
    const Ref<Node> control = Pick(controls);
    Log::Info("monkey: {}", control->FullPath());
    return *driver.ReachablePoint(control);
  }

  void Act() {
    const int roll = random.Range(0, 100);
    const Vec2 target = Target();
    if (roll < 70) {
      driver.TapAt(target);
    } else if (roll < 82) {
      driver.TapAt(target);
      driver.TapAt(roll % 2 ? target : Target());
    } else if (roll < 88) {
      driver.TapAt(target, random.Range(0.2f, 1.5f));
    } else if (roll < 96) {
      driver.Drag(target, Target());
    } else {
      ChangeSurroundings(roll % 4);
    }
    const float pause = random.Value();
    driver.Wait(pause * pause * pause);
  }

  void ChangeSurroundings(int kind) {
    if (kind == 0) {
      Screen& screen = Screen::Get();
      screen.height = random.Range(400, 1600);
      screen.width =
          RoundToInt(screen.height * double{random.Range(WindowOptions().minAspect, WindowOptions().maxAspect)});
    } else if (kind == 1) {
      Application::Get().SetFocused(false);
      driver.Wait(random.Range(0.1f, 3.f));
      Application::Get().SetFocused(true);
    } else if (kind == 2 && Game().HasStart) {
      Game().timeSpeed = Pick<float>({1, 1.5f, 2});
      Game().OnTimeChange();
    } else {
      driver.Type("monkey");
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

  Driver driver;
  RandomGenerator random;
  std::string lastSeen;
  double lastChange = 0;
  double nextLook = 0;
};

std::string Play(const ScenarioOptions& options) {
  constexpr int kSeedsPerRun = 4;
  const int seeds = options.arguments.Contains("once") ? 1 : kSeedsPerRun * options.runs;
  int taps = 0;
  for (DriverOptions each = options.driver; each.seed < options.driver.seed + seeds; ++each.seed) {
    fmt::print(stderr, "monkey: seed {}\n", each.seed);
    taps += Monkey(each).Play();
  }
  return fmt::format("{} taps over {} seeds of ten minutes", taps, seeds);
}

const Scenario kMonkey("monkey", "random taps, holds, drags and resizes: four seeds a run, or one with \"once\"", &Play,
                       Scenario::Runs::Count);

}  // namespace
}  // namespace quennet
