// A developer's panel that tries the SDK's login and the ads without the game's account flow.
#pragma once

#include "engine/scene/node.h"

namespace quennet {

/// Its child "List" holds one button for each action. Nothing opens it: place the template "Online/TestSDK".
class TestSDK : public Component {
 public:
  static void OnClickBtn(int index);

 private:
  void OnStart() override;
};

}  // namespace quennet
