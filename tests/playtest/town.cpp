#include "playtest/town.h"

#include "base/numbers.h"
#include "engine/text/text.h"
#include "game/core/game_main.h"
#include "game/map/map_config.h"
#include "game/map/map_hero.h"
#include "playtest/map_steps.h"

namespace quennet {

List<std::string> PanelTutorialKeys() {
  return {"Tutorial_MainCut_0_2",
          "Tutorial_MainCut_0_3",
          "Tutorial_MainCut_0_4",
          "Tutorial_MainCut_0_6",
          "Tutorial_MainCut_0_7",
          "MainCut_Charintf",
          "0_2",
          "0_6",
          "0_8",
          "0_9"};
}

List<std::string> TravelledKeys() {
  List<std::string> keys = PanelTutorialKeys();
  keys.AddRange({"stage_1_1_1_finish"});
  return keys;
}

void Visit(Driver& driver, Building building, std::string_view panel) {
  const MapConfig& map = *Game().mapConfig;
  const std::string code = std::to_string(Number(building));
  const MapTilePtr tile = map.tile2MapData.Values().Find([&](const MapTilePtr& each) { return each->Info() == code; });
  Expect(tile != nullptr, "the building " + code + " in town");

  WaitForMap(driver);
  if (!CanTapTile(tile->hexPoint)) {
    const List<HexPoint> way = map.FindPath(Game().mapHero->path_playerNowPoint, tile->hexPoint);
    TapTile(driver, way.Where(CanTapTile).Last());
    WaitForMap(driver);
    driver.Wait(1);
  }
  TapTile(driver, tile->hexPoint);
  driver.WaitFor(panel);
}

std::string TextAt(Driver& driver, std::string_view path) { return driver.WaitFor(path)->Get<Text>()->PlainText(); }

}  // namespace quennet
