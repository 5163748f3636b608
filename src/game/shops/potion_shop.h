// The potion shop, which sells two potions a visit.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class PotionShop : public Topic {
 public:
  using Topic::Topic;

  void OpenPotionShop(bool open);

  /// Exists only while the shop is open.
  Ref<Node> root_shop_potion;
};

}  // namespace quennet
