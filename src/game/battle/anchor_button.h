// The motions of a button that is anchored to a side of the screen.
#pragma once

#include "engine/fwd.h"
#include "game/battle/battle_types.h"

namespace quennet {

/// Slides it in or out. Unless forced, a button that is already there is left alone and the result is null.
std::shared_ptr<DoTweenTask> DoAnchorBtnShowAni(Ref<Node> rect, bool show, bool force = true, Action onEnd = {});
/// The same at once.
void SetAnchorBtnShow(Ref<Node> rect, bool show);
void DoAnchorButtonClickAni(Ref<Node> button, Action onEnd = {});

/// 1 for a rectangle anchored on the right, else -1.
float AnchorSide(const Node& rect);

}  // namespace quennet
