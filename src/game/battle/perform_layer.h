// The dark layer over the fight on which cards and runes are shown being gained and destroyed.
#pragma once

#include "game/core/topic.h"

namespace quennet {

/// Several sequences may use it at once; it is shown until the last has left. It runs on real time.
class PerformLayer : public Topic {
 public:
  explicit PerformLayer(GameMain& game);

  /// Fades the backdrop in to that alpha.
  void Enter(float alpha, Action onDark);
  void Leave(Action onGone);
  /// The burst of something that breaks, with its sound.
  void Shatter(Vec2 at);

  Ref<Node> root;
  Ref<Image> bg;

 private:
  int users = 0;
};

}  // namespace quennet
