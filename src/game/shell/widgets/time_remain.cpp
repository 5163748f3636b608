/*
 * Shows a time span in a text and moves it by one second per tick, down or up. SetRemain reads the
 * clock once to get the starting span; from then on OnUpdate adds or takes away whole seconds
 * without reading it again. Both end in ShowSpan, which decides whether the count is over, writes
 * the text and calls OnTimeOver. The wording comes from GetTimeStr, which follows the caller's
 * pattern or else picks a translated phrase by the largest unit above zero.
 */
#include "game/shell/widgets/time_remain.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/scene/properties.h"
#include "engine/services/time.h"
#include "engine/text/text.h"
#include "game/data/local_string.h"
#include "game/online/game_time_manager.h"

namespace quennet {
namespace {

constexpr int kDaysInAYear = 365;

/// The part of the span that `width` repeats of a pattern letter stand for.
std::optional<std::string> PatternPart(TimeSpan span, char letter, size_t width) {
  // The inner braces take `width` as the least number of digits: 5 with width 2 gives "05", while
  // 123 stays whole.
  const auto padded = [width](int64_t value) { return fmt::format("{:0{}}", value, width); };
  switch (letter) {
    case 'd': return padded(span.Days());
    case 'h': return padded(span.Hours());
    case 'm': return padded(span.Minutes());
    case 's': return padded(span.Seconds());
    // Builds seven digits and cuts them without rounding: 45 ms becomes "0450000", so "ff" gives
    // "04".
    case 'f': return fmt::format("{:03}0000", span.milliseconds % 1000).substr(0, width);
    case '%': return "";
    // Unlike the empty text for '%', this makes FormatSpan print the letters as they stand, so a
    // plain ':' comes through.
    default: return std::nullopt;
  }
}

std::string FormatSpan(TimeSpan span, std::string_view pattern) {
  std::string text;
  while (!pattern.empty()) {
    const char letter = pattern.front();
    // A run that reaches the end of the pattern gives npos, which the minimum turns into the
    // remaining length.
    size_t length = std::min(pattern.find_first_not_of(letter), pattern.size());
    if (letter == '\\') {
      text += pattern.substr(1, 1);
      length = 2;
    } else if (letter == '\'' || letter == '"') {
      // Without a closing quote the rest of the pattern is literal. `length` then goes one past
      // the end, as it does for a lone final backslash, and the minimum below catches both.
      const size_t closing = std::min(pattern.find(letter, 1), pattern.size());
      text += pattern.substr(1, closing - 1);
      length = closing + 1;
    } else {
      text += PatternPart(span, letter, length).value_or(std::string(length, letter));
    }
    pattern.remove_prefix(std::min(length, pattern.size()));
  }
  return text;
}

}  // namespace

void TimeRemain::Describe(Properties& properties) { properties.Add("countMode", countMode, "位数相同 纯数"); }

void TimeRemain::SetRemain(DateTime endTime, std::string newTextFormat, RemainMode mode, std::string newTimeFormat) {
  textFormat = std::move(newTextFormat);
  timeFormat = std::move(newTimeFormat);
  remainMode = mode;
  const DateTime now = GameTimeManager::NowTimeDateTime_Local();
  nowSpan = mode == RemainMode::剩余 ? endTime - now : now - endTime;
  counting = 1;
  started = true;
  // May end at once in either mode, even inside this call, so OnTimeOver has to be set beforehand
  // to be heard.
  ShowSpan(true);
}

// Makes at most one tick a frame. After a 3.5 s frame `counting` goes from 1 to -2.5 and then
// -1.5, so the next two frames tick as well.
void TimeRemain::OnUpdate() {
  if (!started || isTimeOver) return;
  counting -= Time::Get().unscaledDeltaTime;
  if (counting > 0) return;
  // What this tick came late is taken from the next, so that the count keeps up with the clock.
  counting += 1;
  const bool countsDown = remainMode == RemainMode::剩余;
  nowSpan = nowSpan + TimeSpan::FromSeconds(countsDown ? -1 : 1);
  ShowSpan(countsDown);
}

// Calls OnTimeOver last and even when the node has no Text, so a handler finds the flag and the
// text already set.
void TimeRemain::ShowSpan(bool mayEnd) {
  isTimeOver = mayEnd && nowSpan <= TimeSpan();
  if (const Ref<Text> text = node->TryGet<Text>())
    text->text = isTimeOver ? DayTimeConfig::FinishedStr() : FormatTimeText();
  if (isTimeOver) Invoke(OnTimeOver);
}

std::string TimeRemain::FormatTimeText() const {
  const std::string time = DayTimeConfig::GetTimeStr(nowSpan, countMode, timeFormat);
  return Contains(textFormat, "@") ? Replace(textFormat, "@", time) : textFormat + time;
}

namespace DayTimeConfig {

std::string GetTimeStr(TimeSpan timeSpan, TimeRemain::CountMode countMode, std::string_view timeFormat) {
  if (timeSpan < TimeSpan()) return FinishedStr();
  // Comes before the pattern, so a span of 366 days or more reads as long-term whatever format was
  // asked for.
  if (timeSpan.Days() > kDaysInAYear) return Tr("ui_longterm");
  if (!timeFormat.empty()) return FormatSpan(timeSpan, timeFormat);

  const char* digits = countMode == TimeRemain::CountMode::位数相同 ? "{0:00}" : "{0}";
  const std::string minutes = Format(digits, timeSpan.Minutes());
  const std::string seconds = Format(digits, timeSpan.Seconds());
  if (timeSpan.Days() > 0) return Tr("ui_leftTime_day", timeSpan.Days(), timeSpan.Hours());
  if (timeSpan.Hours() > 0) return Tr("ui_leftTime_hour", timeSpan.Hours(), minutes);
  if (timeSpan.Minutes() > 0) return Tr("ui_leftTime_min", minutes, seconds);
  return Tr("ui_leftTime_sec", seconds);
}

std::string FinishedStr() { return Tr("ui_finished"); }

DateTime GetDateTime(std::string_view timeStr) {
  const std::optional<DateTime> time = DateTime::TryParse(timeStr);
  if (!time) Fail("'{}' is not a date", timeStr);
  return *time;
}

// Needs three parts and sets no upper limit on them: "1:90:0" is two and a half hours.
TimeSpan GetTimeSpan(std::string_view timeStr) {
  const List<std::string> parts = Split(timeStr, ':');
  return TimeSpan::FromHours(ParseInt(parts[0])) + TimeSpan::FromMinutes(ParseInt(parts[1])) +
         TimeSpan::FromSeconds(ParseInt(parts[2]));
}

}  // namespace DayTimeConfig

}  // namespace quennet
