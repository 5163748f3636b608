/*
 * Turns the two letters of a card in a stage's deck into its element and weapon.
 */
#include "game/data/card_types.h"

#include <string_view>

#include "base/log.h"

namespace quennet {

CardWeaponAndElement CardWeaponAndElement::FromChar(char eChar, char wChar) {
  constexpr std::string_view kElements = "RYGBMPL";
  constexpr std::string_view kWeapons = "jfsy";

  CardWeaponAndElement card;
  // A letter's place in the string is its enum value: 'B' stands at 3, which is 蓝. Both strings
  // must therefore follow the order of the enums.
  if (const size_t element = kElements.find(eChar); element != kElements.npos) {
    card.element = static_cast<CardElementType>(element);
  } else {
    Log::Error("配表错误：非法元素类型[{}]", eChar);
  }
  if (const size_t weapon = kWeapons.find(wChar); weapon != kWeapons.npos) {
    card.weapon = static_cast<CardWeaponType>(weapon);
  } else {
    Log::Error("配表错误：非法石头类型[{}]", wChar);
  }
  return card;
}

}  // namespace quennet
