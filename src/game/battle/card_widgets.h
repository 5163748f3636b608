// The two components that every picture of a card may carry.
#pragma once

#include "engine/input/pointer.h"
#include "game/battle/battle_types.h"

namespace quennet {

/// Relays the pointer to two callbacks.
class CardBtn : public Component, public PressHandler, public EnterHandler {
 public:
  void OnPointerDown(const PointerEvent&) override { Invoke(onPointDown); }
  void OnPointerEnter(const PointerEvent&) override { Invoke(onPointEnter); }

  Action onPointDown;
  Action onPointEnter;
};

/// Shows the icons of a card's runes on copies of its first child.
class CardRunesContainer : public Component {
 public:
  void DisplayCardData(const CardData& card);
  void DisplayCardData(int cardRuneId);

 private:
  void Display(const List<int>& cardRuneIds);
};

}  // namespace quennet
