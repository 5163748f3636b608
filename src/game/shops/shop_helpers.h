// What the four shops and the card select do alike.
#pragma once

#include <string>
#include <string_view>

#include "engine/fwd.h"

namespace quennet {

class GameMain;

/// An instance of that template among the pop-up panels, in the current language.
Ref<Node> MakeShopPanel(GameMain& game, std::string_view templatePath);
/// An unclickable panel still stops taps.
void SetClickable(Ref<Node> panel, bool clickable);
/// The id of the shop being visited as a number, or 0: the sub-stage of the statistics.
int ShopSubStage(const GameMain& game);
/// Puts the whole deck back on the draw pile.
void ResetDrawPile(GameMain& game);
/// Stores the run with the tile that opened the shop used up, if one did, then runs its key events, clears its event
/// and forgets it.
void ConsumeShopTile(GameMain& game);
/// Stores what a sale or a service did to the run at once, so that a restart neither undoes it nor offers it again.
/// The rune shop's tile keeps its stock, and the run is stored as it stands; the other shops are used up by leaving,
/// and the stored run has their tile gone already. An event that is open stores the run when it ends.
void SaveShopUse(GameMain& game);

/// The number with the coin after it.
std::string PriceText(int price);
/// The price rises in red from beside `purse`.
void ShowPayment(GameMain& game, Ref<Node> purse, int price);
/// The pill that the purse's number `purse` is written on.
const Node& PillOf(const Node& purse);
/// Where a change of money begins to rise, its left side there: beside the pill of the purse whose number is
/// `purse`, clear of the number however long either grows.
Vec3 BesidePurse(const Node& purse);
/// A red hint above the node.
void ShowHintAbove(GameMain& game, Ref<Node> node, const std::string& text);
/// The hint of that key and the sound of a refusal.
void Refuse(GameMain& game, Ref<Node> node, std::string_view hintKey = "shop_moneyNeed");
void Shake(Ref<Node> node, Action onEnd = {});
/// The button ignores taps while it shakes.
void ShakeButton(Ref<Button> button);
/// The keeper, the show of a purchase and the offers of a small shop at the window's scale: the offers at rest take the
/// new one, while one on its way in or out keeps to its motion. A resize calls it again.
void FitShopParts(Ref<Node> shop, float scale);
/// Shrinks the node to nothing and deactivates it.
void ShrinkAway(Ref<Node> node);

/// Picks one of a keeper's two gestures; the first is a little rarer.
const char* PickGesture(const char* first, const char* second);

}  // namespace quennet
