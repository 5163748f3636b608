// The notice that a newer version of the game is out.
#pragma once

#include "engine/fwd.h"

namespace quennet {

class NewVersionNotice {
 public:
  NewVersionNotice();

  /// Attaches its buttons.
  void Init();
  /// Once a frame: shows it when the account service asks.
  void Update();

 private:
  Ref<Node> serverNotificationPanel;
};

}  // namespace quennet
