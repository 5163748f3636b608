// Where the player is, for the statistics and for error reports.
#pragma once

#include <cstdint>

namespace quennet {

enum class VT_GlobalStage : uint8_t {
  _beforeAwake,
  _afterAwake,
  mainTown,
  dungeon,
  combat,
  combatSummary,
  runeShop,
  weaponShop,
  eventCg,
  potionShop,
  charaGacha,
  runeGacha,
  runeBag,
  charaSelect,
  charaData,
  stoneShop,
  cutScene,
};

}  // namespace quennet
