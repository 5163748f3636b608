// What a run earned, spent and bought, for the statistics service.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class RunStatistics : public Topic {
 public:
  using Topic::Topic;

  void InitDungeonStatisticsData();
  /// Negative for a payment.
  void AddDungeonStatisticsGold(int gold);
  void AddBuyRune(int runeId, int count);
  /// Posts the totals so far, and keeps them.
  void PostDungeonStatisticsData();

  int statisticsGetGold = 0;
  int statisticsUseGold = 0;
  /// Copies bought, by rune id.
  Dictionary<int, int> buyRuneDict;
};

}  // namespace quennet
