/*
 * Plays a list of scales as chained tweens of two frames each, so four values make three steps; at
 * least two are needed.
 */
#include "game/events/keyframes.h"

#include "framework/tween/do_tween_config.h"
#include "game/core/tuning.h"

namespace quennet {

void PopScale(Ref<Node> node, const List<float>& scales, Action onEnd) {
  using namespace DoTweenConfig;
  constexpr float kStep = 2 * AniFrameTime;
  const Tween task = DoScale(node, Vec2(scales[0]), Vec2(scales[1]), kStep, kEaseInOut, std::move(onEnd));
  for (int i = 2; i < scales.Count(); ++i) DoScale(task, Vec2(scales[i - 1]), Vec2(scales[i]), kStep);
}

}  // namespace quennet
