/*
 * Works out the damage and combo of a play from its type's level, its cards and the runes. Both
 * start from the type's row and go through the cards, asking PairRules for each card's bonus with
 * active off. The values are read from the current run on each call, so the same Pairs can give
 * another result later.
 */
#include "game/battle/pairs.h"

#include <algorithm>
#include <array>

#include "base/format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/battle/pair_rules.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/card_data.h"
#include "game/data/card_types.h"
#include "game/data/records.h"

namespace quennet {
namespace {

// The names follow the order of the PairsType values, and at throws for a value beyond them.
const char* MemberName(PairsType type) {
  constexpr std::array kNames = {"单打",     "同属性牌", "不同属性牌", "四重揍",
                                 "幻影重击", "同武器牌", "大四重揍",   "狼牙锤击"};
  return kNames.at(Number(type));
}

}  // namespace

int Pairs::Damage() const {
  const PairData* row = Game().pairRules->GetPairData(pairsType);
  if (IsNull() || !row) return 0;
  double damage = row->RealDamage(Game().run->pairTypeBuildDic[pairsType]->lv);
  for (const int id : cards) {
    const auto card = Game().run->GetCardData(id);
    // Each card is rounded by itself: 12 with a rune bonus of 1.6 counts as 14.
    damage += Round(static_cast<float>(card->dmg + card->ExDmg()) + Game().pairRules->TriCardCulDmg(id, false));
  }
  return TruncateToInt(damage);
}

int Pairs::Combo() const {
  const PairData* row = Game().pairRules->GetPairData(pairsType);
  if (IsNull() || !row) return 0;
  auto combo = static_cast<float>(row->RealCombo(Game().run->pairTypeBuildDic[pairsType]->lv));
  for (const int id : cards) {
    const CardBonus bonus = Game().pairRules->TriCardCulCombo(id, false, false);
    // Works on the running combo, so the order of the cards counts: from 2, a card with +1 and x2
    // gives 6, and a next one with +1 gives 7.
    combo = (combo + bonus.comboAdd) * std::max(bonus.comboMul, 1.f);
  }
  return RoundToInt(combo);
}

int64_t Pairs::AllDamageOri() const {
  const PairData* row = Game().pairRules->GetPairData(pairsType);
  return row ? int64_t{row->Damage()} * row->Combo() * cards.Count() : 0;
}

CardElementType Pairs::Element() const {
  return IsNull() ? CardElementType::红 : Game().run->GetCardData(cards[0])->elementType;
}

CardWeaponType Pairs::Weapon() const {
  return IsNull() ? CardWeaponType::尖尖 : Game().run->GetCardData(cards[0])->weaponType;
}

std::string Pairs::InfoStr() const {
  if (pairsType == PairsType::无) return "";
  const int damage = Damage();
  const int combo = Combo();
  return Format("{0} :({1}) score= {2} x {3} = {4}", MemberName(pairsType), Join(cards, ", "), damage, combo,
                int64_t{damage} * combo);
}

}  // namespace quennet
