// The battle's short animations, written as keyframes.
#pragma once

#include <optional>

#include "framework/tween/do_tween_task.h"
#include "game/core/tuning.h"

namespace quennet {

/// In seconds.
constexpr float Frames(float count) { return count * AniFrameTime; }

/// Reached that many frames after the key before, with the animation's ease unless it has its own.
struct Keyframe {
  float frames;
  Vec2 value;
  std::optional<EaseType> ease = {};
};

using Keyframes = std::initializer_list<Keyframe>;

// Each starts one task that goes from `from` through the keys.
Tween KeyedScale(Ref<Node> target, Vec2 from, Keyframes keys, EaseType ease = EaseType::Linear, Action onEnd = {});
Tween KeyedMove(Ref<Node> target, Vec2 from, Keyframes keys, EaseType ease = EaseType::Linear, Action onEnd = {});
Tween KeyedAnchor(Ref<Node> target, Vec2 from, Keyframes keys, EaseType ease = EaseType::Linear, Action onEnd = {});

}  // namespace quennet
