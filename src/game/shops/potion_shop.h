// The potion shop, which sells two potions a visit.
#pragma once

#include "game/core/topic.h"

namespace quennet {

struct SellingPotionItem {
  /// -1 once it is bought.
  int id = 0;
  int price = 0;
};

class PotionShop : public Topic {
 public:
  using Topic::Topic;

  void OpenPotionShop(bool open);
  void OnClickShopPotionItem(int index);
  /// Scales the shop's parts to the window's width; a resize while it is open calls it again.
  void FitToScreen();

  /// Exists only while the shop is open.
  Ref<Node> root_shop_potion;
  List<SellingPotionItem> sellingPotion;

 private:
  void InitShop_Potion();
  void Enter();
  void Leave();
  void RefreshShop_Potion();
  void RollOffers();
  void ShowMoney() const;
};

}  // namespace quennet
