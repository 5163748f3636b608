// Calendar dates with a time of day, and the spans between them.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quennet {

struct TimeSpan {
  static constexpr TimeSpan FromSeconds(int64_t seconds) { return {seconds * 1000}; }
  static constexpr TimeSpan FromMinutes(int64_t minutes) { return FromSeconds(minutes * 60); }
  static constexpr TimeSpan FromHours(int64_t hours) { return FromMinutes(hours * 60); }
  static constexpr TimeSpan FromDays(int64_t days) { return FromHours(days * 24); }

  /// The parts of the span, each cut toward zero: 90061 seconds are 1 day, 1 hour, 1 minute and 1 second.
  int64_t Days() const { return milliseconds / FromDays(1).milliseconds; }
  int Hours() const { return static_cast<int>(milliseconds / FromHours(1).milliseconds % 24); }
  int Minutes() const { return static_cast<int>(milliseconds / FromMinutes(1).milliseconds % 60); }
  int Seconds() const { return static_cast<int>(milliseconds / 1000 % 60); }

  double TotalSeconds() const { return static_cast<double>(milliseconds) / 1000; }

  friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.milliseconds + b.milliseconds}; }
  friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.milliseconds - b.milliseconds}; }
  auto operator<=>(const TimeSpan&) const = default;

  int64_t milliseconds = 0;
};

/// A reading of a calendar and a clock, in the years 1 to 9999. It knows no time zone: a local time is a UTC one with
/// the zone's offset added. Whatever would leave the range throws. The default is 1970-01-01 00:00.
class DateTime {
 public:
  DateTime() = default;
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime FromUnixMilliseconds(int64_t milliseconds);
  static DateTime FromUnixSeconds(int64_t seconds);
  /// "2024-05-01" or "2024/5/1", optionally followed by a blank or a T and "13:05" or "13:05:09".
  static std::optional<DateTime> TryParse(std::string_view text);

  int64_t UnixMilliseconds() const { return milliseconds; }
  int64_t UnixSeconds() const;
  int Year() const;
  int Month() const;
  int Day() const;
  TimeSpan TimeOfDay() const { return *this - Date(); }
  /// The midnight that began this day.
  DateTime Date() const;
  DateTime AddDays(int64_t days) const { return *this + TimeSpan::FromDays(days); }

  /// Fills in yyyy, MM, dd, HH, mm and ss.
  std::string ToText(std::string_view pattern = "MM/dd/yyyy HH:mm:ss") const;

  friend DateTime operator+(DateTime time, TimeSpan span) {
    return FromUnixMilliseconds(time.milliseconds + span.milliseconds);
  }
  friend DateTime operator-(DateTime time, TimeSpan span) { return time + TimeSpan{-span.milliseconds}; }
  friend TimeSpan operator-(DateTime a, DateTime b) { return {a.milliseconds - b.milliseconds}; }
  auto operator<=>(const DateTime&) const = default;

 private:
  int64_t milliseconds = 0;
};

}  // namespace quennet
