// The fixture of the shops' tests: a run that starts beside a shop.
#pragma once

#include <gmock/gmock.h>

#include "base/numbers.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/runes/rune.h"
#include "playtest/shop_steps.h"
#include "playtest/start.h"

namespace quennet {

// Starts each test in town, then lets it enter a chosen shop with a set purse, add runes to the
// run and edit the shop's map tile.
class BesideShop : public testing::Test {
 protected:
  BesideShop() { StartInTown(driver); }

  void Visit(const std::string& shopId, int money) {
    // A test that needs its own stock makes these two calls itself and writes the tile's spInfo
    // between them.
    StartBesideShop(driver, shopId, money);
    EnterShop(driver);
  }
  RunePtr Give(Accessory accessory) {
    const RunePtr rune = std::make_shared<Rune>(Number(accessory), RuneType::通用饰品);
    run.AddRune(rune, false);
    return rune;
  }
  MapTileData& ShopTile() const { return *game.mapConfig->GetMapData({0, 1}); }

  // Members initialise in declaration order, so the driver exists before Game() is called and
  // game.run is dereferenced.
  Driver driver;
  GameMain& game = Game();
  RunState& run = *game.run;
};

}  // namespace quennet
