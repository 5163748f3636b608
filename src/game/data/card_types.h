// The shapes and colours of cards.
#pragma once

#include <cstdint>

namespace quennet {

enum class CardWeaponType : uint8_t {
  尖尖,  // spike
  方方,  // cube
  三角,  // triangle
  圆圆,  // round
  length
};

enum class CardElementType : uint8_t {
  红,     // red
  黄,     // yellow
  绿,     // green
  蓝,     // blue
  紫,     // purple
  粉,     // pink
  length  // also a grey card, which has no element
};

/// A card as a stage's fixed deck names it.
struct CardWeaponAndElement {
  /// Elements are R Y G B M P L and weapons j f s y. Another letter is logged as an error and counts as the first.
  static CardWeaponAndElement FromChar(char eChar, char wChar);

  bool operator==(const CardWeaponAndElement&) const = default;

  CardElementType element = CardElementType::红;
  CardWeaponType weapon = CardWeaponType::尖尖;
};

}  // namespace quennet
