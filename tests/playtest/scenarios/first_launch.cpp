// A new player's first minutes: from an empty data folder to the town, by taps alone.
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/map/map_flow.h"
#include "playtest/map_steps.h"
#include "playtest/opening.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

std::string FirstLaunch(const ScenarioOptions& options) {
  Driver driver(options.driver);
  PlayOpening(driver);
  const std::string report = fmt::format("reached the town in {:.0f} s and {} taps", driver.secondsPlayed, driver.taps);
  driver.Shot("town");

  driver.Restart();
  PassTitle(driver);
  WaitForMap(driver);
  Expect(Game().map->InTown() && Game().playerData->CharaOpen(), "the next launch to start in town");
  driver.Shot("next-launch");
  Visit(driver, Building::Stages, "StageSelect");
  return report;
}

const Scenario kFirstLaunch("first-launch", "Plays the opening, from an empty data folder to the town", &FirstLaunch);

}  // namespace
}  // namespace quennet
