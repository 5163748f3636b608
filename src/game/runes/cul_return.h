// What a rune adds to a play: one effect on a number, and the four of them that one trigger can have.
#pragma once

#include <optional>
#include <string>

#include "game/runes/rune_types.h"

namespace quennet {

struct CulReturn {
  enum class CulType { none, add, mul, reCul, addMoney, addHpRatioDmg };

  CulReturn() = default;
  CulReturn(CulType type, float value) : culType(type), val(value) {}
  /// Reads an argument of that rune: "3" adds, "x2" and any "@…Mul" multiply, "30%" is a share of the enemy's HP.
  CulReturn(const std::string& argument, const Rune& rune);

  static CulReturn None() { return {}; }
  static CulReturn Add(float value) { return {CulType::add, value}; }
  static CulReturn Mul(float value) { return {CulType::mul, value}; }
  /// The cards are scored again, `times` times but at least once.
  static CulReturn Again(List<int> cards, int times = 0) {
    return CulReturn(CulType::reCul, static_cast<float>(times)).Marking(std::move(cards));
  }

  /// The same effect with another value, with its value multiplied, and with the cards that earned it. No effect
  /// stays no effect.
  CulReturn Valued(float value) const { return {culType, value}; }
  CulReturn Times(int count) const { return Valued(val * static_cast<float>(count)); }
  CulReturn Marking(List<int> cards) const {
    CulReturn marked = *this;
    if (IsValid()) marked.showingCardId = std::move(cards);
    return marked;
  }

  bool IsValid() const { return culType != CulType::none; }
  /// The number after the effect, rounded. `CulFloat` never multiplies down to less than 1.
  int CulInt(int base) const;
  double CulFloat(double base) const;
  int CulDelta(int base) const { return CulInt(base) - base; }
  /// Such as "+3" or "x1.5".
  std::string CulStr() const;

  CulType culType = CulType::none;
  float val = 0;
  std::optional<List<int>> showingCardId;
};

struct RuneTriggerResult {
  /// Joins a damage buff and a combo buff; a damage buff that pays money or scores again moves to its own slot.
  static RuneTriggerResult Join(const CulReturn& damageBuff, const CulReturn& comboBuff);

  bool IsValid() const { return damage.IsValid() || combo.IsValid() || recul.IsValid() || addMoney.IsValid(); }

  CulReturn damage;
  CulReturn combo;
  CulReturn recul;
  CulReturn addMoney;
  std::optional<List<int>> showingCard;
};

}  // namespace quennet
