// The root of the interface, and what applies to whole branches of it.
#pragma once

#include "engine/scene/node.h"

namespace quennet {

/// Its node's rectangle follows the camera's view whenever the screen changes.
class Canvas : public Component {
 public:
  void Describe(Properties& properties) override;

  Ref<Camera> camera;

 private:
  void OnEnable() override { OnUpdate(); }
  void OnUpdate() override;

  Vec2 fittedScreen{0, 0};
};

class CanvasGroup : public Component {
 public:
  void Describe(Properties& properties) override;
  Role DrawingRole() const override { return Role::CanvasGroup; }

  float alpha = 1;
  /// When false, the controls below still stop taps but ignore them.
  bool interactable = true;
  /// When false, taps pass through everything below.
  bool blocksRaycasts = true;
  /// While it fades away: taps pass through all below but its controls, which still catch theirs. Set in code.
  bool leaving = false;
};

/// Clips its node's descendants, and taps on them, to the node's rectangle.
class Mask : public Component {
 public:
  Role DrawingRole() const override { return Role::Mask; }
};

/// The camera of the canvas that the node is on. Throws when it is on none.
Camera& CanvasCameraOf(const Node& node);

}  // namespace quennet
