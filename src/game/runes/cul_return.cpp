/*
 * Parses a rune's argument into an effect, applies that effect to a number or renders it as text,
 * and merges the two buffs of a trigger into one result. The kind in `culType` decides how `val`
 * is used. A share of the enemy's HP reads the run's current `enemyHp` at each use, so the same
 * effect can give different numbers later.
 */
#include "game/runes/cul_return.h"

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/runes/rune.h"

namespace quennet {

CulReturn::CulReturn(const std::string& argument, const Rune& rune) {
  std::string text = argument.starts_with('@') ? rune.GetAtInfo(argument).text : argument;
  if (text.starts_with('x')) {
    *this = Mul(ParseFloat(text.substr(1)));
  } else if (text.ends_with('%')) {
    text.pop_back();
    Log::Info("!!!! {}", text);
    *this = {CulType::addHpRatioDmg, ParseFloat(text) / 100};
  } else {
    *this = Add(ParseFloat(text));
  }
  // Tests the argument, not the text it resolved to: an "@…Mul" whose text is a bare 2 was parsed
  // as an addition above and becomes x2 here.
  if (argument.ends_with("Mul")) culType = CulType::mul;
}

int CulReturn::CulInt(int base) const {
  const auto from = static_cast<float>(base);
  switch (culType) {
    case CulType::add: return RoundToInt(val + from);
    case CulType::mul: return RoundToInt(val * from);
    // A share of 0.3 with `enemyHp` at 200 turns a base of 10 into 70.
    case CulType::addHpRatioDmg: return RoundToInt(from + val * static_cast<float>(Game().run->enemyHp));
    default: return base;
  }
}

double CulReturn::CulFloat(double base) const {
  switch (culType) {
    case CulType::add: return Round(val + base);
    // 0.5 times 1.5 would be 0.75 and comes out as 1. Additions have no such floor.
    case CulType::mul: return std::max(1.0, Round(val * base));
    case CulType::addHpRatioDmg: return Round(base + Game().run->enemyHp * val);
    default: return base;
  }
}

std::string CulReturn::CulStr() const {
  switch (culType) {
    case CulType::add: return (val > 0 ? "+" : "") + ToText(val);
    case CulType::mul: return "x" + ToText(val);
    case CulType::addHpRatioDmg: return Format("+{0}", Game().run->enemyHp * val);
    default: return ToText(val);
  }
}

RuneTriggerResult RuneTriggerResult::Join(const CulReturn& damageBuff, const CulReturn& comboBuff) {
  RuneTriggerResult result{.damage = damageBuff, .combo = comboBuff};
  for (const CulReturn* buff : {&damageBuff, &comboBuff}) {
    if (!buff->showingCardId) continue;
    if (!result.showingCard) result.showingCard.emplace();
    // Cards {4, 7} and {7, 9} join as {4, 7, 9}.
    for (const int card : *buff->showingCardId) result.showingCard->AddUnique(card);
  }
  // The target slot is still at its default, so the swap leaves no effect in `damage`.
  if (damageBuff.culType == CulReturn::CulType::addMoney) std::swap(result.damage, result.addMoney);
  if (damageBuff.culType == CulReturn::CulType::reCul) std::swap(result.damage, result.recul);
  return result;
}

}  // namespace quennet
