// The window in which a typed code is exchanged for its rewards, once for each profile.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class GiftCode : public Topic {
 public:
  using Topic::Topic;

  void OpenGiftCode(bool open);

 private:
  void Redeem();

  Ref<Node> root_giftCode;
};

}  // namespace quennet
