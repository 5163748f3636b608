// What the player sees when a rune acts. Most of these also make the change that they show.
#pragma once

#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

/// For a rune without a slot the change is still made, and the drawing at the slot left out.
class RuneEffects : public Topic {
 public:
  using Topic::Topic;

  /// The slot glows.
  void MakeRuneGetEffectedVfx(const std::shared_ptr<Rune>& rune, bool refreshInfo = false);
  void MakeGiftRuneGetEffectedVfx(const std::shared_ptr<GiftRune>& giftRune);

  /// These pause the game, and add or remove the rune about a second later. A full bar takes no rune.
  void RuneGetVfx(std::shared_ptr<Rune> rune);
  void RuneBreakVFX(std::shared_ptr<Rune> rune);
  /// Removes the blessing at once.
  void MakeGiftRuneBreakVfx(std::shared_ptr<GiftRune> giftRune);

  /// These add the money.
  void MakeRuneGetMoneyVfx(const std::shared_ptr<Rune>& rune, int money);
  void MakeGiftRuneGetMoneyVfx(const std::shared_ptr<GiftRune>& giftRune, int money);
  void MakeCardGetMoneyVfx(int money, int cardId);

  /// Raises the rune's extra damage, and its extra combo or else its multiplier.
  void MakeRuneAni_upExVal(const std::shared_ptr<Rune>& rune, int deltaDmg, float deltaCombo, float deltaComboMul);
  /// With `withAni` these count one turn down, and tell whether the counter reached 0. Unless `zeroEnd`, the enable
  /// counter then starts again.
  bool MakeRuneAni_refreshEnableTurn(const std::shared_ptr<Rune>& rune, bool withAni, bool zeroEnd = false);
  bool MakeRuneAni_refreshDisableTurn(const std::shared_ptr<Rune>& rune, bool withAni);

 private:
  Ref<Text> ShowMoney(Vec2 at, Vec3 coinsFrom, int money);
  void NameTheBrokenRune(const Rune& rune);
};

}  // namespace quennet
