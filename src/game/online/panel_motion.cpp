/*
 * Builds the windows' movements from the shared tween helpers, and switches those meant for a
 * paused game to real time.
 */
#include "game/online/panel_motion.h"

#include "engine/scene/node.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"

namespace quennet {

using namespace DoTweenConfig;

void PopIn(Ref<Node> node, float scale, Action onEnd) {
  // At scale 2 the node goes from 0 to 2.2, 1.8 and 2.
  const Vec2 over(1.1f * scale);
  const Vec2 under(0.9f * scale);
  const Tween task = DoScale(node, Vec2(0), over, 0.15f, kEaseInOut, std::move(onEnd));
  DoScale(task, over, under, 0.13f);
  DoScale(task, under, Vec2(scale), 0.1f);
}

void ShowInRealTime(Ref<Node> node, bool fitToScreen) {
  // With a margin for the buttons at its corners.
  constexpr float kMargin = 0.7f;
  node->SetActive(true);
  const float room = Game().roots->uiRoot->Size().x - 2 * kMargin;
  // Shrinks but never enlarges: with room for 8, a node 10 wide ends at 0.8.
  SwitchRealTimeUpdate(DoShow(node, 0, fitToScreen ? std::min(1.f, room / std::max(node->Size().x, 0.01f)) : 1));
}

void BounceInRealTime(Ref<Node> node) { SwitchRealTimeUpdate(DoJump(node)); }

}  // namespace quennet
