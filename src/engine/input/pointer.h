// Pointer events, and how they reach the interface. The mouse acts as a finger: there is no hover.
#pragma once

#include "engine/scene/node.h"
#include "engine/service.h"

namespace quennet {

struct PointerEvent {
  /// In screen pixels.
  Vec2 position;
  Vec2 pressPosition;
  /// Since the last frame.
  Vec2 delta;
};

/// A component derives from these to hear the pointer. An event goes to the nearest node, from the graphic that was
/// hit upwards, with an enabled handler of its kind, and to all such handlers there.
class PressHandler {
 public:
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  /// Released on what was pressed, unless something else took the drag.
  virtual void OnPointerClick(const PointerEvent&) {}
};

/// Only while the pointer is down: a press enters first, and a release exits last.
class EnterHandler {
 public:
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
};

class DragHandler {
 public:
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnWheel(float /*notches*/) {}
};

class PointerRouter : public Service<PointerRouter> {
 public:
  /// The topmost graphic that takes a tap at that screen position, or none.
  Ref<Graphic> GraphicAt(Vec2 position) const;
  /// The same, as if `skipped` and what lies in it were not there.
  Ref<Graphic> GraphicAt(Vec2 position, const Node* skipped) const;
  /// The node that a press there would go to, or none.
  Ref<Node> PressTargetAt(Vec2 position) const;
  /// The node that a press on that graphic goes to, or none: `PressTargetAt` of a point where `TappedGraphicAt` is it.
  static Ref<Node> PressTargetOf(const Ref<Graphic>& graphic);
  /// The veil that a press there would lift on its way to a control beneath, or none (see `Button::passesTaps`).
  Ref<Node> ThroughVeil(Vec2 position) const;
  /// The topmost graphic that a tap there reaches, under such a veil; or none.
  Ref<Graphic> TappedGraphicAt(Vec2 position) const { return GraphicAt(position, ThroughVeil(position).Get()); }

  /// Whether the press under way lifted a veil: it was a tap that closed a tooltip on its way.
  bool PressLiftedVeil() const { return static_cast<bool>(veil); }

  /// Once a frame, before the updates.
  void Update();

 private:
  /// Such a veil where no part of the interface lies beneath: the press lifts it, and the world behind it, a map or a
  /// stage, has the tap.
  Ref<Node> VeilOverWorld(Vec2 position) const;
  void Press(Ref<Node> hit);
  void Drag();
  void Release(Ref<Node> hit);
  void Enter(Ref<Node> hit);

  PointerEvent event;
  Ref<Node> entered;
  Ref<Node> pressed;
  Ref<Node> dragged;
  /// Lifted by the press under way, and not in its way until the release.
  Ref<Node> veil;
  bool dragging = false;
};

}  // namespace quennet
