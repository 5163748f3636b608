/*
 * Slides a side-anchored button between its place on screen and one beyond its parent's edge, both
 * worked out afresh from the rectangle's anchor, size and scale, and stretches and squashes it
 * when clicked.
 */
#include "game/battle/anchor_button.h"

#include "engine/scene/node.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/keyframes.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

Vec2 RestingPlace(const Node& rect, bool shown) {
  if (shown) return {0, rect.anchoredPosition.y};
  // Anchored short of its parent's side, it still goes all the way out beyond that side.
  const float side = AnchorSide(rect);
  const Ref<Node> parent = rect.Parent();
  // Anchored at 0.9 in a parent 10 wide, a button 2 wide at scale 1 hides at x = 2 + 1 = 3;
  // without a parent only its own width counts.
  const float beyond = parent ? (side > 0 ? 1 - rect.anchorMin.x : rect.anchorMin.x) * parent->Size().x : 0;
  return {side * (rect.localScale.x * rect.Size().x + beyond), rect.anchoredPosition.y};
}

}  // namespace

float AnchorSide(const Node& rect) { return rect.anchorMin.x >= 0.5f ? 1 : -1; }

Tween DoAnchorBtnShowAni(Ref<Node> rect, bool show, bool force, Action onEnd) {
  // `RestingPlace` keeps the present y, so x alone decides; on this way out `onEnd` is dropped
  // uncalled.
  if (!force && glm::distance(rect->anchoredPosition, RestingPlace(*rect, show)) < 1e-5f) return nullptr;
  const Vec2 shown = RestingPlace(*rect, true);
  const Vec2 hidden = RestingPlace(*rect, false);
  if (!show) return DoMoveAnchor(rect, shown, hidden, Frames(7), EaseType::Decelerate, std::move(onEnd));

  const Vec2 scale(rect->localScale.x);
  // For a right-hand button the keys pass x = -0.15 and 0.2 before 0; on the left the signs turn.
  const Vec2 outwards(AnchorSide(*rect), 0);
  KeyedScale(rect, scale, {{3, scale * Vec2(1.09f, 0.96f)}, {2, scale}}, kEaseInOut);
  return KeyedAnchor(rect, hidden,
                     {{3, shown - 0.15f * outwards, EaseType::Linear}, {2, shown + 0.2f * outwards}, {2, shown}},
                     kEaseOut, std::move(onEnd));
}

void SetAnchorBtnShow(Ref<Node> rect, bool show) { rect->anchoredPosition = RestingPlace(*rect, show); }

void DoAnchorButtonClickAni(Ref<Node> button, Action onEnd) {
  // The scale and place found now are what the motion returns to, so call it on a button at rest.
  const float s = button->localScale.x;
  const Vec2 rest = button->LocalPosition();
  KeyedScale(button, {s, s}, {{2, {s, 1.5f * s}}, {3, {s, 0.89f * s}}, {2, {s, s}}}, kEaseInOut);
  KeyedMove(button, rest, {{2, rest + Vec2(0, 0.46f)}, {3, rest - Vec2(0, 0.08f)}, {2, rest}}, kEaseOut,
            std::move(onEnd));
}

}  // namespace quennet
