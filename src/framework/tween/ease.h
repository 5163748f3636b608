// The easing curves of tweens and acts.
#pragma once

#include <optional>
#include <string_view>

namespace quennet {

/// Cut-scene scripts and acts use these names and numbers.
enum class EaseType {
  Linear,
  Accelerate,
  AccelerateWeakly,
  AccelerateStrongly,
  Decelerate,
  DecelerateWeakly,
  DecelerateStrongly,
  AcDecelerate,
  AcDecelerateWeakly,
  AcDecelerateStrongly,
  Anticipate,
  Overshoot,
  AnticipateOvershoot,
  Bounce,
  /// Out and back: it ends where it began.
  Parabolic,
  /// The same as `Linear`.
  Sin,
};

/// The eased progress at `t`, which is not clamped.
float Ease(EaseType type, float t);

std::optional<EaseType> EaseTypeNamed(std::string_view name);

}  // namespace quennet
