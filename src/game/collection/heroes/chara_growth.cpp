/*
 * Turns experience into levels and back, from a per-level cost read out of the rune catalogue, and
 * picks the flasks that pay for a wanted amount. It keeps no state: callers pass in the level, the
 * experience and the counts owned.
 */
#include "game/collection/heroes/chara_growth.h"

#include <algorithm>

#include "base/numbers.h"
#include "framework/native/korund.h"
#include "game/core/tuning.h"

namespace quennet {
namespace {

/// The entry of the rune catalogue that holds the heroes' experience curve.
constexpr int kExpCurveId = 209;

// Indexes both kExpItems and ExpItemCounts, so the order must match that table.
enum Size { kSmall, kMiddle, kLarge };

}  // namespace

int GetCharaLvUpExp(int lv) {
  return FloorToInt(Korund::EvalStat(kExpCurveId, lv, Korund::RuneStatType::charaLvlupExp));
}

int GetExpAll(int lv) {
  int sum = 0;
  for (int level = 1; level < lv; ++level) sum += GetCharaLvUpExp(level);
  return sum;
}

CharaProgress ProgressWith(int lv, int exp) {
  while (lv < CharaLvMax && exp >= GetCharaLvUpExp(lv)) exp -= GetCharaLvUpExp(lv++);
  if (lv < CharaLvMax) return {lv, exp, GetCharaLvUpExp(lv)};
  // The last step's cost stands as both numbers, so Rate() gives 1; experience left over is
  // dropped.
  const int last = GetCharaLvUpExp(CharaLvMax - 1);
  return {CharaLvMax, last, last};
}

int ExpOf(const ExpItemCounts& counts) {
  int exp = 0;
  for (const Size size : {kSmall, kMiddle, kLarge}) exp += counts[size] * kExpItems[size].exp;
  return exp;
}

ExpItemCounts SetItemNumWithDeltaExp(int deltaExp, const ExpItemCounts& owned) {
  ExpItemCounts counts{};
  if (deltaExp <= 0) return counts;
  const auto rest = [&] { return deltaExp - ExpOf(counts); };
  for (const Size size : {kLarge, kMiddle}) {
    if (rest() > kExpItems[size].exp) counts[size] = std::min(rest() / kExpItems[size].exp, owned[size]);
  }
  counts[kSmall] = std::min(CeilToInt(rest() / static_cast<double>(kExpItems[kSmall].exp)), owned[kSmall]);
  // When small ones run out, one larger item covers the gap: 17 wanted with one small and two
  // middle owned gives 10 + 5, then a second middle makes 25.
  for (const Size size : {kMiddle, kLarge}) {
    if (rest() > 0 && counts[size] < owned[size]) {
      ++counts[size];
      break;
    }
  }
  return counts;
}

std::string ShardItemId(int charaId) { return "3_" + std::to_string(charaId); }

}  // namespace quennet
