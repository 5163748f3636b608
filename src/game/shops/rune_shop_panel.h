// The rune shop's screen, and the small services that other shops and panels share with it.
#pragma once

#include <string>

#include "game/core/topic.h"
#include "game/runes/rune_types.h"
#include "game/shops/shop_rune_item_ui.h"

namespace quennet {

/// How a rarity looks.
struct Rare2ShopData {
  int rare = 0;
  Color color_name, color_rare, color_rare_outLine, color_rare_bg, color_iconBg;
  /// A skin of the rig behind an event's item: "C_1" to "C_5", from the rarest down.
  std::string vfx;
  const Sprite* bg = nullptr;
};

class RuneShopPanel : public Topic {
 public:
  using Topic::Topic;

  void InitShop();
  void DestroyShop();
  /// The keeper, the hero and the purse appear, and then, unless the stock is fixed, the refresh button.
  void Greet(bool fixedStock, Action onReady);
  /// The keeper plays that gesture as they show.
  void ShowOffers(bool justRolled, const char* gesture);
  /// The purse, the price of a refresh, and the shades over what the purse cannot pay.
  void RefreshPrices();

  void RefuseForMoney(int slot);
  void RefuseForRoom(int slot, bool isArti);
  void RefuseRefresh();
  /// Red words that rise beneath the shop's bar, under `under` (the purse, or the row that has no room).
  void SayBeneathTheBar(std::string_view key, Ref<Node> under);
  /// The rune has joined the run already.
  void ShowPurchase(int slot, const Rune& rune, int price);
  void ShowRefresh(int charge);
  /// The rune's slot in the shop's copy of the bar, or none.
  Ref<Node> BarSlotOf(const RunePtr& rune) const;
  /// The icon vanishes and a coin flies to the purse; `onPaid` runs even if the shop has closed by then.
  void ShowSale(Ref<Node> barSlot, Action onPaid);
  void ShowIncome(int amount);

  /// Writes the texts of the unsold offers again, if the shop is open.
  void Shop_LocalizationRefresh();
  void _refreshRootShopFit(float screenScale2);

  /// A change of money that rises and fades beside `purse`, the number on the purse's pill, at the pill's scale.
  void MakeShopMoneyFontVfx(const Node& purse, const std::string& str, Color color);
  /// Moves a pop-up sideways until it is inside the screen.
  void SetInsideScreen(Ref<Node> rect) const;
  /// The first entry for a rarity that has none.
  Rare2ShopData GetShopColorData(RuneRare rare) const;
  /// The talismans' note takes the room that the widest figure of a purchase leaves it beside the purse: once the
  /// window changes, and once the row has its slots.
  void FitTalismansNote();

  /// These exist only while the shop is open.
  Ref<Node> root_shop;
  Ref<Text> shop_tmp_money;
  Ref<Button> btn_refreshShop;
  Ref<Skeleton> shop_spine_boss;
  /// A bought rune is on its way to the bar.
  bool shop_buyAning = false;

 private:
  void OnClickExit();
  void OnClickShopBoss();
  void ShowShopBubble(const std::string& str);
  /// The keeper says what kind of rune the mark before an offer's name stands for.
  void TellRuneKind(int slot);
  void QueueKeeperIdle();
  void ShowOffer(int slot, bool doAni);
  void RevealRareOffers();
  void FadeOffersIn();
  void ShopRuneGetVfx(const ShopRuneItemUI& fromTarget, bool isArti);
  void ShowTalismanHint(const Rune& rune);
  /// Narrows `figure`, which rises `rise` from where it stands, until it ends clear of the talismans' note.
  void KeepClearOfTalismansNote(Text& figure, float rise) const;

  Ref<Node> shop_root_bubble;
  /// The keeper's word on the kind of an offer, over the counter.
  Ref<Node> kindLine;
  std::shared_ptr<DoTweenTask> kindLineEnd;
  List<ShopRuneItemUI> shopRuneItemUIList;
  /// The talismans' note's width in the scene, where the window leaves it room.
  float taliNoteWidth = 0;
};

}  // namespace quennet
