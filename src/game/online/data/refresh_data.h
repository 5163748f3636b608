// How often things have happened today, this week, this month or ever, as the game server counts them.
#pragma once

#include <cstdint>

#include "game/online/data/server_player_data.h"

namespace quennet {

// The values form the top bits of the event key, so renumbering them changes the keys. One above 7
// would reach the sign bit.
enum class RefreshMainTypeEnum : uint8_t { NeverKey, DailyKey, WeekKey, MonthKey };
enum class RefreshSubTypeEnum : uint8_t { StoreEventCard = 2, Common = 3 };
enum class CommonRefreshItemKey { DailyRankReward = 1 };

class RefreshLimitManager {
 public:
  // Packs the period from bit 60, the sub type from bit 44 and the item below. `DailyKey`,
  // `Common` and item 1 give 1<<60 | 3<<44 | 1. A negative item is masked, so it cannot spill into
  // the sub type.
  static int64_t GetRefreshEventKey(RefreshMainTypeEnum mainType, RefreshSubTypeEnum subType, int itemType);

  void AddLimitData(RefreshMainTypeEnum mainType, RefreshSubTypeEnum subType, int itemType, int limitNum);
  /// 0 when none is set.
  int GetLimitNum(RefreshMainTypeEnum mainType, RefreshSubTypeEnum subType, int itemType) const;
  int GetLimitNumByEventKey(int64_t eventKey) const { return allLimitData.GetOr(eventKey); }

 private:
  Dictionary<int64_t, int> allLimitData;
};

class RefreshServerPlayerData : public BaseServerPlayerData {
 public:
  static constexpr auto serverPlayerDataEnum = ServerPlayerDataEnum::Refresh;

  void InitData() override;
  void SetServerData(const Json& serverData) override;
  void CheckServerData(const Json& serverData) override;

  // Capped by the note of an unanswered addition: with the key listed twice and a note of 1, this
  // returns 1.
  int GetDailyEventCount(RefreshSubTypeEnum subType, int itemType) const;
  int GetWeekEventCount(RefreshSubTypeEnum subType, int itemType) const;
  int GetMonthEventCount(RefreshSubTypeEnum subType, int itemType) const;
  int GetNeverEventCount(RefreshSubTypeEnum subType, int itemType) const;

  /// The counts change when the reply comes.
  void AddDailyRefresh(RefreshSubTypeEnum subType, int itemType, SuccessCall successCall, FailCall failCall);
  // Unlike the daily one, these three keep no note and leave the lists alone; their counts move
  // when `TakeBlock` gets a new block.
  void AddWeekRefresh(RefreshSubTypeEnum subType, int itemType, SuccessCall successCall, FailCall failCall);
  void AddMonthRefresh(RefreshSubTypeEnum subType, int itemType, SuccessCall successCall, FailCall failCall);
  void AddNeverRefresh(RefreshSubTypeEnum subType, int itemType, SuccessCall successCall, FailCall failCall);
  void TestPlayerTime(SuccessCall successCall = {}, FailCall failCall = {});

  RefreshLimitManager refreshLimitManager;

 private:
  void TakeBlock(const char* caller, const Json& block);

  /// The keys of the daily additions that await their answers.
  List<int64_t> dailyUnderWay;

  // A key stands here once for each time it was counted, so repeats are the count and must not be
  // removed.
  List<int64_t> dailyEventKeys;
  List<int64_t> weekEventKeys;
  List<int64_t> monthEventKeys;
  List<int64_t> neverEventKeys;
};

}  // namespace quennet
