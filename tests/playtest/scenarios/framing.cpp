// Tells how much of the view is water where a player first sees each map: the opening's, each stage's and the
// town's, once the camera has come to rest; on a window taller than it is wide, land fills most of each map.
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "playtest/map_steps.h"
#include "playtest/scenario.h"
#include "playtest/start.h"

namespace quennet {
namespace {

void Settle(Driver& driver) {
  driver.Wait(2);
  WaitForMap(driver);
  WaitForCamera(driver);
}

/// The most of the view between the bars that water may fill on a window taller than it is wide; more on the opening's
/// bridge of single cells across the water. A wider window sees the land as a column, with water at its sides.
constexpr float kMostWater = 0.4f, kMostWaterOnTheBridge = 0.75f;
constexpr int kBridgeMap = 2;

std::string Measure(Driver& driver, const std::string& name, float most = kMostWater) {
  Settle(driver);
  driver.Shot(name);
  const float water = WaterShare();
  const Vec2 screen = Screen::Get().Size();
  if (screen.x < screen.y)
    Expect(water <= most, fmt::format("land to fill the view on {}, not water {:.0f} % of it", name, water * 100));
  return fmt::format("{} {:.0f} %\n", name, water * 100);
}

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver, {"Chapter0Over"});
  // The town shows whole, for its buildings are tapped from anywhere in it: its water is told, not bounded.
  std::string told = Measure(driver, "town", 1);
  for (const int map : {1, 2, 3}) {
    Game().map->TpMap(map);
    told += Measure(driver, fmt::format("opening-{}", map), map == kBridgeMap ? kMostWaterOnTheBridge : kMostWater);
  }
  for (const auto& [chapter, names] : Game().mapConfig->library.Chapter2WholeMapList()) {
    for (const std::string& stage : names) {
      const List<std::string> fields = Split(stage, '_');
      Game().map->TpMap(ParseInt(fields[2]), MapIsland::章节, false, fields[0] + "_" + fields[1]);
      told += Measure(driver, "stage-" + stage);
    }
  }
  return told;
}

const Scenario kFraming("framing",
                        "Tells the share of the view that is water at the opening's maps, each stage and the "
                        "town, once the camera rests",
                        &Play, Scenario::Runs::Once);

}  // namespace
}  // namespace quennet
