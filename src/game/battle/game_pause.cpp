/*
 * Counts pauses and slow motions separately and derives the time scale from both after each
 * change, so they can end in any order.
 */
#include "game/battle/game_pause.h"

#include <algorithm>

#include "engine/services/time.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"

namespace quennet {

using namespace DoTweenConfig;

void GamePause::Pause() {
  ++pauses;
  Apply();
}

void GamePause::Resume() {
  // A resume without a pause leaves the count at 0.
  pauses = std::max(pauses - 1, 0);
  Apply();
}

void GamePause::SlowMotion(float seconds) {
  ++slowMotions;
  Apply();
  // On game time, the slowdown would stretch its own delay.
  SwitchRealTimeUpdate(DoDelay(game.node, seconds, [this] {
    --slowMotions;
    Apply();
  }));
}

void GamePause::Apply() {
  constexpr float kSlowMotionScale = 0.25f;
  Time::Get().timeScale = pauses > 0 ? 0 : slowMotions > 0 ? kSlowMotionScale : game.timeSpeed;
}

}  // namespace quennet
