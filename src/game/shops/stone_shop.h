// The stone shop, which gives away one of three enchanted cards.
#pragma once

#include "game/core/topic.h"
#include "game/data/fwd.h"

namespace quennet {

class StoneShop : public Topic {
 public:
  using Topic::Topic;

  void OpenStoneShop(bool open);
  /// Takes that card, after which the shop closes by itself.
  void OnClickShopStoneItem(int index);
  /// Scales the shop's parts to the window's width; a resize while it is open calls it again.
  void FitToScreen();

  /// Exists only while the shop is open.
  Ref<Node> root_shop_stone;
  List<std::shared_ptr<CardData>> sellingStone;

 private:
  void InitShop_Stone();
  void Enter();
  void Leave();
  void RefreshShop_Stone();
  void RollOffers();
  void OnClickReroll();
  /// Shows the stone, and the new card of the deck that it came on.
  void MakeBuyStoneEffect(int cardRuneId, const CardData& card);
  int RerollCost() const;
  void ShowMoney() const;
};

}  // namespace quennet
