/*
 * Builds cards and answers what each counts as. A card keeps its own weapon and element; the Ex
 * methods work out the effective ones anew on each call from its card rune and the run's runes,
 * and the IsSame tests accept either. Traits such as pairable are looked up in the configuration
 * by the card rune's id, so the data and the run must be in place before these questions are put.
 */
#include "game/data/card_data.h"

#include "base/numbers.h"
#include "game/battle/pair_rules.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune.h"

namespace quennet {

CardData::CardData(int id, CardWeaponType weapon, CardElementType element)
    : id(id), dmg(Game().pairRules->CardBaseDmg(weapon)), weaponType(weapon), elementType(element) {}

CardData::CardData(int id, const CardData& copy)
    : id(id), dmg(copy.dmg), weaponType(copy.weaponType), elementType(copy.elementType) {
  // Copying the list alone would share the rune objects, and a change to one card's rune would
  // show on the other.
  for (const auto& cardRune : copy.cardRuneList) cardRuneList.Add(std::make_shared<CardRune>(*cardRune));
}

void CardData::AddCardRune(std::shared_ptr<CardRune> cardRune) { cardRuneList = {std::move(cardRune)}; }

void CardData::RemoveCardRune(int cardRuneId) {
  cardRuneList.RemoveAll([&](const auto& cardRune) { return cardRune->id == cardRuneId; });
}

// Without a card rune each call makes a new empty one, so a change to it never reaches the card.
std::shared_ptr<CardRune> CardData::CardRune_main() const {
  return cardRuneList.Empty() ? std::make_shared<CardRune>() : cardRuneList[0];
}

int CardData::CardRuneId() const { return cardRuneList.Empty() ? 0 : cardRuneList[0]->id; }

const CardRuneData& CardData::CardRuneRow() const { return *Game().data->id2CardRuneDic[CardRuneId()]; }

bool CardData::Pairable() const { return CardRuneRow().pairable; }

bool CardData::AlwaysUsable() const { return CardRuneRow().alwaysUsable; }

bool CardData::OneShot() const { return CardRuneRow().oneShot; }

int CardData::ExDmg() const { return CardRune_main()->ExDmg(); }

void CardData::OnActive() const { CardRune_main()->OnActive(id); }

CardWeaponType CardData::ExWeaponType() const {
  if (CardRuneId() == Number(Enchantment::Arrowhead)) return CardWeaponType::三角;
  if (weaponType < CardWeaponType::length && Game().run->GetPlayerRuneWithId(Number(Accessory::FunhouseMirror))) {
    // Mirrors the order of the four shapes: spike (0) becomes round (3 - 0), cube (1) becomes
    // triangle (3 - 1). The check above keeps out length (4), which would give -1.
    return static_cast<CardWeaponType>(Number(CardWeaponType::圆圆) - Number(weaponType));
  }
  return weaponType;
}

CardElementType CardData::ExElementType() const {
  for (const RunePtr& rune : Game().run->nowRuneList) {
    // Each rune is asked about the card's own element, so changes do not chain: the first rune
    // that answers another element decides.
    if (const CardElementType element = rune->CulExElement(elementType); element != elementType) return element;
  }
  return elementType;
}

bool CardData::IsSameWeapon(CardWeaponType weapon) const { return weapon == weaponType || weapon == ExWeaponType(); }

bool CardData::IsSameWeapon(const CardData& other) const {
  return IsSameWeapon(other.weaponType) || IsSameWeapon(other.ExWeaponType());
}

bool CardData::IsSameElement(CardElementType element) const {
  return CardRuneId() == Number(Enchantment::Rainbow) || element == elementType || element == ExElementType();
}

bool CardData::IsSameElement(const CardData& other) const {
  // Comes first, so that a grey card matches nothing even under Rainbow.
  if (elementType == CardElementType::length) return false;
  if (IsSameElement(other.elementType)) return true;
  return ExElementType() != elementType && IsSameElement(other.ExElementType());
}

std::string CardData::GetSkinName(CardWeaponType weapon, CardElementType element) {
  return fmt::format("{}-A{}", GetSkinNameWeapon(weapon), Number(element) + 1);
}

std::string CardData::GetSkinNameWeapon(CardWeaponType weapon) { return fmt::format("E{}", Number(weapon) + 1); }

}  // namespace quennet
