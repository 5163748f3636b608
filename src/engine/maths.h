// Vectors, colours, rectangles and curves. X points right, y up and z away from the viewer.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace quennet {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  /// "#rgb", "#rrggbb" or "#rrggbbaa".
  static std::optional<Color> FromHex(std::string_view text);

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
  bool operator==(const Color&) const = default;

  float r = 1, g = 1, b = 1, a = 1;
};

inline constexpr Color kWhite{1, 1, 1}, kBlack{0, 0, 0}, kClear{0, 0, 0, 0}, kGrey{0.5f, 0.5f, 0.5f};
inline constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kYellow{1, 235 / 255.f, 4 / 255.f};

struct Rect {
  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  /// The point at a fraction of the width and height.
  Vec2 At(Vec2 fraction) const { return min + size * fraction; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < Max().x && p.y < Max().y; }
  bool operator==(const Rect&) const = default;

  Vec2 min;
  Vec2 size;
};

struct Ray {
  Vec3 At(float distance) const { return origin + direction * distance; }

  Vec3 origin;
  Vec3 direction;
};

constexpr float Clamp01(float value) { return value < 0 ? 0 : value > 1 ? 1 : value; }
/// These clamp `t` to [0, 1].
float Lerp(float from, float to, float t);
Vec2 Lerp(Vec2 from, Vec2 to, float t);
Vec3 Lerp(Vec3 from, Vec3 to, float t);
Color Lerp(Color from, Color to, float t);

/// The zero vector when the length is at most 0.00001.
Vec3 Normalized(Vec3 vector);

/// Angles in degrees, applied about z, then x, then y.
Quat Euler(Vec3 degrees);
/// Each angle in [0, 360).
Vec3 ToEuler(Quat rotation);
/// The shortest turn from one direction to another; no turn when either is zero.
Quat FromToRotation(Vec3 from, Vec3 to);
/// Turns z to `forward`, with y as near to `up` as it can be.
Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

/// Gradient noise in [0, 1], with features about one unit apart.
float PerlinNoise(float x, float y);

/// A smooth curve through keys that never overshoots them, flat beyond the ends. In a scene: "0:0 0.3:1 1:0".
struct Curve {
  struct Key {
    float time;
    float value;
  };

  /// 0 when there are no keys.
  float Evaluate(float time) const;

  std::vector<Key> keys;
};

}  // namespace quennet
