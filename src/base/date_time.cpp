#include "base/date_time.h"

#include <chrono>

#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"

namespace quennet {
namespace {

namespace chrono = std::chrono;

constexpr int64_t kFirstSecond = -62135596800;
constexpr int64_t kLastSecond = 253402300799;

chrono::sys_days DayOf(int64_t milliseconds) {
  return chrono::sys_days(chrono::floor<chrono::days>(chrono::milliseconds(milliseconds)));
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
  const chrono::year_month_day date = chrono::year(year) / month / day;
  if (!within(year, 1, 9999) || !within(month, 1, 12) || !within(day, 1, 31) || !date.ok() || !within(hour, 0, 23) ||
      !within(minute, 0, 59) || !within(second, 0, 59)) {
    Fail("{}-{}-{} {}:{}:{} is no date and time", year, month, day, hour, minute, second);
  }
  const TimeSpan sinceEpoch = TimeSpan::FromDays(chrono::sys_days(date).time_since_epoch().count()) +
                              TimeSpan::FromHours(hour) + TimeSpan::FromMinutes(minute) + TimeSpan::FromSeconds(second);
  milliseconds = sinceEpoch.milliseconds;
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
  if (milliseconds < kFirstSecond * 1000 || milliseconds / 1000 > kLastSecond) Fail("the time is outside the calendar");
  DateTime time;
  time.milliseconds = milliseconds;
  return time;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  return FromUnixMilliseconds(std::clamp(seconds, kFirstSecond - 1, kLastSecond + 1) * 1000);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  const List<std::string> halves = Words(Replace(text, "T", " "));
  if (halves.Empty() || halves.Count() > 2) return std::nullopt;
  const List<std::string> date = Split(Replace(halves[0], "/", "-"), '-');
  List<std::string> time = Split(halves.Count() == 2 ? halves[1] : "0:0", ':');
  if (time.Count() == 2) time.Add("0");
  if (date.Count() != 3 || time.Count() != 3) return std::nullopt;
  try {
    return DateTime(ParseInt(date[0]), ParseInt(date[1]), ParseInt(date[2]), ParseInt(time[0]), ParseInt(time[1]),
                    ParseInt(time[2]));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

int64_t DateTime::UnixSeconds() const {
  return chrono::floor<chrono::seconds>(chrono::milliseconds(milliseconds)).count();
}

int DateTime::Year() const { return static_cast<int>(chrono::year_month_day(DayOf(milliseconds)).year()); }
int DateTime::Month() const {
  return static_cast<int>(static_cast<unsigned>(chrono::year_month_day(DayOf(milliseconds)).month()));
}
int DateTime::Day() const {
  return static_cast<int>(static_cast<unsigned>(chrono::year_month_day(DayOf(milliseconds)).day()));
}
DateTime DateTime::Date() const { return DateTime().AddDays(DayOf(milliseconds).time_since_epoch().count()); }

std::string DateTime::ToText(std::string_view pattern) const {
  const TimeSpan time = TimeOfDay();
  const std::pair<std::string_view, int> fields[] = {{"yyyy", Year()},       {"MM", Month()},
                                                     {"dd", Day()},          {"HH", time.Hours()},
                                                     {"mm", time.Minutes()}, {"ss", time.Seconds()}};
  std::string text(pattern);
  for (const auto& [name, value] : fields) text = Replace(text, name, fmt::format("{:0{}}", value, name.size()));
  return text;
}

}  // namespace quennet
