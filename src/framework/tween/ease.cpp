/*
 * Turns a tween's progress into eased progress by stateless formulas, each but Parabolic running
 * from 0 to 1, and looks curves up by name.
 */
#include "framework/tween/ease.h"

#include "framework/enum_names.h"

namespace quennet {
namespace {

// The lookup has only a name's position to go by, so the order must match `EaseType` entry for
// entry.
constexpr std::string_view kNames[] = {"Linear",
                                       "Accelerate",
                                       "AccelerateWeakly",
                                       "AccelerateStrongly",
                                       "Decelerate",
                                       "DecelerateWeakly",
                                       "DecelerateStrongly",
                                       "AcDecelerate",
                                       "AcDecelerateWeakly",
                                       "AcDecelerateStrongly",
                                       "Anticipate",
                                       "Overshoot",
                                       "AnticipateOvershoot",
                                       "Bounce",
                                       "Parabolic",
                                       "Sin"};

/// A fall and three ever lower hops.
float BounceCurve(float t) {
  // Each arc is a parabola around `middle`, and `lowest` is 1 minus its half width squared, so
  // neighbours meet at 1: at `t` = 1 / 2.75 the fall gives 1 * 1 and the next arc 0.75 + 0.5 *
  // 0.5.
  constexpr float kSpan = 2.75f;
  const auto arc = [t](float middle, float lowest) { return lowest + (kSpan * t - middle) * (kSpan * t - middle); };
  if (t < 1 / kSpan) return arc(0, 0);
  if (t < 2 / kSpan) return arc(1.5f, 0.75f);
  if (t < 2.5f / kSpan) return arc(2.25f, 0.9375f);
  return arc(2.625f, 0.984375f);
}

}  // namespace

float Ease(EaseType type, float t) {
  using enum EaseType;
  const float u = 1 - t;
  switch (type) {
    case Accelerate: return t * t;
    case AccelerateWeakly: return t * t * (2 - t);
    case AccelerateStrongly: return t * t * t;
    case Decelerate: return t * (2 - t);
    // A decelerating curve is its accelerating partner turned round, 1 - f(1 - t): at a half,
    // AccelerateWeakly gives 0.375 and this 0.625.
    case DecelerateWeakly: return 1 - u * u * (2 - u);
    case DecelerateStrongly: return 1 - u * u * u;
    case AcDecelerate: return t * t * (3 - 2 * t);
    case AcDecelerateWeakly: return t * t * (6 - 14 * t + 15 * t * t - 6 * t * t * t);
    case AcDecelerateStrongly: return t * t * t * (10 - 15 * t + 6 * t * t);
    // Backs off below 0 first: at a half it gives 0.25 * -0.5 = -0.125, so users must bear values
    // outside 0 to 1.
    case Anticipate: return t * t * (3 * t - 2);
    case Overshoot: return 1 - u * u * (3 * u - 2);
    case AnticipateOvershoot: return t * t * (30 * t * t * t - 75 * t * t + 58 * t - 12);
    case Bounce: return BounceCurve(t);
    case Parabolic: return 4 * t * u;
    // Linear, Sin and any number outside the enum end here.
    default: return t;
  }
}

std::optional<EaseType> EaseTypeNamed(std::string_view name) { return MemberNamed<EaseType>(kNames, name); }

}  // namespace quennet
