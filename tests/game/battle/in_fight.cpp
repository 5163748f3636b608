/*
 * Carries the shared setup for fight tests: it brings a game to the first map, registers a stage
 * built from the test's values, and plays cards on it. The constructor enters the map, cards and
 * accessories are then added to the run, and Start opens the fight and waits for the player's
 * turn. Play and the check of the shown cards rely on that turn having come.
 */
#include "game/battle/in_fight.h"

#include "base/json.h"
#include "base/text.h"
#include "game/battle/card_views.h"
#include "game/battle/fight.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_flow.h"
#include "game/runes/rune.h"
#include "playtest/start.h"

namespace quennet {

GameMain& EnterFirstMap(Driver& driver) {
  constexpr int kSeed = 1000;
  StartInTown(driver);
  Game().map->TpMap(1);
  driver.Wait(2);
  // A fixed seed keeps draws that derive from it the same from run to run.
  Game().run->oriSeed = kSeed;
  return Game();
}

void RegisterStage(const TestStage& stage) {
  const Json row = {{"stage", kTestStage},
                    {"bgId", ""},
                    {"enemyId", 1},
                    {"hp", stage.hp},
                    {"atk", stage.attack},
                    {"skill", stage.enemyRunes.Items()},
                    {"deck", ""},
                    {"openCut", ""},
                    {"dropList", stage.drops.Items()},
                    {"dropList_simulate", Json::array()}};
  Game().data->id2FightStageDataDic.Set(kTestStage, std::make_shared<FightStageData>(row));
}

// Entering the map needs a working driver, and run is taken from game, so the members must be
// initialised in the order driver, game, run.
InFight::InFight() : game(EnterFirstMap(driver)), run(*game.run) { run.charaSkillList.Clear(); }

List<int> InFight::AddCards(std::string_view letters) {
  List<int> ids;
  for (const std::string& word : Words(letters)) {
    // Each word needs two characters, element first and weapon second; at() throws on a shorter
    // one.
    const auto [element, weapon] = CardWeaponAndElement::FromChar(word.at(0), word.at(1));
    ids.Add(run.AddNewCard(element, weapon, false)->id);
  }
  return ids;
}

RunePtr InFight::AddAccessory(int id) {
  const auto rune = std::make_shared<Rune>(id, RuneType::通用饰品);
  run.AddRune(rune, false);
  return rune;
}

void InFight::Register(const TestStage& stage) { RegisterStage(stage); }

void InFight::Start(const TestStage& stage, const List<int>& topCards) {
  Register(stage);
  game.fight->StartFight(kStage);
  // Runs backwards, so topCards[0] is handed over last: two cards go in as index 1, then 0.
  for (int i = topCards.Count() - 1; i >= 0; --i) game.hand->AddPreDraw(topCards[i]);
  WaitForTurn(driver);
}

double InFight::Play(const List<int>& cards) {
  const double before = run.enemyHp;
  PlayCards(driver, cards);
  WaitForTurn(driver);
  // The difference covers everything up to the next turn, not the strike alone: 50 before and 38
  // after gives 12.
  return before - run.enemyHp;
}

void InFight::ExpectOnlyTheHandIsShown() {
  std::vector<int> shown;
  for (const auto& view : game.cardViews->cardItemList) {
    if (!view->transform->IsActiveSelf()) continue;
    shown.push_back(view->id);
    EXPECT_FLOAT_EQ(view->transform->localScale.x, 1) << "card " << view->id;
  }
  // Order doesn't matter, but a card shown twice or missing from view fails.
  EXPECT_THAT(shown, testing::UnorderedElementsAreArray(run.card_inHand.Items()));
}

}  // namespace quennet
