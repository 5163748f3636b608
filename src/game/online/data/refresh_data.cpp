#include "game/online/data/refresh_data.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "framework/event_system.h"
#include "game/data/json_fields.h"
#include "game/online/net/server_manager.h"
#include "server/protocol.h"

namespace quennet {
namespace {

using enum RefreshMainTypeEnum;

List<int64_t> ReadKeys(const Json& block, const char* period) {
  List<int64_t> keys;
  for (const Json& key : StaticConfig::readObjectList(block, period)) keys.Add(ParseInt64(StaticConfig::TextForm(key)));
  return keys;
}

int CountIn(const List<int64_t>& keys, RefreshMainTypeEnum period, RefreshSubTypeEnum subType, int itemType) {
  const int64_t wanted = RefreshLimitManager::GetRefreshEventKey(period, subType, itemType);
  return keys.CountIf([wanted](int64_t key) { return key == wanted; });
}

void AddRefresh(int eventKey, RefreshMainTypeEnum period, RefreshSubTypeEnum subType, int itemType,
                SuccessCall successCall, FailCall failCall) {
  const int64_t key = RefreshLimitManager::GetRefreshEventKey(period, subType, itemType);
  ServerManager::Instance()->CommonPost(eventKey, {{"refreshEventKey", std::to_string(key)}}, std::move(successCall),
                                        std::move(failCall));
}

}  // namespace

int64_t RefreshLimitManager::GetRefreshEventKey(RefreshMainTypeEnum mainType, RefreshSubTypeEnum subType,
                                                int itemType) {
  constexpr int kMainShift = 60;
  constexpr int kItemBits = 44;
  return int64_t{Number(mainType)} << kMainShift | int64_t{Number(subType)} << kItemBits |
         (itemType & ((int64_t{1} << kItemBits) - 1));
}

void RefreshLimitManager::AddLimitData(RefreshMainTypeEnum mainType, RefreshSubTypeEnum subType, int itemType,
                                       int limitNum) {
  allLimitData.Set(GetRefreshEventKey(mainType, subType, itemType), limitNum);
}

int RefreshLimitManager::GetLimitNum(RefreshMainTypeEnum mainType, RefreshSubTypeEnum subType, int itemType) const {
  return GetLimitNumByEventKey(GetRefreshEventKey(mainType, subType, itemType));
}

void RefreshServerPlayerData::InitData() {
  MyEventSystem::SendEvent(CommonEventKey::RefreshPlayerDataEventKey_OnModify, Shared(this));
}

void RefreshServerPlayerData::SetServerData(const Json& serverData) { TakeBlock("SetServerData", serverData); }

void RefreshServerPlayerData::CheckServerData(const Json& serverData) { TakeBlock("CheckServerData", serverData); }

void RefreshServerPlayerData::TakeBlock(const char* caller, const Json& block) {
  Log::Info("RefreshServerPlayerData::{} serverData:{}", caller, JsonText(block));
  dailyEventKeys = ReadKeys(block, "daily");
  weekEventKeys = ReadKeys(block, "week");
  monthEventKeys = ReadKeys(block, "month");
  neverEventKeys = ReadKeys(block, "never");
  MyEventSystem::SendEvent(CommonEventKey::RefreshPlayerDataEventKey_OnModify, Shared(this));
}

int RefreshServerPlayerData::GetDailyEventCount(RefreshSubTypeEnum subType, int itemType) const {
  const int counted = CountIn(dailyEventKeys, DailyKey, subType, itemType);
  const int* before = unansweredDaily.Find(RefreshLimitManager::GetRefreshEventKey(DailyKey, subType, itemType));
  return before ? std::min(counted, *before) : counted;
}

int RefreshServerPlayerData::GetWeekEventCount(RefreshSubTypeEnum subType, int itemType) const {
  return CountIn(weekEventKeys, WeekKey, subType, itemType);
}

int RefreshServerPlayerData::GetMonthEventCount(RefreshSubTypeEnum subType, int itemType) const {
  return CountIn(monthEventKeys, MonthKey, subType, itemType);
}

int RefreshServerPlayerData::GetNeverEventCount(RefreshSubTypeEnum subType, int itemType) const {
  return CountIn(neverEventKeys, NeverKey, subType, itemType);
}

void RefreshServerPlayerData::AddDailyRefresh(RefreshSubTypeEnum subType, int itemType, SuccessCall successCall,
                                              FailCall failCall) {
  const int64_t key = RefreshLimitManager::GetRefreshEventKey(DailyKey, subType, itemType);
  const int before = GetDailyEventCount(subType, itemType);
  const auto succeed = [self = Shared(this), key, successCall](const Json& result) {
    self->unansweredDaily.Remove(key);
    CallBack(successCall, result);
  };
  if (CountIn(dailyEventKeys, DailyKey, subType, itemType) > before) return succeed(Json::object());

  const auto fail = [=, self = Shared(this)](int code, const std::string& text) {
    if (code == kClientFailure) self->unansweredDaily.Set(key, before);
    if (code != Number(ServerError::DailyLimit) || !self->unansweredDaily.Contains(key))
      return CallBack(failCall, code, text);
    self->dailyEventKeys.Add(key);  // What filled the limit was the request whose answer was lost.
    succeed(Json::object());
  };
  AddRefresh(CommonEventKey::DailyRefreshKey, DailyKey, subType, itemType, succeed, fail);
}

void RefreshServerPlayerData::AddWeekRefresh(RefreshSubTypeEnum subType, int itemType, SuccessCall successCall,
                                             FailCall failCall) {
  AddRefresh(CommonEventKey::WeekRefreshKey, WeekKey, subType, itemType, std::move(successCall), std::move(failCall));
}

void RefreshServerPlayerData::AddMonthRefresh(RefreshSubTypeEnum subType, int itemType, SuccessCall successCall,
                                              FailCall failCall) {
  AddRefresh(CommonEventKey::MonthRefreshKey, MonthKey, subType, itemType, std::move(successCall), std::move(failCall));
}

void RefreshServerPlayerData::AddNeverRefresh(RefreshSubTypeEnum subType, int itemType, SuccessCall successCall,
                                              FailCall failCall) {
  AddRefresh(CommonEventKey::NeverRefreshKey, NeverKey, subType, itemType, std::move(successCall), std::move(failCall));
}

void RefreshServerPlayerData::TestPlayerTime(SuccessCall successCall, FailCall failCall) {
  ServerManager::Instance()->CommonPost(CommonEventKey::TestPlayerTime, {}, std::move(successCall),
                                        std::move(failCall));
}

}  // namespace quennet
