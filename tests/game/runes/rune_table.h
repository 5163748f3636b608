// A run that stands still, on which a test lays out cards and runes by hand.
#pragma once

#include <gtest/gtest.h>

#include "base/text.h"
#include "game/battle/hand.h"
#include "game/battle/pair_rules.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/data/card_data.h"
#include "game/runes/rune.h"
#include "game/runes/rune_dispatch.h"
#include "playtest/driver.h"

namespace quennet {

class RuneTable : public testing::Test {
 protected:
  RuneTable() {
    game.playerData = std::make_unique<PlayerData>();
    Reset();
  }

  /// The starting deck, 100 HP, three changes, and an enemy of 1000 HP.
  void Reset() {
    run.nowCharaId = 1;
    run.ResetTotal(true);
    game.hand->nowShowingPair = Pairs::None();
    run.charaHp = run.CharaHpMax();
    run.changeCardNum = run.ChangeCardNumMax();
    run.enemyHp = run.enemyHpMax = 1000;
  }

  /// Cards as a stage's deck spells them: colours R Y G B M P, and spike j, cube f, triangle s, round y.
  List<int> Cards(std::string_view letters) {
    List<int> ids;
    for (const std::string& word : Words(letters)) {
      const auto [element, weapon] = CardWeaponAndElement::FromChar(word[0], word[1]);
      ids.Add(run.AddNewCard(element, weapon, false)->id);
      run.card_deck.Remove(ids.Last());
    }
    return ids;
  }

  /// Lays out a play as it stands when its cards have left the hand.
  void Lay(std::string_view played, std::string_view hand = "") {
    run.card_played = Cards(played);
    run.card_inHand = Cards(hand);
    game.hand->nowShowingPair = game.pairRules->GetMaxPairs(run.card_played);
  }

  RunePtr Give(Accessory accessory) {
    const auto rune = std::make_shared<Rune>(static_cast<int>(accessory), RuneType::通用饰品);
    run.AddRune(rune, false);
    return rune;
  }

  RunePtr Give(Skill skill) {
    run.charaSkillList.Add(std::make_shared<Rune>(static_cast<int>(skill), RuneType::角色技能));
    run.charaSkillList.Last()->TriRuneEvent(RuneEvent::获得时);
    return run.charaSkillList.Last();
  }

  void Raise(RuneEvent event, const RuneEventArgs& args = {}) { game.runes->TriRuneEvent(event, args); }

  /// Such as "+30 damage x2 combo", "3 cards again" or "".
  static std::string Told(const RuneTriggerResult& result) {
    List<std::string> words;
    if (result.damage.IsValid()) words.Add(result.damage.CulStr() + " damage");
    if (result.combo.IsValid()) words.Add(result.combo.CulStr() + " combo");
    if (result.recul.IsValid()) {
      const std::optional<List<int>>& cards = result.recul.showingCardId;
      words.Add(std::to_string(cards ? cards->Count() : 0) + " again");
    }
    return Join(words, " ");
  }

  Driver driver;
  GameMain& game = Game();
  RunState& run = *game.run;
};

}  // namespace quennet
