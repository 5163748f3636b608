#include "game/online/panel_motion.h"

#include "engine/scene/node.h"
#include "framework/tween/do_tween_config.h"

namespace quennet {

using namespace DoTweenConfig;

void PopIn(Ref<Node> node, float scale, Action onEnd) {
  const Vec2 over(1.1f * scale);
  const Vec2 under(0.9f * scale);
  const Tween task = DoScale(node, Vec2(0), over, 0.15f, kEaseInOut, std::move(onEnd));
  DoScale(task, over, under, 0.13f);
  DoScale(task, under, Vec2(scale), 0.1f);
}

void ShowInRealTime(Ref<Node> node) {
  node->SetActive(true);
  SwitchRealTimeUpdate(DoShow(node));
}

void BounceInRealTime(Ref<Node> node) { SwitchRealTimeUpdate(DoJump(node)); }

}  // namespace quennet
