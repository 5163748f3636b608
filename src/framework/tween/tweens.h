// The running tweens, and the pass that advances them once a frame.
#pragma once

#include <functional>

#include "framework/singleton.h"
#include "framework/tween/do_tween_task.h"

namespace quennet {

class Tweens : public ComponentSingleton<Tweens> {
 public:
  /// What `moveStageCam` clips move. The game sets both.
  struct StageCamera {
    std::function<Vec3()> position;
    std::function<void(Vec3)> setPosition;
  };

  /// The game calls this first in each frame, with the scaled frame time. Each list is walked as it stood when its turn
  /// came, so a task made by a callback waits a frame, and one stopped by a callback still gets this update.
  void UpdateDoTween(float dt);

  List<Tween> taskList;
  List<Tween> taskList_realTime;
  /// While false, as it is out of focus, finished tasks wait to complete.
  bool dotweenUpdatable = true;
  StageCamera stageCamera;

  Tween _breathTweenTask;
  Tween _stageCamTweenTask;

 private:
  void UpdateList(List<Tween>& tasks, float dt);

  List<Tween> _taskListCache;
};

}  // namespace quennet
