// What the rune shop's screen shares with other panels.
#include "base/numbers.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/runes/rune_types.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {
namespace {

// The gap kept at the left and right, in the units of the root's size.
constexpr float kScreenMargin = 0.25f;

// Turns one row of the table into its entry. `light` goes into two fields, and each hex string has
// to parse, since no colour stands in for one that does not.
Rare2ShopData Look(RuneRare rare, std::string skin, std::string_view light, std::string_view base,
                   std::string_view shade) {
  const auto color = [](std::string_view hex) { return Color::FromHex(hex).value(); };
  return {Number(rare), color(light), kWhite, color(shade), color(base), color(light), std::move(skin)};
}

}  // namespace

// Moves the rect sideways only. Its local x is measured against half the root's width, so its
// parent has to be centred on the root and its own pivot has to be in its middle.
void RuneShopPanel::SetInsideScreen(Ref<Node> rect) const {
  const float edge = game.roots->uiRoot->Size().x / 2;
  const float halfWidth = rect->localScale.x * rect->Size().x / 2;
  Vec3 position = rect->LocalPosition();
  // Whatever comes nearer the side than the margin moves in, so that nothing stands flush with it.
  if (position.x + halfWidth > edge - kScreenMargin) {
    // With a root 20 wide the limit is 10 - 0.25 = 9.75, so a rect 4 wide at x = 9 moves to 7.75.
    position.x = edge - kScreenMargin - halfWidth;
  } else if (position.x - halfWidth < -edge + kScreenMargin) {
    position.x = -edge + kScreenMargin + halfWidth;
  }
  rect->SetLocalPosition(position);
}

Rare2ShopData RuneShopPanel::GetShopColorData(RuneRare rare) const {
  // Built on the first call and kept for later ones.
  static const List<Rare2ShopData> rare2Colors_shop = {Look(RuneRare::普通, "C_5", "#c3c7dc", "#8d92b3", "#62668a"),
                                                       Look(RuneRare::高级, "C_4", "#a3e87f", "#55c25b", "#2f8a4e"),
                                                       Look(RuneRare::稀有, "C_3", "#8fd6ff", "#3fa2f7", "#2a66c4"),
                                                       Look(RuneRare::传说, "C_2", "#cfa6ff", "#a06af0", "#6a41b8"),
                                                       Look(RuneRare::神话, "C_1", "#ffc27a", "#ff9440", "#d4622a")};
  const int index = rare2Colors_shop.FindIndex([&](const Rare2ShopData& entry) { return entry.rare == Number(rare); });
  // A rarity without an entry gives a negative index, which is raised to 0, the row of 普通.
  return rare2Colors_shop[std::max(index, 0)];
}

}  // namespace quennet
