/*
 * Turns events, menu visits, play time, user tags and the network location into JSON for the
 * collector. What is to be uploaded ends in Publish, which overwrites the collector's entry for
 * that kind. The event and menu models therefore pass all that they have gathered since the last
 * ClearData, not just the new item.
 */
#include "game/online/statistics/statistics_models.h"

#include "base/json.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/services/application.h"
#include "game/data/json_fields.h"
#include "game/online/game_time_manager.h"
#include "game/online/net/http_utils.h"
#include "game/online/net/server_setting.h"
#include "server/protocol.h"

namespace quennet {
namespace {

constexpr int kLocationTimeoutSeconds = 10;
constexpr int kLocationAttempts = 10;

void Publish(StatisticsDataEnum kind, const Json& buildJson) {
  StatisticsCollector::Instance()->SaveBuildingData(kind, buildJson);
}

void AddRecords(Json& buildJson, const char* name, const List<CommonStatisticsRecordData>& records) {
  // An empty list adds no key, as buildJson[name] is first created inside the loop; push_back
  // turns the new null value into an array. One normal record alone gives "normalData" with one
  // element and no "addData".
  for (const auto& [eventName, eventData, eventTime] : records) {
    buildJson[name].push_back({{"eventName", eventName}, {"eventData", eventData}, {"eventTime", eventTime}});
  }
}

}  // namespace

// Stamps the event when it is reported, so the time does not depend on how late the upload is.
CommonStatisticsRecordData::CommonStatisticsRecordData(std::string eventName, int64_t eventData)
    : eventName(std::move(eventName)),
      eventData(eventData),
      eventTime(GameTimeManager::Get().GetCurMillisecondTime()) {}

void CommonRecordData::PushNormalRecord(const CommonStatisticsRecordData& record) {
  normalRecordList.Add(record);
  Rebuild();
}

// Two records of the same name stay separate here; nothing is summed on this side.
void CommonRecordData::PushAddRecord(const CommonStatisticsRecordData& record) {
  addRecordList.Add(record);
  Rebuild();
}

void CommonRecordData::PushCoverRecord(const CommonStatisticsRecordData& record) {
  coverRecordList.Add(record);
  Rebuild();
}

void CommonRecordData::ClearData() {
  normalRecordList.Clear();
  addRecordList.Clear();
  coverRecordList.Clear();
}

void CommonRecordData::Rebuild() const {
  Json buildJson = Json::object();
  AddRecords(buildJson, "normalData", normalRecordList);
  AddRecords(buildJson, "addData", addRecordList);
  AddRecords(buildJson, "coverData", coverRecordList);
  Publish(statisticsDataEnum, buildJson);
}

void MenuRecordData::Record(int64_t value) {
  menuRecordDict.Set(GameTimeManager::Get().GetCurMillisecondTime(), value);
  Publish(statisticsDataEnum, {{"recordData", StaticConfig::SerializeDictionary(menuRecordDict)}});
}

void TimeRecordData::SetUploadTimeData(const Dictionary<int64_t, float>& secondsByDay) {
  // An empty map leaves the collector's earlier entry in place.
  if (secondsByDay.Empty()) return;
  Publish(statisticsDataEnum, {{"allRunDateDict", StaticConfig::SerializeDictionary(secondsByDay)}});
}

void UserTagRecordData::SetServerData(const Json& data) {
  if (!data.contains("tagList")) return;
  const List<std::string> tags = StaticConfig::readStringArray(data, "tagList");
  Log::Info("UserTagRecordData::SetServerData userTagList:{}", Join(tags, ","));
  // Nothing is published here; these tags go out with the next new one from AddNewUserTag, which
  // sends the whole list.
  allUserTagList.AddRange(tags);
}

void UserTagRecordData::AddNewUserTag(const std::string& tag) {
  if (!allUserTagList.AddUnique(tag)) return Log::Warning("UserTag already exists in the list");
  Publish(statisticsDataEnum, {{"tagList", allUserTagList.Items()}});
}

void SpecialRecordData::GetIpInfo() {
  // Fallback for a failed request and for a reply that is no JSON object: the device's own
  // address, with the place left blank.
  const auto useOwnAddress = [](const std::string&) {
    SetIpInfo({{"ip", Application::Get().DeviceAddress()}, {"city", ""}, {"region", ""}, {"country", ""}});
  };
  const auto useReply = [useOwnAddress](const std::string& reply) {
    // Text that does not parse becomes null, which is no object and so takes the fallback, as a
    // reply of [] does.
    const Json location = TryParseJson(reply).value_or(Json());
    location.is_object() ? SetIpInfo(location) : useOwnAddress(reply);
  };
  HttpUtils::StartHttpReq_get(StatisticsCollector::Instance(),
                              ServerSetting::Instance()->statisticsServerIP() + std::string(kLocationPath), useReply,
                              useOwnAddress, {}, kLocationTimeoutSeconds, kLocationAttempts);
}

void SpecialRecordData::SetIpInfo(const Json& ipInfo) { Publish(statisticsDataEnum, {{"ipinfo", ipInfo}}); }

}  // namespace quennet
