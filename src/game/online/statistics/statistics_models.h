// The five kinds of statistics. Each hands the collector its JSON whenever it changes.
#pragma once

#include <cstdint>
#include <string>

#include "game/online/statistics/statistics_collector.h"

namespace quennet {

// Holds the statistics models, which the collector keeps through this common base and finds again
// by kind. Server data and the reset after a send arrive through the two virtual methods, which do
// nothing unless a model overrides them. Between sends the models differ in what they keep: events
// and menu visits are cleared, user tags stay, and the time and location models hold no data of
// their own.
class BaseStatisticsData {
 public:
  virtual ~BaseStatisticsData() = default;

  virtual void SetServerData(const Json&) {}
  /// After a send.
  virtual void ClearData() {}
};

/// One event, stamped with the game's clock.
struct CommonStatisticsRecordData {
  CommonStatisticsRecordData(std::string eventName, int64_t eventData);

  std::string eventName;
  int64_t eventData;
  int64_t eventTime;
};

class CommonRecordData : public BaseStatisticsData {
 public:
  // The default key of GetStatisticsData for this type; it has to match the kind under which the
  // collector's InitData stores the model, or the lookup gives null.
  static constexpr auto statisticsDataEnum = StatisticsDataEnum::CommonRecord;

  void PushNormalRecord(const CommonStatisticsRecordData& record);
  void PushAddRecord(const CommonStatisticsRecordData& record);
  void PushCoverRecord(const CommonStatisticsRecordData& record);
  void ClearData() override;

 private:
  void Rebuild() const;

  List<CommonStatisticsRecordData> normalRecordList;
  List<CommonStatisticsRecordData> addRecordList;
  List<CommonStatisticsRecordData> coverRecordList;
};

/// The screens that the player entered and left.
class MenuRecordData : public BaseStatisticsData {
 public:
  static constexpr auto statisticsDataEnum = StatisticsDataEnum::MenuRecord;
  // Bits 60 and 61 lie above the stage and its sub value, so a flag can be ORed in without
  // touching them: entering stage 2 with sub 5 gives 2^60 + 2 * 2^48 + 5.
  static constexpr int64_t enterMenuStartKey = int64_t{1} << 60;
  static constexpr int64_t exitMenuStartKey = int64_t{1} << 61;

  void EnterMenu(int64_t value) { Record(value | enterMenuStartKey); }
  void ExitMenu(int64_t value) { Record(value | exitMenuStartKey); }
  void ClearData() override { menuRecordDict.Clear(); }

 private:
  void Record(int64_t value);

  /// By Unix millisecond.
  Dictionary<int64_t, int64_t> menuRecordDict;
};

class TimeRecordData : public BaseStatisticsData {
 public:
  static constexpr auto statisticsDataEnum = StatisticsDataEnum::TimeRecord;

  void SetUploadTimeData(const Dictionary<int64_t, float>& secondsByDay);
};

class UserTagRecordData : public BaseStatisticsData {
 public:
  static constexpr auto statisticsDataEnum = StatisticsDataEnum::UserTag;

  void SetServerData(const Json& data) override;
  void AddNewUserTag(const std::string& tag);

  List<std::string> allUserTagList;
};

/// The player's place in the network.
class SpecialRecordData : public BaseStatisticsData {
 public:
  static constexpr auto statisticsDataEnum = StatisticsDataEnum::Special;

  static void GetIpInfo();
  static void SetIpInfo(const Json& ipInfo);
};

}  // namespace quennet
