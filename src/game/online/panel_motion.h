// The movements that the online windows share.
#pragma once

#include "engine/fwd.h"

namespace quennet {

/// Grows from nothing, overshoots, undershoots and settles at `scale`.
void PopIn(Ref<Node> node, float scale, Action onEnd = {});

// These run while the game is paused.

/// Activates the node and grows it from nothing, to its full size or to the width of a narrower window.
void ShowInRealTime(Ref<Node> node, bool fitToScreen = false);
void BounceInRealTime(Ref<Node> node);

}  // namespace quennet
