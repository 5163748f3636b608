// The pop-up that presents the boss of the abyss's current platform.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class AbyssBossHint : public Topic {
 public:
  using Topic::Topic;

  void OpenAbyssHint(bool open);

  /// Only while the pop-up is shown.
  Ref<Node> root_abyssBossHint;

 private:
  void InitAbyssHint();
  void ShowBoss();
  void Reveal();
};

}  // namespace quennet
