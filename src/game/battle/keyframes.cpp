/*
 * Builds each short animation as one tween task with a clip per key; the three public functions
 * differ only in the clip type they pass.
 */
#include "game/battle/keyframes.h"

#include "framework/tween/do_tween_config.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

Tween Start(Ref<Node> target, DoTweenClipType type, Vec2 from, Keyframes keys, EaseType ease, Action onEnd) {
  // A scale keeps its depth at 1, as 0 would flatten the node.
  const float z = type == DoTweenClipType::scale ? 1 : 0;
  const Tween task = DoDelay(target, 0, std::move(onEnd));
  task->clips.Clear();
  for (const Keyframe& key : keys) {
    // Each clip starts where the one before ended: from 1, the keys 1.2 and 1 give 1 to 1.2, then
    // 1.2 to 1.
    task->clips.Add(std::make_shared<DoTweenClip>(target, Vec3(from, z), Vec3(key.value, z), type, Frames(key.frames),
                                                  key.ease.value_or(ease)));
    from = key.value;
  }
  // Needs at least one key.
  task->clips[0]->updateInfo(0);
  return task;
}

}  // namespace

Tween KeyedScale(Ref<Node> target, Vec2 from, Keyframes keys, EaseType ease, Action onEnd) {
  return Start(target, DoTweenClipType::scale, from, keys, ease, std::move(onEnd));
}

Tween KeyedMove(Ref<Node> target, Vec2 from, Keyframes keys, EaseType ease, Action onEnd) {
  return Start(target, DoTweenClipType::move, from, keys, ease, std::move(onEnd));
}

Tween KeyedAnchor(Ref<Node> target, Vec2 from, Keyframes keys, EaseType ease, Action onEnd) {
  return Start(target, DoTweenClipType::moveAnchor, from, keys, ease, std::move(onEnd));
}

}  // namespace quennet
