/*
 * Merges the latest JSON of each statistics model into one object, hands it to
 * StatisticsServerManager for storage on each change, and uploads on a timer. The static Record
 * and Push calls find their model through GetStatisticsData, and the model calls back
 * SaveBuildingData with its whole JSON. InitData must run first, since it creates the models.
 * OnUpdate starts a send and then empties the models for the next period.
 */
#include "game/online/statistics/statistics_collector.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/services/time.h"
#include "game/online/statistics/statistics_models.h"
#include "game/online/statistics/statistics_server_manager.h"

namespace quennet {
namespace {

const char* NameOf(StatisticsDataEnum kind) {
  // In the order of StatisticsDataEnum; at() throws for a value beyond it. The names are keys both
  // in the upload and in the login reply.
  return std::array{"CommonRecord", "MenuRecord", "TimeRecord", "UserTag", "Special"}.at(Number(kind));
}

int64_t PackStage(VT_GlobalStage stage, int64_t sub) {
  constexpr int kSubBits = 48;
  // Widened before the shift, as 48 places do not fit a 32-bit int. The mask keeps a negative sub
  // value out of the stage bits: stage 2 with sub 5 gives 2 * 2^48 + 5, and sub -1 fills just the
  // low 48 bits.
  return int64_t{Number(stage)} << kSubBits | (sub & ((int64_t{1} << kSubBits) - 1));
}

}  // namespace

StatisticsCollector::StatisticsCollector() : localBuildingJson(std::make_unique<Json>(Json::object())) {}
// Defined here because the header only declares Json, and unique_ptr needs the complete type to
// delete it.
StatisticsCollector::~StatisticsCollector() = default;

void StatisticsCollector::RecordEnterMenu(VT_GlobalStage stage, int64_t sub) {
  const Ref<StatisticsCollector> collector = Instance();
  // Set before the model is looked up, so the current stage is kept even when nothing can be
  // recorded yet.
  collector->_vt_globalStage = stage;
  collector->_vt_stagePayload = PackStage(stage, sub);
  if (const auto menus = collector->GetStatisticsData<MenuRecordData>()) menus->EnterMenu(PackStage(stage, sub));
}

void StatisticsCollector::RecordExitMenu(VT_GlobalStage stage, int64_t sub) {
  if (const auto menus = Instance()->GetStatisticsData<MenuRecordData>()) menus->ExitMenu(PackStage(stage, sub));
}

void StatisticsCollector::PushNormalRecord(const std::string& eventName, int64_t eventData) {
  if (const auto events = Instance()->GetStatisticsData<CommonRecordData>()) {
    events->PushNormalRecord({eventName, eventData});
  }
}

void StatisticsCollector::PushAddRecord(const std::string& eventName, int64_t eventData) {
  if (const auto events = Instance()->GetStatisticsData<CommonRecordData>()) {
    events->PushAddRecord({eventName, eventData});
  }
}

void StatisticsCollector::InitData() {
  allStatisticsDataDict = {
      {StatisticsDataEnum::CommonRecord, std::make_shared<CommonRecordData>()},
      {StatisticsDataEnum::MenuRecord, std::make_shared<MenuRecordData>()},
      {StatisticsDataEnum::TimeRecord, std::make_shared<TimeRecordData>()},
      {StatisticsDataEnum::UserTag, std::make_shared<UserTagRecordData>()},
      {StatisticsDataEnum::Special, std::make_shared<SpecialRecordData>()},
  };
  curTime = 0;
  *localBuildingJson = Json::object();
}

void StatisticsCollector::SetDataWithServer(const Json& data) {
  Log::Info("StatisticsCollector::SetDataFromServer serverData:{}", JsonText(data));
  for (const auto& [kind, model] : allStatisticsDataDict) {
    if (data.contains(NameOf(kind))) model->SetServerData(data);
  }
}

void StatisticsCollector::SaveBuildingData(StatisticsDataEnum kind, const Json& modelBuildingJson) {
  (*localBuildingJson)[NameOf(kind)] = modelBuildingJson;
  try {
    StatisticsServerManager::Instance()->SaveBuildingData(*localBuildingJson);
  } catch (const std::exception& error) {
    Log::Warning("StatisticsCollector::SaveAllRecordData error:{} localBuildingJson:{}", error.what(),
                 JsonText(*localBuildingJson));
  }
}

void StatisticsCollector::OnUpdate() {
  const Ref<StatisticsServerManager> client = StatisticsServerManager::Instance();
  if (!client->preLoginOk) return;
  curTime += Time::Get().unscaledDeltaTime;
  // At 9.9 s a frame of 0.3 s gives 10.2 and sends; the reset drops the extra 0.2. Time before the
  // pre-login is not counted.
  if (curTime <= UploadInterval) return;

  curTime = 0;
  client->SendBuildingData(
      [](const Json& reply) { Log::Info("StatisticsCollector::SendBuildingData Success res:{}", JsonText(reply)); },
      {});
  *localBuildingJson = Json::object();
  // Kinds without their own ClearData, such as UserTag, keep their contents.
  for (const auto& [kind, model] : allStatisticsDataDict) model->ClearData();
}

}  // namespace quennet
