// Pauses and slow motion, which may overlap.
#pragma once

#include "game/core/topic.h"

namespace quennet {

/// The game stands still while any pause lasts, and runs at its set speed again when the last one has ended.
class GamePause : public Topic {
 public:
  using Topic::Topic;

  void Pause();
  void Resume();
  /// For that much real time.
  void SlowMotion(float seconds);
  /// Sets the time scale anew, as after a change of the set speed.
  void Apply();

 private:
  int pauses = 0;
  int slowMotions = 0;
};

}  // namespace quennet
