#include "base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace quennet {

void Component::SetEnabled(bool value) {
  enabled = value;
  Refresh();
}

bool Component::IsActiveAndEnabled() const { return enabled && node && node->IsActiveInHierarchy(); }

Routine Component::StartRoutine(Routine routine) {
  if (ending || !node->IsActiveInHierarchy()) {
    Log::Warning("a routine cannot start on the inactive node {}", node->FullPath());
    return {};
  }
  Scene::Get().routines.push_back({this, routine});
  Guard([&] { routine.Advance(); });
  return routine;
}

void Component::StopAllRoutines() {
  // By index: what a stopped routine held is released, and that may start others.
  const auto& routines = Scene::Get().routines;
  for (size_t i = 0; i < routines.size(); ++i) {
    if (routines[i].host.Get() == this) Routine(routines[i].routine).Stop();
  }
}

// Brings the callbacks in line with the present state. Each of them may change that state again, so it is read anew.
void Component::Refresh() {
  const auto nodeIsActive = [this] { return !ending && node->IsActiveInHierarchy(); };
  if (!awake && nodeIsActive()) {
    awake = true;
    Guard([this] { OnAwake(); });
  }
  if (awake && !nodeIsActive()) StopAllRoutines();

  const bool shouldRun = enabled && nodeIsActive();
  if (running == shouldRun) return;
  running = shouldRun;
  if (!running) {
    Guard([this] { OnDisable(); });
    return;
  }
  Scene& scene = Scene::Get();
  if (!started) scene.unstarted.push_back(this);
  if (!std::exchange(listed, true)) scene.updated.push_back(this);
  Guard([this] { OnEnable(); });
}

void Component::End() {
  if (std::exchange(ending, true)) return;
  Refresh();
  if (awake) Guard([this] { OnDestroy(); });
}

}  // namespace quennet
