// The weapon shop, where the player takes one free power-up.
#pragma once

#include "game/core/topic.h"
#include "game/shops/power_up_type.h"

namespace quennet {

class WeaponShop : public Topic {
 public:
  using Topic::Topic;

  /// A `tempShop` opens over another shop and leaves the rune bar and the map's tile alone.
  void OpenWeaponShop(bool open, bool tempShop = false);
  void OnClickPowerUpItem(int index);
  void RefreshWeaponShopItemUi();

  /// Exists only while the shop is open.
  Ref<Node> root_shop_weapon;
  List<PowerUpType> nowSellingPowerUpData = List<PowerUpType>::Filled(3);
  /// The card rune that comes with the enchantment on offer.
  int shop_weapon_nowCardRune = 0;
};

}  // namespace quennet
