// The stone shop, which gives away one of three enchanted cards.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class StoneShop : public Topic {
 public:
  using Topic::Topic;

  void OpenStoneShop(bool open);

  /// Exists only while the shop is open.
  Ref<Node> root_shop_stone;
};

}  // namespace quennet
