// A text that counts down to a moment, or up from one, and the wording of time spans.
#pragma once

#include <string>

#include "base/date_time.h"
#include "engine/scene/node.h"

namespace quennet {

class TimeRemain : public Component {
 public:
  enum class RemainMode {
    剩余,    // the time that remains
    已持续,  // the time that has passed
  };
  enum class CountMode {
    位数相同,  // minutes and seconds in two digits
    纯数,      // plain numbers
  };

  void Describe(Properties& properties) override;

  /// `endTime` is local. The time replaces each '@' of the text format, or else follows it.
  void SetRemain(DateTime endTime, std::string newTextFormat = {}, RemainMode mode = RemainMode::剩余,
                 std::string newTimeFormat = {});
  bool IsTimeOver() const { return isTimeOver; }

  Action OnTimeOver;
  CountMode countMode = CountMode::位数相同;

 private:
  void OnUpdate() override;
  void ShowSpan(bool mayEnd);
  std::string FormatTimeText() const;

  TimeSpan nowSpan;
  /// Seconds to the next tick.
  float counting = 0;
  std::string textFormat;
  std::string timeFormat;
  bool started = false;
  bool isTimeOver = false;
  RemainMode remainMode = RemainMode::剩余;
};

namespace DayTimeConfig {

/// In `timeFormat`, runs of d, h, m, s and f are the span's parts; a backslash or quotes protect other characters.
std::string GetTimeStr(TimeSpan timeSpan, TimeRemain::CountMode countMode, std::string_view timeFormat = {});
std::string FinishedStr();
// These two throw on a malformed text.
DateTime GetDateTime(std::string_view timeStr);
/// From "hours:minutes:seconds".
TimeSpan GetTimeSpan(std::string_view timeStr);

}  // namespace DayTimeConfig

}  // namespace quennet
