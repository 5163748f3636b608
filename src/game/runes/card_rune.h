// The mark that one card can carry, and its definition.
#pragma once

#include <string>

#include "base/json_fwd.h"
#include "game/runes/rune_ids.h"
#include "game/runes/rune_types.h"

namespace quennet {

struct Sprite;

struct CardRuneData {
  /// That of a card without a mark.
  CardRuneData() = default;
  /// A flag of the row's "config" counts by being present.
  explicit CardRuneData(const Json& row);

  int id = 0;
  const Sprite* img = nullptr;
  List<std::string> args;
  /// False makes an item card.
  bool pairable = true;
  /// The card stays in the play although it is not in the pair.
  bool alwaysUsable = false;
  /// The card leaves the run once it has acted.
  bool oneShot = false;
  /// Scoring the card copies it into the deck.
  bool breed = false;
  int exDmg = 0;
  int exCombo = 0;
  float exCombo_mul = 0;
  /// Text keys.
  std::string title;
  std::string desc;

 private:
  void OnGenerate();
};

/// A value, copied with its card.
class CardRune {
 public:
  CardRune() = default;
  explicit CardRune(int id) : id(id) {}

  const CardRuneData& Data() const;
  bool Is(Enchantment enchantment) const { return id == static_cast<int>(enchantment); }
  std::string Desc() const;

  int ExDmg() const;
  /// For a Lucky Penny this draws from the seeded sequence.
  int ExCombo() const;
  float ExCombo_mul() const { return Data().exCombo_mul; }

  /// The card is scored.
  void OnActive(int cardId) const;
  void TriEvent(RuneEvent event, int cardId);

  int id = 0;
  /// What the card has gained by being played.
  float stack_float = 0;

 private:
  int IntArgument(int index) const;
  void AfterPlayed(int cardId);
};

}  // namespace quennet
