// The rune shop: its offers and prices, buying, selling and refreshing.
#pragma once

#include <string>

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
  /// Builds and shows the offers, which `refreshRune` rolls first.
  void RefreshShop(bool refreshRune, bool fromRefreshBtn);
  void OnClickShopRuneItemBuyButton(int index);
  void OnClickRefreshButton();
  /// Sells the rune of the description box.
  void OnClickSellRune();

  /// The run's money and any credit on top of it.
  int UsableMoney() const;
  int RefreshPrice() const;
  int runeRefreshModify() const;
  bool HasOffer(int slot) const;
  bool Offers(RuneRare rare) const;

  // The rolls (rune_shop_rolls.cpp).

  /// Three different ids, with 0 for those that there is no candidate for. Makes that shop the current one.
  List<int> RollShop(std::string shopId);
  /// 1 for a rune that may be offered, else 0.
  float GetRuneRollMult(int runeId, const List<int>& nowEquip, int charaLv) const;
  /// Logs how often the first hero's runes come up in that many shops.
  void RollShopByTime(int times);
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

 private:
  void Open(bool refreshItem, bool withAni);
  void Start(bool refreshItem);
  void Close();
  void LeaveFirstShop();
  List<int> DrawOffers();
  /// Sets the weight of every candidate in the profile's list.
  void WeighCandidates(const std::function<float(const RuneData&)>& factor);
  void StoreStock() const;
  /// Stores the run after a purchase, a refresh, a sale or the visit's end.
  void StoreUse() const;
  bool MayBuy(int slot) const;
  void FinishSale(const RunePtr& rune);
};

}  // namespace quennet
