/*
 * Fits a canvas to its camera's view once per screen size, and lets controls reach that camera
 * through their parents.
 */
#include "engine/ui/canvas.h"

#include "engine/render/camera.h"
#include "engine/scene/properties.h"
#include "engine/services/application.h"

namespace quennet {

void Canvas::Describe(Properties& properties) { properties.Add("camera", camera); }

void Canvas::OnUpdate() {
  const Vec2 screen = Screen::Get().Size();
  // The size is stored only once a camera is set, so a canvas given one later is still fitted.
  if (!camera || std::exchange(fittedScreen, screen) == screen) return;
  node->sizeDelta = 2.f * camera->HalfViewAt(0);
}

void CanvasGroup::Describe(Properties& properties) {
  properties.Add("alpha", alpha);
  properties.Add("interactable", interactable);
  properties.Add("blocksRaycasts", blocksRaycasts);
}

Camera& CanvasCameraOf(const Node& node) {
  const Ref<Canvas> canvas = node.FirstInParents<Canvas>();
  if (!canvas) Fail("{} is not on a canvas", node.FullPath());
  return *canvas->camera;
}

}  // namespace quennet
