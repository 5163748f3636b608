#include "game/online/data/refresh_data.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/services/prefs.h"
#include "framework/event_system.h"
#include "game/data/json_fields.h"
#include "game/online/account/user_mgr.h"
#include "game/online/game_time_manager.h"
#include "game/online/net/server_manager.h"
#include "server/protocol.h"

namespace quennet {
namespace {

using enum RefreshMainTypeEnum;

// A daily addition whose answer is lost may have been counted by the server although the player never received what it
// gave. Its key is noted with the count before it until an answer comes, if need be from the addition made again after
// a quit. A note holds for the account and the day, in UTC as the server counts them, in which it was made.
constexpr const char* kUnansweredDailyKey = "UnansweredDailyRefresh";
constexpr int64_t kSecondsPerDay = 86400;

int64_t Today() { return GameTimeManager::NowTimeUnix() / kSecondsPerDay; }

/// The notes of every account, by its id: `{"day": …, "keys": {key: count before}}`. Each account's are kept apart, so
/// that a claim made by another account on this computer cannot overwrite them.
Json LoadAllUnansweredDaily() {
  std::optional<Json> stored = TryParseJson(Prefs::Get().GetString(kUnansweredDailyKey));
  if (!stored || !stored->is_object()) return Json::object();
  // The first form of the note held one account's alone.
  if (stored->contains("user") && stored->at("user").is_string()) {
    const std::string user = stored->at("user").get<std::string>();
    stored->erase("user");
    return Json{{user, *stored}};
  }
  return *stored;
}

Dictionary<int64_t, int> LoadUnansweredDaily() {
  Dictionary<int64_t, int> before;
  const Json all = LoadAllUnansweredDaily();
  const std::string user = YorvuUserMgr::GetUserID();
  if (!all.contains(user) || !all.at(user).is_object()) return before;
  const Json& note = all.at(user);
  const auto field = [&](const char* name) { return note.contains(name) ? note.at(name) : Json(); };
  const Json keys = field("keys");
  if (field("day") != Today() || !keys.is_object()) return before;
  for (const auto& [key, count] : keys.items()) {
    const std::optional<int64_t> eventKey = TryParseInt64(key);
    if (eventKey && count.is_number_integer()) before.Set(*eventKey, count.get<int>());
  }
  return before;
}

void StoreUnansweredDaily(const Dictionary<int64_t, int>& before) {
  Json all = Json::object();
  // Notes of an earlier day are of no more use to anyone.
  const Json stored = LoadAllUnansweredDaily();
  for (const auto& [user, note] : stored.items()) {
    if (note.is_object() && note.contains("day") && note.at("day") == Today()) all[user] = note;
  }
  const std::string user = YorvuUserMgr::GetUserID();
  all.erase(user);
  if (!before.Empty()) {
    Json keys = Json::object();
    for (const auto& [key, count] : before) keys[std::to_string(key)] = count;
    all[user] = Json{{"day", Today()}, {"keys", keys}};
  }
  if (all.empty()) return Prefs::Get().DeleteKey(kUnansweredDailyKey);
  Prefs::Get().SetString(kUnansweredDailyKey, JsonText(all));
}

void NoteUnansweredDaily(int64_t key, int before) {
  Dictionary<int64_t, int> unanswered = LoadUnansweredDaily();
  unanswered.Set(key, before);
  StoreUnansweredDaily(unanswered);
}

void ForgetUnansweredDaily(int64_t key) {
  Dictionary<int64_t, int> unanswered = LoadUnansweredDaily();
  if (unanswered.Remove(key)) StoreUnansweredDaily(unanswered);
}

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
  // The answers of claims made before are dropped with the session that sent them; their notes stay.
  dailyUnderWay.Clear();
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
  if (!Prefs::Get().HasKey(kUnansweredDailyKey)) return counted;
  const Dictionary<int64_t, int> unanswered = LoadUnansweredDaily();
  const int* before = unanswered.Find(RefreshLimitManager::GetRefreshEventKey(DailyKey, subType, itemType));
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
  const auto succeed = [key, successCall, self = Shared(this)](const Json& result) {
    self->dailyUnderWay.Remove(key);
    ForgetUnansweredDaily(key);
    CallBack(successCall, result);
  };
  // A second claim would take the note of the first for its own, or be granted by the first's count.
  if (dailyUnderWay.Contains(key)) return CallBack(failCall, kClientFailure, "the last claim is still under way");
  if (CountIn(dailyEventKeys, DailyKey, subType, itemType) > before) return succeed(Json::object());
  dailyUnderWay.Add(key);

  // Noted before it goes, so that a quit before the answer loses nothing either.
  const bool wasUnanswered = LoadUnansweredDaily().Contains(key);
  NoteUnansweredDaily(key, before);
  const auto fail = [=, self = Shared(this)](int code, const std::string& text) {
    self->dailyUnderWay.Remove(key);
    if (code == Number(ServerError::DailyLimit) && wasUnanswered) {
      self->dailyEventKeys.Add(key);  // What filled the limit was the request whose answer was lost.
      return succeed(Json::object());
    }
    // An answer, even a refusal, tells that the server did not count this one.
    if (code != kClientFailure && !wasUnanswered) ForgetUnansweredDaily(key);
    CallBack(failCall, code, text);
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
