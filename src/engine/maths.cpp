/*
 * Does the engine's arithmetic on vectors, colours, rotations, noise and curves. The functions
 * keep no state, and degenerate input gets a fixed answer instead of a NaN. Normalising gives zero
 * for a vector that is too short, and the rotation builders test for that zero to pick their
 * fallback. Euler() and ToEuler() share one axis order, so a change to one needs the same change
 * in the other.
 */
#include "engine/maths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace quennet {
namespace {

constexpr float kTiny = 0.00001f;

template <class Vector>
Vector NormalizedOrZero(Vector vector) {
  const float length = glm::length(vector);
  return length > kTiny ? vector / length : Vector(0);
}

// Negative angles gain a full turn, so -90 becomes 270. One between -0.0001 and 0 becomes 0,
// because adding 360 could round to 360 itself.
float WrapDegrees(float radians) {
  const float degrees = glm::degrees(radians);
  return degrees < -0.0001f ? degrees + 360 : std::max(degrees, 0.f);
}

/// The slope of the noise at a lattice point, along the offset from it.
float Gradient(Vec2 cell, Vec2 offset) {
  // Going through int lets the mask wrap negative cells too: -1 becomes 255, next to cell 0.
  uint32_t hash = static_cast<uint32_t>(static_cast<int>(cell.x) & 255) * 0x9E3779B1u +
                  static_cast<uint32_t>(static_cast<int>(cell.y) & 255) * 0x85EBCA77u;
  hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
  hash ^= hash >> 13;
  return (hash & 1 ? offset.x : -offset.x) + (hash & 2 ? offset.y : -offset.y);
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  std::string digits(text.substr(1));
  // "#f80" becomes "ff8800" here and "ff8800ff" below.
  if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
  if (digits.size() == 6) digits += "ff";
  uint32_t value = 0;
  const char* end = digits.data() + digits.size();
  // Parsing has to reach the end, so a stray letter among the eight digits is refused.
  if (digits.size() != 8 || std::from_chars(digits.data(), end, value, 16).ptr != end) return std::nullopt;
  const auto channel = [value](int shift) { return static_cast<float>(value >> shift & 255) / 255; };
  return Color{channel(24), channel(16), channel(8), channel(0)};
}

float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }
Vec2 Lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * Clamp01(t); }
Vec3 Lerp(Vec3 from, Vec3 to, float t) { return from + (to - from) * Clamp01(t); }
Color Lerp(Color from, Color to, float t) {
  return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

Vec3 Normalized(Vec3 vector) { return NormalizedOrZero(vector); }

Quat Euler(Vec3 degrees) {
  const Vec3 radians = glm::radians(degrees);
  return glm::angleAxis(radians.y, Vec3(0, 1, 0)) * glm::angleAxis(radians.x, Vec3(1, 0, 0)) *
         glm::angleAxis(radians.z, Vec3(0, 0, 1));
}

Vec3 ToEuler(Quat rotation) {
  const glm::mat3 m = glm::mat3_cast(rotation);
  // Rounding can push the sine just past 1, where asin gives NaN.
  const float sinX = std::clamp(-m[2][1], -1.f, 1.f);
  const float x = WrapDegrees(std::asin(sinX));
  // Looking straight up or down, y and z turn about the same axis; y takes it all.
  if (std::abs(sinX) > 1 - kTiny / 10) return {x, WrapDegrees(std::atan2(-m[0][2], m[0][0])), 0};
  return {x, WrapDegrees(std::atan2(m[2][0], m[2][2])), WrapDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  from = Normalized(from);
  to = Normalized(to);
  return from == Vec3(0) || to == Vec3(0) ? Quat(1, 0, 0, 0) : Quat(from, to);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  forward = Normalized(forward);
  const Vec3 right = Normalized(glm::cross(up, forward));
  // There is no sideways axis when `up` is parallel to `forward` or either is zero.
  if (right == Vec3(0)) return FromToRotation({0, 0, 1}, forward);
  return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  // The remainder matches the hash's period of 256 cells and keeps the casts to int in range.
  const Vec2 point(std::fmod(x, 256.f), std::fmod(y, 256.f));
  const Vec2 cell = glm::floor(point);
  const Vec2 t = point - cell;
  const Vec2 fade = t * t * t * (t * (t * 6.f - 15.f) + 10.f);
  const auto corner = [&](float dx, float dy) { return Gradient(cell + Vec2(dx, dy), t - Vec2(dx, dy)); };
  const float noise = Lerp(Lerp(corner(0, 0), corner(1, 0), fade.x), Lerp(corner(0, 1), corner(1, 1), fade.x), fade.y);
  return Clamp01(0.5f + noise / 2);
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // Written as a negation so that a NaN time also ends here.
  if (!(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;

  const auto slopeAfter = [&](size_t i) {
    const float span = keys[i + 1].time - keys[i].time;
    return span > 0 ? (keys[i + 1].value - keys[i].value) / span : 0;
  };
  // The harmonic mean of the neighbouring slopes keeps the curve between its keys.
  const auto tangentAt = [&](size_t i) {
    const float before = slopeAfter(i == 0 ? 0 : i - 1), after = slopeAfter(std::min(i, keys.size() - 2));
    // Slopes 1 and 3 give 2 * 1 * 3 / 4 = 1.5; slopes of opposite sign give a flat tangent, so a
    // peak stays at its key.
    return before * after > 0 ? 2 * before * after / (before + after) : 0;
  };
  // The time lies strictly between the first and last keys here, so the search stops before the
  // end and the span found is above zero, even with duplicate times.
  size_t i = 0;
  while (keys[i + 1].time <= time) ++i;
  const float span = keys[i + 1].time - keys[i].time;
  const float t = (time - keys[i].time) / span, u = 1 - t;
  return keys[i].value * u * u * (1 + 2 * t) + keys[i + 1].value * t * t * (3 - 2 * t) +
         span * t * u * (tangentAt(i) * u - tangentAt(i + 1) * t);
}

}  // namespace quennet
