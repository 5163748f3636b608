// Bit counts, fast approximations, spring-damper steps and the anatomy of a float, all in single precision.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/maths.h"

namespace quennet::UMath {

inline constexpr float _PI = std::numbers::pi_v<float>;
inline constexpr float _1ON4_PI = _PI / 4;
inline constexpr float _2ON5_PI = 2 * _PI / 5;
inline constexpr float _1ON3_PI = _PI / 3;
inline constexpr float _2ON3_PI = 2 * _PI / 3;
inline constexpr float _1ON2_PI = _PI / 2;
inline constexpr float _3ON2_PI = 3 * _PI / 2;
inline constexpr float _2PI = 2 * _PI;
inline constexpr float Agl2Rad = _PI / 180;
inline constexpr float Rad2Agl = 180 / _PI;
inline constexpr float _Sqrt_2 = std::numbers::sqrt2_v<float>;
inline constexpr float _Sqrt_3 = std::numbers::sqrt3_v<float>;
inline constexpr float _1On3 = 1.0f / 3;
inline constexpr float _Ln2 = std::numbers::ln2_v<float>;

/// The number of 1 bits.
constexpr int PopU(uint32_t x) { return std::popcount(x); }
/// The number of leading 0 bits.
constexpr int NlzU(uint32_t x) { return std::countl_zero(x); }

inline float Min(float x, float y) { return std::min(x, y); }
inline float Max(float x, float y) { return std::max(x, y); }
inline float Abs(float x) { return std::abs(x); }
inline float Sqrt(float v) { return std::sqrt(v); }
inline float Cos(float rad) { return static_cast<float>(std::cos(double{rad})); }
inline float Sin(float rad) { return static_cast<float>(std::sin(double{rad})); }
inline Vec2 CosSin(float rad) { return {Cos(rad), Sin(rad)}; }
inline float CopySign(float x, float sign) { return std::copysign(x, sign); }
inline float _Square(float x) { return x * x; }

/// Close to e^-x for x >= 0.
float FastNegExp(float x);
/// Close to e^-x for x from 0 to 1.
float FasterNegExp01(float x);
float FastAtan(float x);

float _Halflife2Damping(float halflife);
float _Damping2Halflife(float damping);
float _Freq2Stiffness(float freq);
float _Stiffness2Freq(float stiffness);
float _DampRatio2Stiffness(float ratio, float damping);
float _DampRatio2Damping(float ratio, float stiffness);

// Each step moves the position `x` and the speed `v` by `dt` towards a goal that itself moves at `v_goal`.

inline constexpr float kDampEpsilon = 1e-5f;

void Damp_SD(float& x, float& v, float x_goal, float v_goal, float stiffness, float damping, float dt,
             float eps = kDampEpsilon);
void Damp_FL(float& x, float& v, float x_goal, float v_goal, float frequency, float halflife, float dt,
             float eps = kDampEpsilon);
void Damp_DRL(float& x, float& v, float x_goal, float v_goal, float dampRatio, float halflife, float dt,
              float eps = kDampEpsilon);
void CriticalDamp_D(float& x, float& v, float x_goal, float v_goal, float damping, float dt);
void CriticalDamp_D(Vec3& x, Vec3& v, Vec3 x_goal, Vec3 v_goal, float damping, float dt);
void CriticalDamp(float& x, float& v, float x_goal, float v_goal, float halflife, float dt);

enum class FType { Zero, Normal, SubNormal, Inf, NaN };

struct F32 {
  static constexpr int ExponentBits = 8;
  static constexpr int MantissaBits = 23;
  static constexpr uint32_t MantissaMask = 0x7FFFFF;
  static constexpr uint32_t ExponentMask = 0x7F800000;
  static constexpr uint32_t SignMask = 0x80000000;
  static constexpr int NormalExpBias = -127;
  static constexpr uint32_t BitsForF1 = 0x3F800000;
  static constexpr float AbsEpsilon = 1e-6f;

  static bool AlmostEqualUlpsAndAbs(float a, float b, float maxDiff, int maxUlpsDiff);
  static bool AlmostEqualRelativeAndAbs(float a, float b, float maxDiff, float maxRelDiff);

  uint32_t Bits() const { return std::bit_cast<uint32_t>(value); }
  /// The mantissa is signed, and has its implicit leading bit when the number is normal.
  FType GetMantissaExponent(int& mantissa, int& exponent) const;

  float value = 0;
};

}  // namespace quennet::UMath
