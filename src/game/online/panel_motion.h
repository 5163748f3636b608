// The movements that the online windows share.
#pragma once

#include "engine/fwd.h"

namespace quennet {

/// Grows from nothing, overshoots, undershoots and settles at `scale`.
void PopIn(Ref<Node> node, float scale, Action onEnd = {});

// These run while the game is paused.

/// Activates the node and grows it from nothing.
void ShowInRealTime(Ref<Node> node);
void BounceInRealTime(Ref<Node> node);

}  // namespace quennet
