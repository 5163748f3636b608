/*
 * Finds the graphic under the pointer and turns the frame's input into press, drag, wheel and
 * enter events. GraphicAt walks the canvases from the topmost down, and Update hands the hit to
 * Press, or to Enter, Drag and Release. These share `pressed`, `dragged`, `entered` and `veil`,
 * which carry a press through to its release. NearestWith picks the node that takes an event, and
 * Send calls the handlers there. Update reads this frame's Input, so Input::BeginFrame must have
 * run before it.
 */
#include "engine/input/pointer.h"

#include <ranges>

#include "base/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"

namespace quennet {
namespace {

/// How far the pointer must move to start a drag, as a share of the screen's height.
constexpr float kDragThreshold = 0.012f;

// The handler classes do not derive from Component, so a dynamic_cast looks for them. The result
// is a separate list, so a handler may change the node's components while Send goes through it. No
// node gives an empty list, which makes sending to null do nothing.
template <class Handler>
List<Ref<Component>> HandlersOn(Ref<Node> node) {
  List<Ref<Component>> handlers;
  if (!node) return handlers;
  for (const auto& component : node->RawComponents()) {
    if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled()) handlers.Add(component.get());
  }
  return handlers;
}

template <class Handler>
bool HasHandler(const Node& node) {
  return std::ranges::any_of(node.RawComponents(), [](const auto& component) {
    return dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled();
  });
}

// The search starts with the node itself and ends in null when no ancestor has such a handler.
template <class Handler>
Ref<Node> NearestWith(Ref<Node> node) {
  while (node && !HasHandler<Handler>(*node)) node = node->Parent();
  return node;
}

/// The first component of that role on the node, as `TryGet` would find it: each graphic, mask and canvas group has
/// the role of its kind, and nothing else has.
template <class T>
T* First(const Node& node, Component::Role role) {
  for (const auto& component : node.RawComponents()) {
    // The role stands in for a type check, so the static_cast is right only if the caller pairs
    // `T` with its own role.
    if (component->DrawingRole() == role) return static_cast<T*>(component.get());
  }
  return nullptr;
}

Ref<Graphic> HitIn(const Node& node, const Node::LocalRay& inParent, const Node* skipped);

/// The topmost hit among a node's children and then on itself. The ray is in the node's space.
Ref<Graphic> TopHitIn(const Node& node, const Node::LocalRay& ray, const Node* skipped) {
  // Later children are drawn over earlier ones, and children over their parent, so the walk goes
  // backwards and tries the node's own graphics last.
  for (const auto& child : std::views::reverse(node.RawChildren())) {
    if (const Ref<Graphic> hit = HitIn(*child, ray, skipped)) return hit;
  }
  // The outer optional tells whether the point has been worked out, the inner whether the ray
  // meets the plane. The work is done once at most, and not at all on a node without a graphic
  // that takes taps.
  std::optional<std::optional<Vec2>> local;
  for (const auto& component : node.RawComponents()) {
    if (component->DrawingRole() != Component::Role::Graphic) continue;
    auto* graphic = static_cast<Graphic*>(component.get());
    if (!graphic->raycastTarget || !graphic->IsEnabled()) continue;
    if (!local) local = Camera::PointOnRectPlane(ray);
    if (*local && graphic->IsHit(**local)) return graphic;
  }
  return {};
}

/// The topmost hit in a branch, which is the last one drawn. The ray comes in the parent's space.
Ref<Graphic> HitIn(const Node& node, const Node::LocalRay& inParent, const Node* skipped) {
  // An empty result drops the whole branch, and the caller goes on to the sibling beneath.
  if (!node.IsActiveSelf() || &node == skipped) return {};
  const Ref<CanvasGroup> group = First<CanvasGroup>(node, Component::Role::CanvasGroup);
  if (group && group->IsEnabled() && !group->blocksRaycasts) return {};
  const Node::LocalRay ray = node.RayInside(inParent);
  const Ref<Mask> mask = First<Mask>(node, Component::Role::Mask);
  if (mask && mask->IsEnabled()) {
    const std::optional<Vec2> local = Camera::PointOnRectPlane(ray);
    // A size of 200 by 100 with a pivot of (0.5, 0.5) gives a rectangle from (-100, -50) to (100,
    // 50). A point outside it misses the children too, even where they reach beyond the mask.
    if (!local || !Rect{-ray.size * node.pivot, ray.size}.Contains(*local)) return {};
  }

  const Ref<Graphic> hit = TopHitIn(node, ray, skipped);
  // A panel on its way out is a backdrop no more; its controls still catch the taps meant for them.
  if (hit && group && group->IsEnabled() && group->leaving) {
    const Ref<Node> handler = NearestWith<PressHandler>(hit->node);
    // NearestWith may climb past this node, and a handler found above it does not make the hit a
    // control of the panel.
    if (!handler || !handler->IsWithin(node)) return {};
  }
  return hit;
}

template <class Handler, class Parameter, class Argument>
void Send(Ref<Node> node, void (Handler::*method)(Parameter), const Argument& argument) {
  for (const Ref<Component>& component : HandlersOn<Handler>(node)) {
    // An earlier handler may have destroyed this component since the list was made.
    if (component) Guard([&] { (dynamic_cast<Handler&>(*component).*method)(argument); });
  }
}

}  // namespace

Ref<Graphic> PointerRouter::GraphicAt(Vec2 position) const { return GraphicAt(position, nullptr); }

// Each canvas's camera casts its ray once, and the walk down the tree carries it from node to node.
Ref<Graphic> PointerRouter::GraphicAt(Vec2 position, const Node* skipped) const {
  const Node& top = Scene::Get().Top();
  for (const auto& root : std::views::reverse(top.RawChildren())) {
    const Ref<Canvas> canvas = root->TryGet<Canvas>();
    if (!canvas || !canvas->camera) continue;
    // HitIn wants the ray in the parent's space, and a canvas root's parent is `top`.
    const Node::LocalRay ray = top.RayInside(canvas->camera->ScreenPointToRay(position));
    if (const Ref<Graphic> hit = HitIn(*root, ray, skipped)) return hit;
  }
  return {};
}

Ref<Node> PointerRouter::PressTargetAt(Vec2 position) const { return PressTargetOf(TappedGraphicAt(position)); }

Ref<Node> PointerRouter::PressTargetOf(const Ref<Graphic>& graphic) {
  return graphic ? NearestWith<PressHandler>(graphic->node) : nullptr;
}

Ref<Node> PointerRouter::ThroughVeil(Vec2 position) const {
  const Ref<Graphic> graphic = GraphicAt(position);
  const Ref<Node> target = graphic ? NearestWith<PressHandler>(graphic->node) : nullptr;
  const Ref<Button> button = target ? target->TryGet<Button>() : nullptr;
  if (!button || !button->passesTaps || !button->IsInteractable()) return {};
  const Ref<Graphic> beneath = GraphicAt(position, target.Get());
  const Ref<Node> reached = beneath ? NearestWith<PressHandler>(beneath->node) : nullptr;
  // When the control beneath lies in the button's own opener, the veil is not passed through: it
  // takes the press itself, like any other button.
  if (!reached || (button->opener && reached->IsWithin(*button->opener))) return {};
  return target;
}

Ref<Node> PointerRouter::VeilOverWorld(Vec2 position) const {
  const Ref<Graphic> graphic = GraphicAt(position);
  const Ref<Node> target = graphic ? NearestWith<PressHandler>(graphic->node) : nullptr;
  const Ref<Button> button = target ? target->TryGet<Button>() : nullptr;
  // Any graphic beneath rules this out, even one without a press handler.
  if (!button || !button->passesTaps || !button->IsInteractable() || GraphicAt(position, target.Get())) return {};
  return target;
}

void PointerRouter::Update() {
  const Input& input = Input::Get();
  // A new press may land far from the last position, so that jump is not reported as movement.
  event.delta = input.WentDown() ? Vec2(0) : input.pointerPosition - event.position;
  event.position = input.pointerPosition;
  // With nothing held, released or scrolled, the walk through the tree is spared.
  if (!input.IsHeld() && !input.WentUp() && input.wheel == 0) return;

  if (input.WentDown()) {
    // The veil goes as the tap comes, and the tap goes on to what it covered.
    veil = ThroughVeil(event.position);
    if (!veil) veil = VeilOverWorld(event.position);
    if (const Ref<Button> button = veil ? veil->TryGet<Button>() : nullptr) Guard([&] { button->Press(); });
  }
  // The veil may still be in the tree after its button was pressed, so it is skipped until the
  // release.
  const Ref<Graphic> graphic = GraphicAt(event.position, veil.Get());
  const Ref<Node> hit = graphic ? graphic->node : nullptr;
  if (input.wheel != 0) Send(NearestWith<DragHandler>(hit), &DragHandler::OnWheel, input.wheel);
  if (input.WentDown()) {
    Press(hit);
  } else if (input.IsHeld() || input.WentUp()) {
    Enter(hit);
    // The movement of the last frame is delivered before the release ends the drag.
    Drag();
    if (input.WentUp()) Release(hit);
  }
}

void PointerRouter::Press(Ref<Node> hit) {
  event.pressPosition = event.position;
  pressed = NearestWith<PressHandler>(hit);
  // This can be another node than `pressed`, as with a button inside a scrolling list.
  dragged = NearestWith<DragHandler>(hit);
  dragging = false;
  Enter(hit);
  Send(pressed, &PressHandler::OnPointerDown, event);
}

void PointerRouter::Drag() {
  if (!dragged || event.delta == Vec2(0)) return;
  if (!dragging) {
    // On a screen 1000 pixels high the drag starts 12 pixels from the press. The distance is taken
    // from the press position, so slow movement adds up.
    if (glm::distance(event.position, event.pressPosition) < kDragThreshold * Screen::Get().Size().y) return;
    dragging = true;
    // When another node takes the drag, the pressed one is let go here. Clearing `pressed` means
    // that Release sends it neither a second OnPointerUp nor a click.
    if (pressed != dragged) Send(std::exchange(pressed, nullptr), &PressHandler::OnPointerUp, event);
    Send(dragged, &DragHandler::OnBeginDrag, event);
  }
  Send(dragged, &DragHandler::OnDrag, event);
}

void PointerRouter::Release(Ref<Node> hit) {
  // Decided before OnPointerUp, whose handlers may change the tree. Two nulls compare equal, but
  // Send then has no node to call.
  const bool clicked = !Input::Get().WasCancelled() && pressed == NearestWith<PressHandler>(hit);
  Send(pressed, &PressHandler::OnPointerUp, event);
  if (clicked) Send(pressed, &PressHandler::OnPointerClick, event);
  if (dragging) Send(dragged, &DragHandler::OnEndDrag, event);
  // Cleared after the handlers have run, so PressLiftedVeil still answers for this press inside
  // them.
  pressed = dragged = veil = nullptr;
  dragging = false;
  Enter(nullptr);
}

void PointerRouter::Enter(Ref<Node> hit) {
  const Ref<Node> target = NearestWith<EnterHandler>(hit);
  if (target == entered) return;
  // `entered` already holds the new target when the exit handlers run, and the old node hears its
  // exit before the new one hears its enter.
  Send(std::exchange(entered, target), &EnterHandler::OnPointerExit, event);
  Send(target, &EnterHandler::OnPointerEnter, event);
}

}  // namespace quennet
