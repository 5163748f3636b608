// The tutorial's spotlight: it dims its rectangle except for a hole, which stays over a target.
#pragma once

#include "engine/render/graphic.h"

namespace quennet {

/// A press in the hole advances the tutorial; a press anywhere on it ends a highlight.
class ImageInnerClip : public Graphic {
 public:
  void Describe(Properties& properties) override;
  void Draw(Painter& painter) override;
  bool IsHit(Vec2 local) const override;

  /// Without one there is no hole.
  Ref<Node> innerTrans;
  /// Covers the hole. While it is a raycast target, taps do not reach what lies beneath.
  Ref<Image> innerTransFrame;

 private:
  void OnUpdate() override;
  void OnLateUpdate() override;
  Rect Hole() const { return innerTrans->BoundsIn(*node); }
};

}  // namespace quennet
