// One card of the run's deck.
#pragma once

#include <string>

#include "base/list.h"
#include "game/data/fwd.h"

namespace quennet {

class CardData {
 public:
  /// With the configured base damage of its weapon.
  CardData(int id, CardWeaponType weapon, CardElementType element);
  /// A deep copy under a new id.
  CardData(int id, const CardData& copy);

  /// Replaces the card rune that it had.
  void AddCardRune(std::shared_ptr<CardRune> cardRune);
  void RemoveCardRune(int cardRuneId);
  void ChangeElement(CardElementType element) { elementType = element; }
  // Cards have no levels or grades; runes that ask find none.
  void LvUp(int /*toAdd*/) {}
  void ResetLv() {}
  bool IsAdvanced() const { return false; }
  bool IsSteel() const { return false; }

  /// Never null: without a card rune, an empty one with the id 0.
  std::shared_ptr<CardRune> CardRune_main() const;
  bool Pairable() const;
  bool AlwaysUsable() const;
  bool OneShot() const;
  bool IsItemCard() const { return !Pairable(); }
  int ExDmg() const;
  /// The card rune's effect, when the card is scored.
  void OnActive() const;

  /// What the card counts as under its card rune and the run's runes.
  CardWeaponType ExWeaponType() const;
  CardElementType ExElementType() const;
  bool IsSameWeapon(CardWeaponType weapon) const;
  bool IsSameWeapon(const CardData& other) const;
  bool IsSameElement(CardElementType element) const;
  /// Not symmetric: only this card's wild rune or changed element widens the test.
  bool IsSameElement(const CardData& other) const;

  /// "E1-A1" is a red spike.
  static std::string GetSkinName(CardWeaponType weapon, CardElementType element);
  static std::string GetSkinNameWeapon(CardWeaponType weapon);

  int id;
  int dmg;
  /// At most one.
  List<std::shared_ptr<CardRune>> cardRuneList;
  CardWeaponType weaponType;
  CardElementType elementType;

 private:
  int CardRuneId() const;
  const CardRuneData& CardRuneRow() const;
};

}  // namespace quennet
