// Which pairs cards form, and what each card adds to a score.
#pragma once

#include "game/battle/pairs.h"
#include "game/core/topic.h"

namespace quennet {

/// What the runes make of one card: the combo becomes (combo + comboAdd) * comboMul.
struct CardBonus {
  float dmgAdd = 0;
  float comboAdd = 0;
  float comboMul = 1;
};

class PairRules : public Topic {
 public:
  using Topic::Topic;

  /// Null when the type has no row.
  const PairData* GetPairData(PairsType type) const;
  int CardBaseDmg(CardWeaponType weapon) const;
  /// What a pair type starts a play with, at its level in this run.
  int BaseDamage(PairsType type) const;
  float BaseCombo(PairsType type) const;

  /// Every pair of at least `minCount` cards that one play could hold, the largest first.
  List<Pairs> GetAllPairs(const List<int>& cards, int minCount) const;
  /// The pair that a play of these cards scores.
  Pairs GetMaxPairs(const List<int>& cards) const;

  float TriCardCulDmg(int cardId, bool isRecul) const;
  CardBonus TriCardCulCombo(int cardId, bool active, bool isRecul) const;
  /// For the card's turn in a play: the runes may act and draw random numbers.
  CardBonus TriCardCul(int cardId, bool isRecul) const;

 private:
  void AddPairsOf(const List<int>& cards, List<Pairs>& pairs) const;
  void AskRunes(int cardId, bool active, bool isRecul, CardBonus& bonus) const;
};

}  // namespace quennet
