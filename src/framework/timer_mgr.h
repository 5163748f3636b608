// Callbacks after a delay, once or repeatedly, in scaled time.
#pragma once

#include <memory>
#include <string>

#include "framework/callback.h"
#include "framework/singleton.h"

namespace quennet {

struct TimerNode {
  int timerId = 0;
  bool isRemoved = false;
  Callback<const std::string&> callBack;
  /// Seconds between fires, and before the first.
  float space = 0;
  float delay = 0;
  /// Remaining fires. A timer that starts with none fires until it is unscheduled.
  int repeat = 0;
  float passedTime = 0;
  std::string param;
  bool loop = false;
};

/// A new timer takes part from the next update on; until then it can be neither found nor unscheduled. A timer fires at
/// most once a frame, and ends with the component whose method it calls.
class TimerMgr : public ComponentSingleton<TimerMgr> {
 public:
  using TimerHandler = Callback<const std::string&>;

  /// Drops every timer and starts the ids again.
  void Init();

  // Each gives the timer's id, which is never 0.
  int Schedule(TimerHandler callback, std::string param, int repeat, float space, float delay, bool loop);
  int Schedule(TimerHandler callback, int repeat, float space, float delay);
  int ScheduleOnce(TimerHandler callback, float delay);
  int ScheduleOnce(TimerHandler callback, std::string param, float delay);
  int ScheduleLoop(TimerHandler callback, float space, float delay);
  int ScheduleLoop(TimerHandler callback, std::string param, float space, float delay);

  std::shared_ptr<TimerNode> AlreadyScheduled(int id) const { return _timerDict.GetOr(id); }
  void UnSchedule(int id);
  /// Only the first live timer with that callback.
  void UnSchedule(const TimerHandler& callback);
  /// The timers that have yet to fire or be unscheduled.
  int Count() const { return _timerDict.Count() + _newTimers.Count(); }

 private:
  void OnUpdate() override;

  int _autoId = 1;
  Dictionary<int, std::shared_ptr<TimerNode>> _timerDict;
  List<std::shared_ptr<TimerNode>> _newTimers;
};

}  // namespace quennet
