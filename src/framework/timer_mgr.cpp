/*
 * Calls scheduled callbacks from a per-frame update. `Schedule` parks a new timer in `_newTimers`,
 * and `OnUpdate` moves it to `_timerDict`, advances it and drops it once `isRemoved` is set.
 * Cancelling only sets that mark, so neither scheduling nor cancelling from a callback alters the
 * dictionary during the walk.
 */
#include "framework/timer_mgr.h"

#include "engine/services/time.h"

namespace quennet {
namespace {

void Advance(TimerNode& timer, float dt) {
  timer.passedTime += dt;
  if (timer.passedTime < timer.delay + timer.space) return;
  // A callback that throws a standard exception does not hold up the other timers, and the call
  // still counts.
  try {
    timer.callBack(timer.param);
  } catch (const std::exception& exception) {
    Log::Warning("the callback of timer {} failed: {}", timer.timerId, exception.what());
  }
  // Without `loop`, a `repeat` of 0 drops to -1 and misses the zero test below, so the timer goes
  // on until it is cancelled.
  if (!timer.loop) --timer.repeat;
  // Keeps the surplus, so that late frames do not add up to drift. At most one call is made a
  // frame.
  timer.passedTime -= timer.delay + timer.space;
  timer.delay = 0;
  if (timer.repeat == 0) timer.isRemoved = true;
}

}  // namespace

void TimerMgr::Init() {
  _timerDict.Clear();
  _newTimers.Clear();
  _autoId = 1;
}

int TimerMgr::Schedule(TimerHandler callback, std::string param, int repeat, float space, float delay, bool loop) {
  // `passedTime` starts at `space` so that the first call waits for `delay` alone. With `space` 2
  // and `delay` 3 it comes after 3 seconds, and later ones every 2, as `delay` is then cleared.
  _newTimers.Add(std::make_shared<TimerNode>(TimerNode{.timerId = _autoId,
                                                       .callBack = std::move(callback),
                                                       .space = space,
                                                       .delay = delay,
                                                       .repeat = repeat,
                                                       .passedTime = space,
                                                       .param = std::move(param),
                                                       .loop = loop}));
  return _autoId++;
}

int TimerMgr::Schedule(TimerHandler callback, int repeat, float space, float delay) {
  return Schedule(std::move(callback), {}, repeat, space, delay, false);
}

int TimerMgr::ScheduleOnce(TimerHandler callback, float delay) { return ScheduleOnce(std::move(callback), {}, delay); }

int TimerMgr::ScheduleOnce(TimerHandler callback, std::string param, float delay) {
  return Schedule(std::move(callback), std::move(param), 1, 0, delay, false);
}

int TimerMgr::ScheduleLoop(TimerHandler callback, float space, float delay) {
  return ScheduleLoop(std::move(callback), {}, space, delay);
}

int TimerMgr::ScheduleLoop(TimerHandler callback, std::string param, float space, float delay) {
  return Schedule(std::move(callback), std::move(param), 1, space, delay, true);
}

void TimerMgr::UnSchedule(int id) {
  if (const auto timer = AlreadyScheduled(id)) timer->isRemoved = true;
}

void TimerMgr::UnSchedule(const TimerHandler& callback) {
  for (const auto& [id, timer] : _timerDict) {
    // Cancels one timer a call; skipping marked ones lets a repeated call reach the next match.
    if (!timer->isRemoved && timer->callBack == callback) return UnSchedule(id);
  }
}

void TimerMgr::OnUpdate() {
  // The list is emptied before the walk, so a timer scheduled by a callback first advances in the
  // next frame.
  for (const auto& timer : std::exchange(_newTimers, {})) _timerDict.Set(timer->timerId, timer);

  List<int> finished;
  for (const auto& timer : _timerDict.Values()) {
    if (!timer->callBack.IsAlive()) timer->isRemoved = true;
    if (!timer->isRemoved) Advance(*timer, Time::Get().deltaTime);
    if (timer->isRemoved) finished.Add(timer->timerId);
  }
  // Waits until the walk is over, since removing during it would change the dictionary being read.
  for (const int id : finished) _timerDict.Remove(id);
}

}  // namespace quennet
