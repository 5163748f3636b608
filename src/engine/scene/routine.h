// Functions that wait across frames.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>

namespace quennet {

/// What a routine waits for. Every wait but `EndOfFrame` lasts at least until the next frame.
struct Wait {
  enum class Kind { NextFrame, Seconds, RealSeconds, EndOfFrame };

  Kind kind = Kind::NextFrame;
  float seconds = 0;
};

inline Wait NextFrame() { return {}; }
inline Wait WaitSeconds(float seconds) { return {Wait::Kind::Seconds, seconds}; }
inline Wait WaitRealSeconds(float seconds) { return {Wait::Kind::RealSeconds, seconds}; }
/// After this frame has been drawn.
inline Wait EndOfFrame() { return {Wait::Kind::EndOfFrame}; }

/// A coroutine that says `co_yield NextFrame();`, or `co_yield Other();` to run another routine to its end. It does
/// nothing until `Component::StartRoutine` runs it to its first wait. Copies refer to the same routine.
///
/// Write routines as functions that take their arguments by value, never as lambdas with captures, and keep lambdas out
/// of `co_yield` expressions.
class Routine {
 public:
  struct promise_type;

  Routine() = default;

  /// Runs on if the wait is over, and tells whether there is more to do. Throws what the routine throws.
  bool Advance();
  /// The routine never runs again. It may be the one running now.
  void Stop();
  bool IsDone() const;
  bool operator==(const Routine&) const = default;

 private:
  struct State;

  std::shared_ptr<State> state;
};

struct Routine::promise_type {
  Routine get_return_object();
  std::suspend_always initial_suspend() { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  std::suspend_always yield_value(Wait wait);
  std::suspend_always yield_value(Routine inner);
  void return_void() {}
  void unhandled_exception();

  State* state = nullptr;
};

}  // namespace quennet
