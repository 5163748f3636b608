// The stone shop, which gives away one of three enchanted cards.
#pragma once

#include "game/core/topic.h"
#include "game/data/fwd.h"
#include "game/map/map_records.h"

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
  /// Shows the offers that the shop's tile keeps, or rolls new ones when `reroll` or when it keeps none, and stores
  /// them on the tile.
  void RefreshShop_Stone(bool reroll);
  void RollOffers();
  /// The map's shop tile that opened the shop, or none when an event did.
  MapTilePtr ShopTile() const;
  void StoreOffers() const;
  /// The offers that the tile keeps, when they are whole and such as the shop rolls; false otherwise.
  bool RestoreOffers();
  void OnClickReroll();
  /// Shows the stone, and the new card of the deck that it came on.
  void MakeBuyStoneEffect(int cardRuneId, const CardData& card);
  int RerollCost() const;
  void ShowMoney() const;
};

}  // namespace quennet
