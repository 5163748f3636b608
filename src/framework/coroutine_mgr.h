// The host of routines that must go on when the panel that started them is hidden.
#pragma once

#include <memory>

#include "framework/singleton.h"

namespace quennet {

/// Carries a value out of a routine; hand it in as a `shared_ptr`.
template <class T>
struct CoroutineResult {
  T Result{};
};

class CoroutineMgr : public ComponentSingleton<CoroutineMgr> {
 public:
  /// A routine that can be paused and stopped, and reports its end. Make it with `std::make_shared`.
  class TaskState : public std::enable_shared_from_this<TaskState> {
   public:
    explicit TaskState(Routine routine) : coroutine(std::move(routine)) {}

    bool Running() const { return running; }
    bool Paused() const { return paused; }
    /// The first step comes with the next frame.
    void Start();
    void Pause() { paused = true; }
    void Unpause() { paused = false; }
    void Stop();

    /// With true after `Stop`, and false when the routine ran to its end.
    Event<bool> Finished;

   private:
    static Routine Wrap(std::shared_ptr<TaskState> task);
    bool Step();

    Routine coroutine;
    bool running = false;
    bool paused = false;
    bool stopped = false;
  };

  /// Runs the routine to its first wait now, and on from there each frame.
  static void CreateTask(Routine routine) { Instance()->StartRoutine(std::move(routine)); }
  static void StopTask(Routine routine) { routine.Stop(); }
};

}  // namespace quennet
