// The choose-one panel for upgrading the deck or a pair type, and the deck operations behind it.
#pragma once

#include "game/core/topic.h"
#include "game/data/card_types.h"
#include "game/shops/power_up_type.h"

namespace quennet {

enum class CardElementType : uint8_t;
enum class CardWeaponType : uint8_t;

class CardSelect : public Topic {
 public:
  using Topic::Topic;

  /// Closing applies the choice and ignores the other arguments. `fromRune` is the id of a rune that asked for it.
  void OpenCardSelect(bool open, PowerUpType selectType = PowerUpType::牌型, int fromRune = 0);
  void OnClickCardSelect(int index);
  void OnClickCardSelectSkip();
  void OnClickCardSelectConfirm();

  void SameTypeCardLvUp(CardElementType element, CardWeaponType weapon, int lvAdd);
  void SingleCardLvUp(int cardId, int lvAdd);
  void SameTypeCardAddTag(CardElementType element, CardWeaponType weapon, int cardRuneId);
  /// A seeded pick from `shopCardRuneList`.
  int GetRandomCardRuneID();

  /// Exists only while the panel is open.
  Ref<Node> root_cardSelect;
  /// The card runes that this run is offered; a repeated id weighs more.
  List<int> shopCardRuneList;
};

}  // namespace quennet
