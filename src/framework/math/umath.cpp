/*
 * Solves each spring step in closed form instead of adding up small increments. Conversions turn
 * half-lives, frequencies and ratios into stiffness and damping; `Damp_SD` then finds the resting
 * point and picks one of three regimes, while the `CriticalDamp` functions go straight to the
 * critical one. A step overwrites both `x` and `v`, and the next step needs both. The rest takes
 * floats apart and compares them.
 */
#include "framework/math/umath.h"

namespace quennet::UMath {
namespace {

// The three regimes of a spring that comes to rest at `c`. `y` is half its damping.

void StepCritical(float& x, float& v, float c, float y, float dt) {
  // The motion is c + e^(-y t) * (j0 + j1 t), and `v` is its derivative. With `dt` 0 both stay as
  // they are.
  const float j0 = x - c;
  const float j1 = v + y * j0;
  const float e = FastNegExp(y * dt);
  x = c + e * j0 + e * j1 * dt;
  v = e * j1 - e * y * j0 - e * y * dt * j1;
}

void StepUnderDamped(float& x, float& v, float c, float y, float w, float dt, float eps) {
  const float offset = x - c;
  const float drift = v + y * offset;
  const float amplitude = Sqrt(_Square(offset) + _Square(drift) / (w * w + eps));
  // At the rest position itself the phase below is a quarter turn ahead, so the amplitude counts as negative.
  const float j = offset > 0 ? amplitude : -amplitude;
  const float e = FastNegExp(y * dt);
  // `FastAtan` stays within a quarter turn, where the cosine is not negative, so the sign of `j`
  // decides the side of `c`. At `offset` 0, `eps` keeps the divisor from being 0.
  const Vec2 phase = CosSin(w * dt + FastAtan(drift / (eps - w * offset)));
  x = c + j * e * phase.x;
  v = -y * j * e * phase.x - w * j * e * phase.y;
}

void StepOverDamped(float& x, float& v, float c, float stiffness, float damping, float dt) {
  const float r = Sqrt(damping * damping - 4 * stiffness);
  const float y0 = (damping + r) / 2;
  const float y1 = (damping - r) / 2;
  // Splits the offset between a fast and a slow decay. Stiffness 4 and damping 5 give r = 3 and
  // the rates 4 and 1; from x = 1 at rest, with c = 0, `j1` is 4/3 and `j0` is -1/3.
  const float j1 = (c * y0 - x * y0 - v) / (y1 - y0);
  const float j0 = x - j1 - c;
  const float e0 = FastNegExp(y0 * dt);
  const float e1 = FastNegExp(y1 * dt);
  x = c + j0 * e0 + j1 * e1;
  v = -y0 * j0 * e0 - y1 * j1 * e1;
}

}  // namespace

// For x >= 0 the divisor only grows from 1, so a long step decays and cannot blow up. At 1 it
// gives 0.3683, against 0.3679.
float FastNegExp(float x) { return 1 / (1 + 1.006722f * x + 0.453568f * x * x + 0.254559f * x * x * x); }

float FasterNegExp01(float x) { return 1 / (1 + 0.94362f * x + 0.728478f * x * x); }

float FastAtan(float x) {
  const bool steep = Abs(x) > 1;
  // Beyond 1, atan(x) = pi/2 - atan(1/x) keeps `t` between 0 and 1. For x = 2, `t` is 0.5 and the
  // result 1.109, against 1.107.
  const float t = steep ? 1 / Abs(x) : Abs(x);
  const float angle = t * _1ON4_PI - t * (t - 1) * (0.2447f + 0.0663f * t);
  return CopySign(steep ? _1ON2_PI - angle : angle, x);
}

float _Halflife2Damping(float halflife) { return 4 * _Ln2 / Max(halflife, 1e-5f); }
float _Damping2Halflife(float damping) { return 4 * _Ln2 / damping; }
float _Freq2Stiffness(float freq) { return _Square(_2PI * freq); }
float _Stiffness2Freq(float stiffness) { return Sqrt(stiffness) / _2PI; }
// Ratio 1 gives damping² / 4, the critical case of `Damp_SD`; a smaller ratio gives a stiffer
// spring that swings.
float _DampRatio2Stiffness(float ratio, float damping) { return _Square(damping / (2 * Max(ratio, 0.001f))); }
float _DampRatio2Damping(float ratio, float stiffness) { return 2 * ratio * Sqrt(stiffness); }

void Damp_SD(float& x, float& v, float x_goal, float v_goal, float stiffness, float damping, float dt, float eps) {
  // Where the spring settles while the goal moves: stiffness 4, damping 5 and `v_goal` 2 put it
  // 2.5 ahead.
  const float c = x_goal + damping * v_goal / (stiffness + eps);
  const float k = stiffness - damping * damping / 4;
  // `eps` must be above 0, or k = 0 would reach the over-damped step, which divides by the
  // difference of two equal rates.
  if (Abs(k) < eps) {
    StepCritical(x, v, c, damping / 2, dt);
  } else if (k > 0) {
    StepUnderDamped(x, v, c, damping / 2, Sqrt(k), dt, eps);
  } else {
    StepOverDamped(x, v, c, stiffness, damping, dt);
  }
}

void Damp_FL(float& x, float& v, float x_goal, float v_goal, float frequency, float halflife, float dt, float eps) {
  Damp_SD(x, v, x_goal, v_goal, _Freq2Stiffness(frequency), _Halflife2Damping(halflife), dt, eps);
}

void Damp_DRL(float& x, float& v, float x_goal, float v_goal, float dampRatio, float halflife, float dt, float eps) {
  const float damping = _Halflife2Damping(halflife);
  Damp_SD(x, v, x_goal, v_goal, _DampRatio2Stiffness(dampRatio, damping), damping, dt, eps);
}

void CriticalDamp_D(float& x, float& v, float x_goal, float v_goal, float damping, float dt) {
  // A goal at rest has no lead, even without damping, where the quotient would be 0 / 0.
  const float lead = v_goal == 0 ? 0 : damping * v_goal / (damping * damping / 4);
  // The lead is 4 * v_goal / damping, so a moving goal needs a damping other than 0.
  StepCritical(x, v, x_goal + lead, damping / 2, dt);
}

void CriticalDamp_D(Vec3& x, Vec3& v, Vec3 x_goal, Vec3 v_goal, float damping, float dt) {
  for (int axis = 0; axis < 3; ++axis) CriticalDamp_D(x[axis], v[axis], x_goal[axis], v_goal[axis], damping, dt);
}

void CriticalDamp(float& x, float& v, float x_goal, float v_goal, float halflife, float dt) {
  CriticalDamp_D(x, v, x_goal, v_goal, _Halflife2Damping(halflife), dt);
}

FType F32::GetMantissaExponent(int& mantissa, int& exponent) const {
  constexpr int kAllOnes = (1 << ExponentBits) - 1;
  const int field = static_cast<int>((Bits() & ExponentMask) >> MantissaBits);
  const int fraction = static_cast<int>(Bits() & MantissaMask);
  const bool normal = field > 0 && field < kAllOnes;

  // A normal value is mantissa * 2^(exponent - 23): 1.5 gives 12582912 and 0.
  mantissa = normal ? fraction | 1 << MantissaBits : fraction;
  if (Bits() & SignMask) mantissa = -mantissa;
  exponent = field + NormalExpBias;
  if (normal) return FType::Normal;
  if (field == 0) return fraction == 0 ? FType::Zero : FType::SubNormal;
  return fraction == 0 ? FType::Inf : FType::NaN;
}

bool F32::AlmostEqualUlpsAndAbs(float a, float b, float maxDiff, int maxUlpsDiff) {
  if (Abs(a - b) <= maxDiff) return true;
  // Bit patterns count evenly only among floats of one sign, and there their difference cannot
  // overflow.
  if (std::signbit(a) != std::signbit(b)) return false;
  const int32_t ulps = std::bit_cast<int32_t>(a) - std::bit_cast<int32_t>(b);
  return Abs(static_cast<float>(ulps)) <= static_cast<float>(maxUlpsDiff);
}

bool F32::AlmostEqualRelativeAndAbs(float a, float b, float maxDiff, float maxRelDiff) {
  const float difference = Abs(a - b);
  return difference <= maxDiff || difference <= Max(Abs(a), Abs(b)) * maxRelDiff;
}

}  // namespace quennet::UMath
