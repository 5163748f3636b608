// The game in town, with every panel's introduction behind the player.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/collection/runes/rune_inventory.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/runes/rune_data.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {

class CollectionTest : public testing::Test {
 protected:
  CollectionTest() { StartInTown(driver, PanelTutorialKeys()); }

  static PlayerData& Player() { return *Game().playerData; }
  static RuneInventory& Runes() { return *Game().runeInventory; }

  /// The runes of that rarity that can be levelled and belong to no hero; of the rare class, those that a new
  /// profile lacks.
  static List<int> RunesOf(RuneRare rare) {
    return Game().data->id2RuneDataDic.Keys().Where([rare](int id) {
      return Game().data->id2RuneDataDic[id]->rare == rare && Korund::GetInfo(id).IsValidNormalRune() &&
             (!RunState::isRareClass(rare) || !Korund::GetInfo(id).IsInitOwned()) && RuneInventory::MaxLevel(id) > 1;
    });
  }

  /// The rune has just been chosen by a tap at `use`, where the button now takes it back: a quick second tap there
  /// leaves it chosen, and one after the button's wait removes it.
  void ExpectAQuickSecondTapHeld(Vec2 use, int rune) {
    driver.Wait(0.15f);
    driver.TapAt(use);
    driver.Wait(0.5f);
    EXPECT_TRUE(Runes().IsChosen(rune)) << "a quick second tap removed it";
    driver.Wait(1);
    driver.TapAt(use);
    driver.WaitUntil("the rune to be removed", [&] { return !Runes().IsChosen(rune); });
  }

  Driver driver;
};

}  // namespace quennet
