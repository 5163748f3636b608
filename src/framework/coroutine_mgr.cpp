#include "framework/coroutine_mgr.h"

namespace quennet {

void CoroutineMgr::TaskState::Start() {
  running = true;
  CreateTask(Wrap(shared_from_this()));
}

void CoroutineMgr::TaskState::Stop() {
  stopped = true;
  running = false;
}

// The wrapped routine keeps its own waits; it is offered both moments of each frame at which one can be over.
Routine CoroutineMgr::TaskState::Wrap(std::shared_ptr<TaskState> task) {
  while (true) {
    co_yield NextFrame();
    if (!task->Step()) break;
    co_yield EndOfFrame();
    if (!task->Step()) break;
  }
  task->Finished.Invoke(task->stopped);
}

bool CoroutineMgr::TaskState::Step() {
  if (running && !paused && !coroutine.Advance()) running = false;
  return running;
}

}  // namespace quennet
