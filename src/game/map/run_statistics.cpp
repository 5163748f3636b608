/*
 * Tallies a run's gold and rune purchases in memory, then posts them as separate records, leaving
 * out gold totals of zero. Posting clears nothing, so InitDungeonStatisticsData has to run before
 * the next run is counted.
 */
#include "game/map/run_statistics.h"

#include "base/numbers.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/online/statistics/statistics_collector.h"

namespace quennet {
namespace {

/// The key in the upper half of a record's value, the count in the lower.
int64_t Pack(int key, int count) { return (int64_t{key} << 32) + count; }

}  // namespace

void RunStatistics::InitDungeonStatisticsData() {
  statisticsGetGold = 0;
  statisticsUseGold = 0;
  buyRuneDict.Clear();
}

void RunStatistics::AddDungeonStatisticsGold(int gold) {
  if (gold > 0) {
    statisticsGetGold += gold;
  } else {
    // Subtracting a negative amount keeps this total positive: a payment of -30 adds 30.
    statisticsUseGold -= gold;
  }
}

void RunStatistics::AddBuyRune(int runeId, int count) { buyRuneDict.GetOrAdd(runeId) += count; }

void RunStatistics::PostDungeonStatisticsData() {
  using Key = CommonStatisticsEventKeyEnum;
  constexpr auto post = StatisticsCollector::PushNormalRecord;
  if (statisticsUseGold != 0) post(Key::NormalGameModeEnd_UseGold, statisticsUseGold);
  if (statisticsGetGold != 0) post(Key::NormalGameModeEnd_GetGold, statisticsGetGold);
  // Rune 3 bought twice goes out as 3 * 2^32 + 2, so one number carries both id and count.
  for (const auto& [runeId, count] : buyRuneDict) post(Key::BuyRune, Pack(runeId, count));
  for (const auto& [total, count] : game.run->totalValDic) {
    if (count != 0) post(Key::StoneIntensify, Pack(Number(total), count));
  }
}

}  // namespace quennet
