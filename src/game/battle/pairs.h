// The cards that a play scores together, and what a run has made of each pair type.
#pragma once

#include "base/list.h"
#include "game/battle/battle_types.h"

namespace quennet {

struct Pairs {
  static Pairs None() { return {}; }

  bool IsNull() const { return cards.Empty(); }
  /// Worth a glow in the hand and a trail when played.
  bool IsRare() const {
    return pairsType == PairsType::四重揍 || pairsType == PairsType::大四重揍 ||
           (pairsType == PairsType::幻影重击 && cards.Count() >= 5);
  }
  /// With the type's level, the cards and the runes that hook into each card.
  int Damage() const;
  int Combo() const;
  int64_t AllDamage() const { return int64_t{Damage()} * Combo(); }
  /// The type's base score times the number of cards, by which pairs of one size are ranked.
  int64_t AllDamageOri() const;
  /// The first card's own; 0 for an empty pair.
  CardElementType Element() const;
  CardWeaponType Weapon() const;
  std::string InfoStr() const;

  List<int> cards;
  PairsType pairsType = PairsType::无;
};

struct PairsBuild {
  void AddUsed(int plays) {
    used_total += plays;
    used_level += plays;
  }
  void LvUp() { ++lv; }

  int lv = 0;
  /// Plays in the run, and in this fight.
  int used_total = 0;
  int used_level = 0;
  int ex_dmg = 0;
  float ex_combo = 0;
};

}  // namespace quennet
