// The fixture of the battle's tests: a run on the first map, and a stage of their own.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/battle/damage_performance.h"
#include "game/battle/hand.h"
#include "game/battle/locks.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/runes/rune_types.h"
#include "playtest/fighting.h"

namespace quennet {

struct TestStage {
  int64_t hp = 100'000;
  int attack = 1;
  List<int> enemyRunes;
  List<std::string> drops;
};

/// The stage of the battle's tests.
inline constexpr const char* kTestStage = "9_9";

/// A run on the first map, entered from the town as a player enters it, with the same seed each time: the game seeds a
/// map with the time, and the test's clock moves with the frames, so that any change to what the screens before it show
/// would deal other cards.
GameMain& EnterFirstMap(Driver& driver);
/// Makes the stage `kTestStage` of the fight.
void RegisterStage(const TestStage& stage);

class InFight : public testing::Test {
 protected:
  InFight();

  /// Adds cards, written as in a stage's deck ("Rj Bf"), to the run.
  List<int> AddCards(std::string_view letters);
  RunePtr AddAccessory(int id);
  /// Makes the stage `kStage` of the fight.
  void Register(const TestStage& stage = {});
  /// Starts the fight with these cards on top of the pile, and waits for the first turn.
  void Start(const TestStage& stage = {}, const List<int>& topCards = {});
  /// Plays the cards, waits for the next turn, and returns the HP that the enemy lost.
  double Play(const List<int>& cards);
  /// The cards that the views show are just those of the hand.
  void ExpectOnlyTheHandIsShown();

  static constexpr const char* kStage = kTestStage;

  Driver driver;
  GameMain& game;
  RunState& run;
};

}  // namespace quennet
