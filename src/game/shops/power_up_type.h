// The kinds of improvement that the weapon shop offers and the card select applies.
#pragma once

namespace quennet {

enum class PowerUpType {
  手牌,  // hand size
  换牌,  // card changes
  生命,  // hit points
  牌型,  // level up a pair type
  升卡,  // level up the cards of one kind
  造卡,  // make a card
  减卡,  // destroy a card
  宝箱,  // chest
  附魔,  // give the cards of one kind a card rune
};

}  // namespace quennet
