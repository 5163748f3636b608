/*
 * Tells the server's time by adding the frame time run since the last anchor to the second that
 * the server gave. `InitData` and `SetServerTime` set the anchor, `OnUpdate` grows the seconds
 * stored under it, and the getters add the two. Until `InitData` has run, the getters follow the
 * device clock and no running time is gathered. Earlier anchors stay in the dictionary, from which
 * `GetRunTimeByDate` makes the daily totals for the statistics.
 */
#include "game/online/game_time_manager.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/scene/properties.h"
#include "engine/services/application.h"
#include "engine/services/time.h"
#include "game/online/statistics/statistics_models.h"
#include "game/online/statistics/statistics_server_manager.h"

namespace quennet {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

int64_t DeviceSeconds() { return Clock::Get().UnixMilliseconds() / 1000; }

TimeSpan ZoneOffset() { return TimeSpan::FromSeconds(Clock::Get().UtcOffsetSeconds()); }

}  // namespace

GameTimeManager& GameTimeManager::Get() { return *StatisticsServerManager::Instance()->gameTimeManager(); }

DateTime GameTimeManager::DeviceNow_Local() {
  return ToLocal(DateTime::FromUnixMilliseconds(Clock::Get().UnixMilliseconds()));
}

// Seconds that `DateTime` cannot hold give a default value and a warning instead of an exception.
DateTime GameTimeManager::UnixSecondsToDateTimeUtc(int64_t seconds) {
  try {
    return DateTime::FromUnixSeconds(seconds);
  } catch (const std::exception& error) {
    Log::Warning("Wrong Utx: {} - err: {}", seconds, error.what());
    return {};
  }
}

DateTime GameTimeManager::ToLocal(DateTime utc) { return utc + ZoneOffset(); }

DateTime GameTimeManager::ToUtc(DateTime local) { return local - ZoneOffset(); }

void GameTimeManager::Describe(Properties& properties) {
  properties.Add("uploadToStasticsInterval", uploadToStasticsInterval);
}

void GameTimeManager::OnAwake() {
  Application::Get().focusChanged.Add([this](bool focused) { OnApplicationFocus(focused); }, this);
}

void GameTimeManager::OnDestroy() {
  // At shutdown the application may be gone before this object.
  if (Application::Exists()) Application::Get().focusChanged.Remove(this);
}

void GameTimeManager::InitData(int64_t serverTime) {
  Anchor("InitData", serverTime);
  isInit = true;
}

void GameTimeManager::SetServerTime(int64_t serverTime) { Anchor("SetServerTime", serverTime); }

void GameTimeManager::Anchor(const char* caller, int64_t serverTime) {
  // Zero, negative and far too large times fall back to the device clock. A time given in
  // milliseconds, such as 1700000000000, lies beyond the year 9999 and is refused as well.
  const bool plausible = serverTime > 0 && serverTime < DateTime(9999, 1, 1).UnixSeconds();
  curServerTime = plausible ? serverTime : DeviceSeconds();
  allTimeDict.Set(curServerTime, 0);
  Log::Info("GameTimeManager::{} {}", caller, curServerTime);
}

int64_t GameTimeManager::GetCurTime() const { return GetCurMillisecondTime() / 1000; }

int64_t GameTimeManager::GetCurMillisecondTime() const {
  if (!isInit) return Clock::Get().UnixMilliseconds();
  // An anchor of 1000 with 2.5 seconds run gives 1002500, which `GetCurTime` cuts to 1002.
  return curServerTime * 1000 + TruncateToInt64(allTimeDict[curServerTime] * 1000);
}

Dictionary<int64_t, float> GameTimeManager::GetRunTimeByDate() const {
  Dictionary<int64_t, float> secondsByDay;
  for (const auto& [anchor, running] : allTimeDict) {
    int64_t day = anchor - anchor % kSecondsPerDay;
    double from = static_cast<double>(anchor % kSecondsPerDay);
    // Splits a run at each UTC midnight. One of 1000 seconds that starts at second 86000 of a day
    // adds 400 to that day; `until` then drops to 600, which goes to the next day, and a further
    // step makes it negative and ends the loop.
    for (double until = from + running; until >= 0; until -= kSecondsPerDay, day += kSecondsPerDay, from = 0) {
      secondsByDay.GetOrAdd(day) += static_cast<float>(std::min<double>(until, kSecondsPerDay) - from);
    }
  }
  return secondsByDay;
}

void GameTimeManager::OnUpdate() {
  if (!isInit) return;
  // Unscaled, so that slowing or pausing the game's time does not slow this clock.
  const float elapsed = Time::Get().unscaledDeltaTime;
  allTimeDict[curServerTime] += elapsed;
  curUploadToStasticsTime += elapsed;
  if (curUploadToStasticsTime < uploadToStasticsInterval) return;
  curUploadToStasticsTime = 0;
  if (const auto model = StatisticsCollector::Instance()->GetStatisticsData<TimeRecordData>()) {
    // Hands over the totals of all days afresh, not what was added since the last time.
    model->SetUploadTimeData(GetRunTimeByDate());
  }
}

void GameTimeManager::OnApplicationFocus(bool focused) {
  if (!focused) return;
  Log::Info("OnApplicationFocus::应用从前台恢复 isInit:{}", isInit);  // Back in the foreground.
  if (!isInit) return;
  // Frames may not have run in the background, so the summed time can lag behind. If the request
  // fails, the device clock becomes the new anchor.
  StatisticsServerManager::Instance()->GetServerTime(
      [](const Json& reply) { Log::Info("GetServerTime Success res:{}", JsonText(reply)); },
      [self = Ref(this)](int code, const std::string& text) {
        Log::Info("GetServerTime Fail err:{} msg:{}", code, text);
        self->SetServerTime(DeviceSeconds());
      });
}

}  // namespace quennet
