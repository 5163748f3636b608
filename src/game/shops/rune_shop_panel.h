// The rune shop's screen, and the small services that other shops and panels share with it.
#pragma once

#include <string>

#include "game/core/topic.h"

namespace quennet {

enum class RuneRare;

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

  /// Writes the texts of the unsold offers again, if the shop is open.
  void Shop_LocalizationRefresh();
  void _refreshRootShopFit(float screenScale2);

  /// A text that rises and fades.
  void MakeShopMoneyFontVfx(Vec3 fromPos, const std::string& str, Color color);
  /// Moves a pop-up sideways until it is inside the screen.
  void SetInsideScreen(Ref<Node> rect) const;
  /// The first entry for a rarity that has none.
  Rare2ShopData GetShopColorData(RuneRare rare) const;

  /// These exist only while the shop is open.
  Ref<Node> root_shop;
  Ref<Text> shop_tmp_money;
  Ref<Button> btn_refreshShop;
};

}  // namespace quennet
