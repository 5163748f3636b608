// A window onto larger content, moved by dragging and by the wheel.
#pragma once

#include "engine/input/pointer.h"

namespace quennet {

/// The window is the content's parent, which usually has a `Mask` and an image to catch drags between the items.
class ScrollView : public Component, public DragHandler {
 public:
  void Describe(Properties& properties) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnWheel(float notches) override;

  /// 0 shows the content's left or bottom end, 1 its right or top end.
  void SetNormalizedPosition(Vec2 position);
  /// Lays the content out first, as it has usually just been filled.
  void ScrollToTop();
  void StopMovement() { velocity = {0, 0}; }

  Ref<Node> content;
  /// Shown while the content runs on below the window's lower end, or beyond its right end: it says plainly that the
  /// list scrolls, where none of the rest is in sight.
  Ref<Node> more;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  /// When false, the content may leave the window.
  bool clamped = true;
  Vec2 velocity{0, 0};

 private:
  void OnLateUpdate() override;
  void OnDisable() override;
  Vec2 Axes() const { return {horizontal, vertical}; }
  Vec2 Slack() const;
  Vec2 Overshoot() const;

  bool dragging = false;
  Vec2 draggedThisFrame{0, 0};
};

}  // namespace quennet
