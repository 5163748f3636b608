/*
 * Finds the pairs that a set of cards can form, picks the one that a play scores, and adds up what
 * the runes give a card. GetAllPairs lists the subsets up to the play limit, largest first, and
 * AddPairsOf tests each against the pair types; GetMaxPairs depends on that order. The TriCardCul
 * methods collect a CardBonus by asking the runes in turn, and Pairs calls back into them for its
 * damage and combo.
 */
#include "game/battle/pair_rules.h"

#include <algorithm>

#include "base/log.h"
#include "game/battle/locks.h"
#include "game/battle/pairs.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/card_data.h"
#include "game/data/card_types.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/runes/card_rune.h"
#include "game/runes/cul_return.h"
#include "game/runes/rune.h"

namespace quennet {
namespace {

using Cards = List<std::shared_ptr<CardData>>;

constexpr int kQuadrupleSize = 4;

/// Depth first, so that [a, b, c] gives a, ab, abc, ac, b, bc, c.
void AddSubsets(const List<int>& cards, int start, int maxCount, List<int>& current, List<List<int>>& subsets) {
  // The cap bounds both the depth and the size of a subset: eight cards with a cap of five give 8
  // + 28 + 56 + 70 + 56 = 218 subsets.
  if (current.Count() >= maxCount) return;
  for (int i = start; i < cards.Count(); ++i) {
    current.Add(cards[i]);
    subsets.Add(current);
    AddSubsets(cards, i + 1, maxCount, current, subsets);
    // Takes back this level's card, so that the next pass starts from the same prefix.
    current.RemoveLast();
  }
}

/// Whether each two of the cards can pair and match. A single card passes any test.
template <class Test>
bool AllMatch(const Cards& cards, Test match) {
  for (int i = 0; i < cards.Count(); ++i) {
    for (int j = i + 1; j < cards.Count(); ++j) {
      if (!cards[i]->Pairable() || !cards[j]->Pairable() || !match(*cards[i], *cards[j])) return false;
    }
  }
  return true;
}

// The cards' own tests are not symmetric.
bool ShareElement(const CardData& a, const CardData& b) { return a.IsSameElement(b) || b.IsSameElement(a); }
bool ShareWeapon(const CardData& a, const CardData& b) { return a.IsSameWeapon(b) || b.IsSameWeapon(a); }
bool DifferInWeapon(const CardData& a, const CardData& b) { return a.weaponType != b.weaponType; }

/// Nothing but rounds and spikes, and at least one of each.
bool IsMace(const Cards& cards) {
  bool round = false;
  bool spike = false;
  for (const auto& card : cards) {
    // One card that counts as 方方 or 三角 rules out the whole set, even if it also counts as one of
    // the wanted two.
    if (!card->Pairable() || card->IsSameWeapon(CardWeaponType::方方) || card->IsSameWeapon(CardWeaponType::三角))
      return false;
    // A card that counts as both fills the round place, so the spike has to come from another
    // card.
    if (card->IsSameWeapon(CardWeaponType::圆圆)) {
      round = true;
    } else if (card->IsSameWeapon(CardWeaponType::尖尖)) {
      spike = true;
    }
  }
  return round && spike;
}

// The part above 1, so a factor of 1 or less, such as 0, changes nothing.
float Excess(float factor) { return std::max(factor - 1, 0.f); }

/// Multipliers add up: two of 1.5 make 2.
void Accumulate(const RuneTriggerResult& result, int cardDamage, CardBonus& bonus) {
  using enum CulReturn::CulType;
  if (result.combo.culType == mul) bonus.comboMul += Excess(result.combo.val);
  if (result.combo.culType == add) bonus.comboAdd += result.combo.val;
  // The factor works on the card's damage plus what earlier runes added, so the order of the runes
  // counts: a card of 10 with 5 added and a factor of 2 gains 15 more, which makes dmgAdd 20 and
  // the card 30.
  if (result.damage.culType == mul)
    bonus.dmgAdd += (bonus.dmgAdd + static_cast<float>(cardDamage)) * Excess(result.damage.val);
  if (result.damage.culType == add) bonus.dmgAdd += result.damage.val;
}

}  // namespace

const PairData* PairRules::GetPairData(PairsType type) const {
  return game.data->gamedata_pairScoreDic.Find([type](const auto& row) { return row->pairsType == type; }).get();
}

int PairRules::CardBaseDmg(CardWeaponType weapon) const {
  switch (weapon) {
    case CardWeaponType::方方: return game.data->gamedata_cardBaseDmg_cube;
    case CardWeaponType::三角: return game.data->gamedata_cardBaseDmg_spin;
    case CardWeaponType::圆圆: return game.data->gamedata_cardBaseDmg_round;
    default: return game.data->gamedata_cardBaseDmg_spike;
  }
}

// A type with a row must also have a build in the run, since its entry is dereferenced here. A
// type without a row gives 0 before the build is looked up.
int PairRules::BaseDamage(PairsType type) const {
  const PairData* row = GetPairData(type);
  if (!row) return 0;
  const PairsBuild& build = *game.run->pairTypeBuildDic[type];
  return row->RealDamage(build.lv) + build.ex_dmg;
}

float PairRules::BaseCombo(PairsType type) const {
  const PairData* row = GetPairData(type);
  if (!row) return 0;
  const PairsBuild& build = *game.run->pairTypeBuildDic[type];
  return build.ex_combo + static_cast<float>(row->RealCombo(build.lv));
}

List<Pairs> PairRules::GetAllPairs(const List<int>& cards, int minCount) const {
  List<List<int>> subsets;
  List<int> current;
  AddSubsets(cards, 0, game.run->PreUseCardMax(), current, subsets);
  // GetMaxPairs takes the first pair as one of the largest, so this order must stay.
  subsets.Sort([](const List<int>& a, const List<int>& b) { return a.Count() > b.Count(); });

  List<Pairs> pairs;
  for (const List<int>& subset : subsets) {
    if (subset.Count() >= minCount) AddPairsOf(subset, pairs);
  }
  return pairs;
}

// One subset can give several pairs: cards that share both element and weapon are offered as 同属性牌,
// 幻影重击 and 同武器牌.
void PairRules::AddPairsOf(const List<int>& ids, List<Pairs>& pairs) const {
  Cards cards;
  for (const int id : ids) cards.Add(game.run->GetCardData(id));
  const bool element = AllMatch(cards, ShareElement);
  const bool weapon = AllMatch(cards, ShareWeapon);
  const bool quadruple = cards.Count() == kQuadrupleSize && AllMatch(cards, DifferInWeapon);

  // Locked types are dropped here, and so do not reach the comparison in GetMaxPairs.
  const auto offer = [&](PairsType type, bool formed) {
    if (formed && !game.locks->lockPairTypeList.Contains(type)) pairs.Add({ids, type});
  };
  offer(PairsType::同属性牌, element);
  offer(PairsType::幻影重击, element && weapon);
  offer(PairsType::同武器牌, weapon);
  offer(PairsType::狼牙锤击, game.run->UnlockExPair(ExPairType::狼牙锤击) && IsMace(cards));
  offer(PairsType::四重揍, quadruple);
  offer(PairsType::大四重揍, quadruple && element);
}

Pairs PairRules::GetMaxPairs(const List<int>& cards) const {
  if (cards.Empty()) return Pairs::None();

  Pairs best;
  std::string candidates;
  // On a tie the pair met first stays, since a later one needs a strictly higher base score.
  for (const Pairs& pair : GetAllPairs(cards, 2)) {
    // The largest come first, so a later pair can only win on its base score.
    if (best.IsNull() || (pair.cards.Count() == best.cards.Count() && pair.AllDamageOri() > best.AllDamageOri()))
      best = pair;
    candidates += pair.InfoStr() + "\n";
  }
  // Without a pair of two or more, the first pairable card in the given order is played alone, and
  // the lock list is not asked. Without a pairable card the result stays empty.
  if (best.IsNull()) {
    const int single = cards.FindIndex([this](int id) { return game.run->GetCardData(id)->Pairable(); });
    if (single >= 0) best = {{cards[single]}, PairsType::单打};
  }
  Log::Info("最终使出：{}\n{}", best.InfoStr(), candidates);
  return best;
}

// Returns the damage alone; combo that the runes give here is dropped. The runes of
// nowRuneList_Tali come first, so the multipliers of later runes also work on what they added.
float PairRules::TriCardCulDmg(int cardId, bool isRecul) const {
  const int damage = game.run->GetCardData(cardId)->dmg;
  CardBonus bonus;
  for (RunePtr rune : game.run->nowRuneList_Tali)
    Accumulate(rune->RuneTriggerCard(cardId, false, isRecul), damage, bonus);
  AskRunes(cardId, false, isRecul, bonus);
  return bonus.dmgAdd;
}

// Starts from the card's own rune and leaves nowRuneList_Tali out. The card rune's multiplier
// counts from 1 upwards: 1.5 starts comboMul at 1.5, and 0.8 starts it at 1.
CardBonus PairRules::TriCardCulCombo(int cardId, bool active, bool isRecul) const {
  const auto cardRune = game.run->GetCardData(cardId)->CardRune_main();
  CardBonus bonus{.comboAdd = static_cast<float>(cardRune->ExCombo()), .comboMul = 1 + Excess(cardRune->ExCombo_mul())};
  AskRunes(cardId, active, isRecul, bonus);
  return bonus;
}

CardBonus PairRules::TriCardCul(int cardId, bool isRecul) const { return TriCardCulCombo(cardId, true, isRecul); }

// Adds to the bonus that it is given, so the caller's starting values count. The runes of
// nowRuneList go before those of the rune tree, whose damage multipliers then include what the
// first list added.
void PairRules::AskRunes(int cardId, bool active, bool isRecul, CardBonus& bonus) const {
  const int damage = game.run->GetCardData(cardId)->dmg;
  for (RunePtr rune : game.run->nowRuneList) Accumulate(rune->RuneTriggerCard(cardId, active, isRecul), damage, bonus);
  for (RunePtr rune : game.run->nowRuneList_runeTree)
    Accumulate(rune->RuneTriggerCard_Tree(cardId, active, isRecul), damage, bonus);
}

}  // namespace quennet
