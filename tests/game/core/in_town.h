// The fixture of the core's tests: the game, entered by a player who has finished the tutorial.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/game_main.h"
#include "playtest/start.h"

namespace quennet {

class InTown : public testing::Test {
 protected:
  InTown() { StartInTown(driver); }

  void Relaunch() {
    driver.Restart();
    PassTitle(driver);
  }

  Driver driver;
};

}  // namespace quennet
