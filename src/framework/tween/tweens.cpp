#include "framework/tween/tweens.h"

#include "engine/services/time.h"

namespace quennet {
namespace {

/// A task whose update fails stays where it is, silently.
bool IsDoneAfter(DoTweenTask& task, float dt) {
  try {
    return task.Update(dt);
  } catch (const std::exception&) {
    return false;
  }
}

void RunEndCallback(const DoTweenTask& task) {
  try {
    Invoke(task.endInvoke);
  } catch (const std::exception& exception) {
    // A callback that reaches for the panel which was destroyed under its tween is an everyday thing.
    const bool targetIsGone = task.clips.Any([](const auto& clip) { return !clip->transform; });
    if (targetIsGone && dynamic_cast<const DeadReference*>(&exception)) return;
    Log::Warning("the end callback of the tween {} failed: {}", task.ToString(), exception.what());
  }
}

}  // namespace

void Tweens::UpdateDoTween(float dt) {
  UpdateList(taskList, dt);
  UpdateList(taskList_realTime, Time::Get().unscaledDeltaTime);
}

void Tweens::UpdateList(List<Tween>& tasks, float dt) {
  _taskListCache = tasks;
  for (const Tween& task : _taskListCache) {
    if (!IsDoneAfter(*task, dt) || !dotweenUpdatable) continue;
    RunEndCallback(*task);
    tasks.Remove(task);
  }
  _taskListCache.Clear();
}

}  // namespace quennet
