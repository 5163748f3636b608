// Gathers what the game reports about play, and has it sent every ten seconds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/json_fwd.h"
#include "framework/singleton.h"
#include "game/online/global_stage.h"

namespace quennet {

class BaseStatisticsData;

enum class StatisticsDataEnum { CommonRecord, MenuRecord, TimeRecord, UserTag, Special };

struct CommonStatisticsEventKeyEnum {
  static constexpr const char* NormalGameModeEnd_GetGold = "NoMGetGold";
  static constexpr const char* NormalGameModeEnd_UseGold = "NoMUseGold";
  static constexpr const char* NormalGameModeEnd_Progress = "NoMProgress";
  static constexpr const char* BuyRune = "BuyRune";
  /// Followed by the rune's id.
  static constexpr const char* LevelUpRune = "LUR_";
  static constexpr const char* StoneIntensify = "StoneIntensify";
};

class StatisticsCollector : public ComponentSingleton<StatisticsCollector> {
 public:
  static constexpr float UploadInterval = 10;

  StatisticsCollector();
  ~StatisticsCollector() override;

  /// Also makes that the current stage. Before `InitData` nothing is recorded, here or below.
  static void RecordEnterMenu(VT_GlobalStage stage, int64_t sub = 0);
  static void RecordExitMenu(VT_GlobalStage stage, int64_t sub = 0);
  static VT_GlobalStage CurrentStage() { return Instance()->_vt_globalStage; }
  /// Events of the common record: one that stands alone, and one that the server adds up.
  static void PushNormalRecord(const std::string& eventName, int64_t eventData);
  static void PushAddRecord(const std::string& eventName, int64_t eventData);

  void InitData();
  void SetDataWithServer(const Json& data);
  /// Null before `InitData`, or when the model of that kind is no `T`.
  template <class T>
  std::shared_ptr<T> GetStatisticsData(StatisticsDataEnum kind = T::statisticsDataEnum) const {
    return std::dynamic_pointer_cast<T>(allStatisticsDataDict.GetOr(kind));
  }
  /// For the models, after each change.
  void SaveBuildingData(StatisticsDataEnum kind, const Json& modelBuildingJson);

  VT_GlobalStage _vt_globalStage = VT_GlobalStage::_beforeAwake;
  /// The stage in bits 48 to 55, above the low 48 bits of its sub value.
  int64_t _vt_stagePayload = 0;

 private:
  void OnUpdate() override;

  Dictionary<StatisticsDataEnum, std::shared_ptr<BaseStatisticsData>> allStatisticsDataDict;
  /// The models that changed since the last send, by name.
  std::unique_ptr<Json> localBuildingJson;
  float curTime = 0;
};

}  // namespace quennet
