// Short tweens through several values, a few animation frames apart.
#pragma once

#include "engine/fwd.h"

namespace quennet {

/// Scales the node from each value to the next in two frames.
void PopScale(Ref<Node> node, const List<float>& scales, Action onEnd = {});

/// The scales with which a marker or a box answers a tap.
inline const List<float> kTapPop = {1, 1.27f, 0.92f, 1};

}  // namespace quennet
