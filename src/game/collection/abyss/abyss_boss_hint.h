// The pop-up that presents the boss of the abyss's current platform.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class AbyssBossHint : public Topic {
 public:
  using Topic::Topic;

  void OpenAbyssHint(bool open);
  /// Scales the pop-up's parts to the window's width; a resize while it is open calls it again.
  void FitToScreen();

  /// Only while the pop-up is shown.
  Ref<Node> root_abyssBossHint;

 private:
  void InitAbyssHint();
  void ShowBoss();
  void Reveal();

  /// The parts that keep inside a narrow window, with their designed scales.
  List<std::pair<Ref<Node>, Vec3>> fitted;
};

}  // namespace quennet
