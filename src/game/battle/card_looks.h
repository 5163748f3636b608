// The effects, paths, colours and sounds of a card, by its weapon and element and the strength of the hit.
#pragma once

#include "engine/fwd.h"
#include "game/battle/battle_types.h"

namespace quennet {

struct TrailPath {
  /// The curve from the card to the enemy, as a count and that many points in Base64.
  std::string plc_base64;
  /// From 0 to 1 over the flight.
  Curve timeCurve;
  float duration = 0.5f;
};

struct CardFlySounds {
  std::string fly, hit, elementHit;
};

Ref<Node> GetCardTrailVfx(CardWeaponType weapon);
TrailPath GetCardTrailPath(CardWeaponType weapon, int level);
/// A new effect in the weapon's shape and the element's colour, the larger the higher the level.
Ref<Node> MakeCardHitVfx(CardWeaponType weapon, CardElementType element, int level, Ref<Node> parent);
/// Tints the first trail and all the particles of an effect. Returns that trail, if it has one.
Ref<TrailRenderer> SetCardTrailVfxColor(Ref<Node> trail, Color color);
CardFlySounds GetCardFlySfxEvents(CardWeaponType weapon, CardElementType element, int level);

Color GetTrailColor(CardElementType element);
Color GetLvUpColor(CardElementType element);
inline Color GetPairColor(CardElementType element) { return GetLvUpColor(element); }
/// The weapon's stone in white, to be tinted.
const Sprite* GetWeaponImg(CardWeaponType weapon);
/// The glow behind a card.
const Sprite* GetWeaponBgImg(CardWeaponType weapon);

/// The text of a path from the origin to (0, `length`) that bows out sideways by `bow`.
std::string BowedPath(float length, float bow, int pointCount);

}  // namespace quennet
