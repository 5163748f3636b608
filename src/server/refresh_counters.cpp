// How often something has happened in the running day, week or month, or ever. Periods turn at midnight UTC.
#include <chrono>

#include "base/json.h"
#include "server/commands.h"

namespace quennet::server {
namespace {

// A constant index means that no row is ever older than the current period, so CountedKeys deletes
// none of these.
int64_t Ever(int64_t) { return 0; }
int64_t DayOf(int64_t time) { return time / kSecondsPerDay; }

// Day 0 was a Thursday, so adding 3 makes weeks turn on Monday: Sunday, day 3, gives 6 / 7 = 0,
// and Monday, day 4, gives 7 / 7 = 1.
int64_t WeekOf(int64_t time) {
  constexpr int kDaysFromMondayToEpoch = 3;
  return (DayOf(time) + kDaysFromMondayToEpoch) / 7;
}

int64_t MonthOf(int64_t time) {
  const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(DayOf(time)))};
  // Consecutive across years: December 2024 gives 24300 and January 2025 gives 24301.
  return static_cast<int>(date.year()) * 12 + static_cast<unsigned>(date.month());
}

struct Period {
  const char* name;
  int eventKey;
  ServerError overLimit;
  /// Numbers the periods of this length.
  int64_t (*indexAt)(int64_t time);
};

constexpr Period kPeriods[] = {
    {"daily", CommonEventKey::DailyRefreshKey, ServerError::DailyLimit, DayOf},
    {"week", CommonEventKey::WeekRefreshKey, ServerError::WeekLimit, WeekOf},
    {"month", CommonEventKey::MonthRefreshKey, ServerError::MonthLimit, MonthOf},
    {"never", CommonEventKey::NeverRefreshKey, ServerError::NeverLimit, Ever},
};

constexpr int kMaxKeysPerPeriod = 1000;

// Deletes the rows of past periods first, so whatever the second query finds belongs to the
// running one. Each count is a row of its own, so a key counted three times appears three times in
// the list.
List<int64_t> CountedKeys(const Call& call, const Period& period) {
  call.db.Run("DELETE FROM refresh WHERE player = ? AND period = ? AND periodIndex < ?",
              {call.player, period.name, period.indexAt(call.now)});
  List<int64_t> keys;
  for (const SqlRow& row :
       call.db.Run("SELECT key FROM refresh WHERE player = ? AND period = ?", {call.player, period.name})) {
    keys.Add(row.Integer(0));
  }
  return keys;
}

}  // namespace

Json RefreshBlock(const Call& call) {
  Json block;
  for (const Period& period : kPeriods) block[period.name] = CountedKeys(call, period).Items();
  return block;
}

Json AddRefresh(const Call& call) {
  const Period& period = *std::ranges::find(kPeriods, call.parameters.Integer("eventKey"), &Period::eventKey);
  const int64_t key = call.parameters.Integer("refreshEventKey");
  const List<int64_t> counted = CountedKeys(call, period);
  // With a refreshLimit of 2, the third request for a key is refused. The other bound covers all
  // keys of the period together, since the client chooses the keys and could otherwise add rows
  // without end.
  if (std::ranges::count(counted.Items(), key) >= call.rules.refreshLimit || counted.Count() >= kMaxKeysPerPeriod) {
    throw Refusal{period.overLimit};
  }
  call.db.Run("INSERT INTO refresh VALUES (?, ?, ?, ?)", {call.player, period.name, period.indexAt(call.now), key});
  return {{"Refresh", RefreshBlock(call)}};
}

Json GetPlayerTime(const Call& call) { return {{"serverTime", call.now}, {"Refresh", RefreshBlock(call)}}; }

}  // namespace quennet::server
