// The rune shop: its offers and prices, buying, selling and refreshing.
#pragma once

#include "game/core/topic.h"
#include "game/data/fwd.h"
#include "game/runes/rune_types.h"

namespace quennet {

class RuneShop : public Topic {
 public:
  static constexpr int kSlots = 3;
  /// In `nowShopSelling`.
  static constexpr int kSold = -1;

  using Topic::Topic;

  /// Without `refreshItem` the offers are those of `nowShopSelling`; without `withAni` there is no scene switch.
  void OpenShop(bool open, bool refreshItem = true, bool withAni = true);
  void RefreshShop(bool doShowAni, bool refreshRune, bool fromRefreshBtn);
  void OnClickShopRuneItemBuyButton(int index);
  /// Sells the rune of the description box.
  void OnClickSellRune();

  /// The run's money and any credit on top of it.
  int UsableMoney() const;
  /// A seeded pick among the runes of that rarity that may be offered; 0 when there is none.
  int RollRandomRuneWithRare(RuneRare runeRare);

  /// The row of the shop being visited, of whichever kind; may be null.
  const ShopData* nowShopData = nullptr;
  /// The rune id in each slot: 0 for none, or `kSold`.
  List<int> nowShopSelling = List<int>::Filled(kSlots);
  List<RunePtr> nowSellingRuneData = List<RunePtr>::Filled(kSlots);
  /// What each slot costs; runes may lower it.
  List<int> nowSellingRunePrice = List<int>::Filled(kSlots);
  /// A pick in the weapon shop is pending.
  bool holdShopBuy = false;
  bool sellAning = false;
};

}  // namespace quennet
