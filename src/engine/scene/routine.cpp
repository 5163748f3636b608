/*
 * Runs coroutines step by step across frames. Copies of a `Routine` share one `State`, which owns
 * the coroutine's frame; `yield_value` leaves a wait or an inner routine there, and `Advance`
 * resumes the coroutine once that is over. Finishing, failing or stopping releases the frame,
 * though not while it is executing.
 */
#include "engine/scene/routine.h"

#include <utility>

#include "engine/scene/scene.h"
#include "engine/services/time.h"

namespace quennet {

struct Routine::State {
  ~State() { Release(); }

  // The handle is cleared before the destruction, so that a destructor in the frame that leads
  // back here cannot destroy it twice.
  void Release() {
    inner = {};
    if (handle) std::exchange(handle, {}).destroy();
  }

  bool WaitIsOver() const {
    const Time& time = Time::Get();
    // A wait begun in frame 10 can end in frame 11 at the earliest, even one of zero seconds.
    const bool laterFrame = time.frameCount > waitFrame;
    const bool ending = Scene::Get().IsFrameEnding();
    switch (wait.kind) {
      case Wait::Kind::NextFrame: return laterFrame && !ending;
      case Wait::Kind::Seconds: return laterFrame && !ending && time.time >= waitUntil;
      case Wait::Kind::RealSeconds: return laterFrame && !ending && time.unscaledTime >= waitUntil;
      case Wait::Kind::EndOfFrame: return ending;
    }
    return true;
  }

  /// Runs to the next wait, through the routines that this one runs in turn.
  void Run() {
    // A yielded routine leaves `waiting` false, so the loop goes round and starts it in the same
    // call. An exception from it ends this routine too, without resuming it.
    while (!stopped && !handle.done()) {
      if (inner.Advance() || stopped) return;
      inner = {};
      waiting = false;
      handle.resume();
      if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
      if (waiting) return;
    }
    stopped = true;
  }

  std::coroutine_handle<promise_type> handle;
  Routine inner;
  std::exception_ptr failure;
  Wait wait;
  int waitFrame = 0;
  double waitUntil = 0;
  bool waiting = false;
  bool running = false;
  bool stopped = false;
};

bool Routine::Advance() {
  if (IsDone()) return false;
  const std::shared_ptr<State> kept = state;  // The routine may drop its owner's copy.
  if (kept->running || (kept->waiting && !kept->WaitIsOver())) return true;

  std::exception_ptr failure;
  kept->running = true;
  try {
    kept->Run();
  } catch (...) {
    kept->stopped = true;
    failure = std::current_exception();
  }
  kept->running = false;
  if (kept->stopped) kept->Release();
  if (failure) std::rethrow_exception(failure);
  return !kept->stopped;
}

void Routine::Stop() {
  if (IsDone()) return;
  const std::shared_ptr<State> kept = state;
  kept->stopped = true;
  kept->inner.Stop();
  // A routine that stops itself is still executing; `Advance` releases it afterwards.
  if (!kept->running) kept->Release();
}

bool Routine::IsDone() const { return !state || state->stopped; }

Routine Routine::promise_type::get_return_object() {
  Routine routine;
  routine.state = std::make_shared<State>();
  // A plain pointer, because the state already owns the frame that holds this promise; a shared
  // one would keep both alive for good.
  state = routine.state.get();
  state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
  return routine;
}

std::suspend_always Routine::promise_type::yield_value(Wait wait) {
  const Time& time = Time::Get();
  state->wait = wait;
  state->waiting = true;
  state->waitFrame = time.frameCount;
  // Counted from the yield on the clock that the wait names: 3 seconds at time 12 end at 15.
  state->waitUntil = (wait.kind == Wait::Kind::RealSeconds ? time.unscaledTime : time.time) + wait.seconds;
  return {};
}

std::suspend_always Routine::promise_type::yield_value(Routine inner) {
  state->inner = std::move(inner);
  return {};
}

void Routine::promise_type::unhandled_exception() { state->failure = std::current_exception(); }

}  // namespace quennet
