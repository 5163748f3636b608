/*
 * Turns a card's weapon, element and level into what its attack shows and plays: effect templates,
 * a flight path with its timing, colours, sprites and sound events. Two constant tables, indexed
 * by the number of the enum, hold what differs by weapon and by element, while templates and
 * sprites are found by names built from those numbers. Levels pass through one clamp before they
 * pick a table entry or a name. Nothing here keeps state between calls, so the functions can be
 * called in any order.
 */
#include "game/battle/card_looks.h"

#include <algorithm>
#include <array>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/effects/particles.h"
#include "engine/services/resources.h"
#include "engine/skeleton/skeleton.h"
#include "framework/math/ucurve.h"
#include "game/data/card_data.h"

namespace quennet {
namespace {

constexpr int kLevels = 3;

// Splits 0xRRGGBB into shares of 255. The shift binds tighter than the mask, so 0xff8a75 gives
// 255, 138 and 117, or about 1, 0.54 and 0.46.
constexpr Color Rgb(int rgb) {
  constexpr float kFull = 255;
  return {static_cast<float>(rgb >> 16) / kFull, static_cast<float>(rgb >> 8 & 0xff) / kFull,
          static_cast<float>(rgb & 0xff) / kFull};
}

struct ElementLook {
  Color lvUpColor;
  Color trailColor;
  // Goes into the name of a sound event; elements may share a word, so it does not identify one.
  const char* soundWord;
};

/// By element; the last is that of a card without one.
constexpr std::array<ElementLook, 7> kElements = {{
    {Rgb(0xf0524f), Rgb(0xff8a75), "red"},
    {Rgb(0xffc93c), Rgb(0xffe98a), "yellow"},
    {Rgb(0x55c25b), Rgb(0xa3e87f), "green"},
    {Rgb(0x3fa2f7), Rgb(0x8fd6ff), "blue"},
    {Rgb(0xa06af0), Rgb(0xcfa6ff), "red"},
    {Rgb(0xff86c2), Rgb(0xffc2e0), "red"},
    {Rgb(0x8d92b3), Rgb(0xc3c7dc), "red"},
}};

struct WeaponLook {
  const char* soundWord;
  /// By level: how far the path bows out, as a share of its length, and the seconds of the flight.
  std::array<float, kLevels> bow;
  std::array<float, kLevels> duration;
};

/// Spikes dart, cubes are lobbed, triangles curve like a boomerang and rounds swing.
constexpr std::array<WeaponLook, 4> kWeapons = {{
    {"jian", {0.06f, 0.05f, 0.1f}, {0.3f, 0.22f, 0.25f}},
    {"fang", {0.14f, 0.18f, 0.25f}, {0.4f, 0.36f, 0.4f}},
    {"xuan", {0.2f, 0.34f, 0.42f}, {0.4f, 0.42f, 0.48f}},
    {"yuan", {0.12f, 0.22f, 0.3f}, {0.36f, 0.34f, 0.38f}},
}};

// Keeps a level within the three entries of the tables: -1 counts as 0, and 5 as 2.
int Strength(int level) { return std::clamp(level, 0, kLevels - 1); }

}  // namespace

Ref<Node> GetCardTrailVfx(CardWeaponType weapon) {
  return Resources::Get().LoadTemplate(Format("Vfx/trail_{0}", Number(weapon)));
}

TrailPath GetCardTrailPath(CardWeaponType weapon, int level) {
  constexpr int kPoints = 25;
  const WeaponLook& look = kWeapons.at(Number(weapon));
  // Time runs along the first number and progress along the second: half the time covers 32% of
  // the path, and the last 15% covers the remaining 24%.
  const Curve speedingUp{{{0, 0}, {0.5f, 0.32f}, {0.85f, 0.76f}, {1, 1}}};
  return {BowedPath(1, look.bow.at(Strength(level)), kPoints), speedingUp, look.duration.at(Strength(level))};
}

Ref<Node> MakeCardHitVfx(CardWeaponType weapon, CardElementType element, int level, Ref<Node> parent) {
  const Ref<Node> hit = Instantiate(Resources::Get().LoadTemplate(Format("Vfx/hit_{0}", Strength(level))), parent);
  hit->FirstInTree<Skeleton>()->SetSkin(CardData::GetSkinNameWeapon(weapon));
  for (const Ref<Graphic>& graphic : hit->AllInTree<Graphic>()) graphic->color = GetTrailColor(element);
  return hit;
}

Ref<TrailRenderer> SetCardTrailVfxColor(Ref<Node> trail, Color color) {
  const Ref<TrailRenderer> renderer = trail->FirstInTree<TrailRenderer>();
  if (renderer) {
    // Drops the points already laid down, so that no streak from an earlier place is drawn in the
    // new colour.
    renderer->Clear();
    renderer->material.SetColor("_TintColor", color);
  }
  for (const Ref<ParticleSystem>& particles : trail->AllInTree<ParticleSystem>()) {
    particles->startColor = particles->otherColor = color;
  }
  return renderer;
}

// For the first weapon and the first element at level 2 the names end in jianFly_02, jianHit_02
// and red_02. The zero is literal, which fits because the clamped level has one digit.
CardFlySounds GetCardFlySfxEvents(CardWeaponType weapon, CardElementType element, int level) {
  const char* stone = kWeapons.at(Number(weapon)).soundWord;
  return {Format("event:/sfx/battle/stones/{0}Fly_0{1}", stone, Strength(level)),
          Format("event:/sfx/battle/stones/{0}Hit_0{1}", stone, Strength(level)),
          Format("event:/sfx/battle/anim/{0}_0{1}", kElements.at(Number(element)).soundWord, Strength(level))};
}

Color GetTrailColor(CardElementType element) { return kElements.at(Number(element)).trailColor; }

Color GetLvUpColor(CardElementType element) { return kElements.at(Number(element)).lvUpColor; }

const Sprite* GetWeaponImg(CardWeaponType weapon) {
  return Resources::Get().LoadSprite(Format("Card/weapon_{0}", Number(weapon)));
}

const Sprite* GetWeaponBgImg(CardWeaponType weapon) {
  return Resources::Get().LoadSprite(Format("Card/light_{0}", Number(weapon)));
}

std::string BowedPath(float length, float bow, int pointCount) {
  List<Vec2> points;
  for (int i = 0; i < pointCount; ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(pointCount - 1);
    // A parabola that is 0 at both ends and reaches `bow` halfway, where 4 * 0.5 * 0.5 is 1. The
    // division above needs at least two points; with 25, point 12 is the middle.
    points.Add({4 * bow * along * (1 - along), length * along});
  }
  return UCurve::PointsToBase64(points);
}

}  // namespace quennet
