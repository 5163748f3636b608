#include "engine/ui/scroll_view.h"

#include "engine/render/camera.h"
#include "engine/scene/properties.h"
#include "engine/services/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace quennet {
namespace {

constexpr float kUnitsPerNotch = 1.5f;
/// The share of its speed that a flung list still has after a second, and the speed at which it stops.
constexpr float kSpeedKeptPerSecond = 0.05f;
constexpr float kRestingSpeed = 0.05f;
/// How quickly the speed follows the pointer during a drag, per second.
constexpr float kSpeedResponse = 20;
/// How far the content may run on beyond the window's end before the mark of more shows.
constexpr float kRunsOn = 0.05f;

Rect RectInParent(const Node& node) {
  const Rect rect = node.LocalRect();
  return {Vec2(node.LocalPosition()) + rect.min * Vec2(node.localScale), rect.size * Vec2(node.localScale)};
}

}  // namespace

void ScrollView::Describe(Properties& properties) {
  properties.Add("content", content);
  properties.Add("more", more);
  properties.Add("horizontal", horizontal);
  properties.Add("vertical", vertical);
  properties.Add("inertia", inertia);
  properties.Add("clamped", clamped);
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  dragging = true;
  StopMovement();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  const Camera& camera = CanvasCameraOf(*node);
  const std::optional<Vec2> now = camera.ScreenToLocalPoint(*content->Parent(), event.position);
  const std::optional<Vec2> before = camera.ScreenToLocalPoint(*content->Parent(), event.position - event.delta);
  if (!now || !before) return;
  draggedThisFrame = (*now - *before) * Axes();
  content->anchoredPosition += draggedThisFrame;
}

void ScrollView::OnEndDrag(const PointerEvent&) { dragging = false; }

void ScrollView::OnWheel(float notches) {
  StopMovement();
  content->anchoredPosition += (vertical ? Vec2(0, -1) : Vec2(horizontal, 0)) * (notches * kUnitsPerNotch);
}

void ScrollView::OnDisable() {
  dragging = false;
  StopMovement();
  if (more) more->SetActive(false);
}

void ScrollView::OnLateUpdate() {
  if (!content) return;
  const float dt = Time::Get().unscaledDeltaTime;
  if (dragging && inertia && dt > 0) {
    velocity = Lerp(velocity, draggedThisFrame / dt, dt * kSpeedResponse);
  } else if (!dragging) {
    velocity *= glm::length(velocity) < kRestingSpeed ? 0 : std::pow(kSpeedKeptPerSecond, dt);
    content->anchoredPosition += velocity * dt;
  }
  draggedThisFrame = {0, 0};

  const Vec2 overshoot = clamped ? Overshoot() : Vec2(0);
  content->anchoredPosition -= overshoot;
  velocity *= Vec2(glm::lessThan(glm::abs(overshoot), Vec2(0.001f)));
  if (more) {
    const Rect window = content->Parent()->LocalRect(), rect = RectInParent(*content);
    const bool runsOn = vertical ? rect.min.y < window.min.y - kRunsOn : rect.Max().x > window.Max().x + kRunsOn;
    if (more->IsActiveSelf() != runsOn) more->SetActive(runsOn);
  }
}

/// How much larger the content is than the window; negative when it is smaller.
Vec2 ScrollView::Slack() const { return RectInParent(*content).size - content->Parent()->Size(); }

/// Content that is smaller than the window rests where its pivot says.
Vec2 ScrollView::Overshoot() const {
  const Vec2 slack = Slack();
  const Vec2 offset = RectInParent(*content).min - content->Parent()->LocalRect().min;
  Vec2 allowed;
  for (int axis = 0; axis < 2; ++axis) {
    allowed[axis] = slack[axis] > 0 ? std::clamp(offset[axis], -slack[axis], 0.f) : -slack[axis] * content->pivot[axis];
  }
  return (offset - allowed) * Axes();
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  const Vec2 wanted = content->Parent()->LocalRect().min - position * Slack();
  content->anchoredPosition += (wanted - RectInParent(*content).min) * Axes();
  StopMovement();
}

void ScrollView::ScrollToTop() {
  RebuildLayout(content);
  SetNormalizedPosition({0, 1});
}

}  // namespace quennet
