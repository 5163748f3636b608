#include "engine/input/input.h"

namespace quennet {
namespace {

/// False when the switch has already moved in this frame, so that the change must wait for the next.
template <class Switches, class T>
bool Flip(Switches& switches, T which, bool down) {
  if (switches.down.contains(which) || switches.up.contains(which)) return false;
  if (down) {
    switches.held.insert(which);
    switches.down.insert(which);
  } else if (switches.held.erase(which)) {
    switches.up.insert(which);
  }
  return true;
}

}  // namespace

void Input::BeginFrame() {
  buttons.down.clear();
  buttons.up.clear();
  cancelled = false;
  keys.down.clear();
  keys.up.clear();
  wheel = 0;
  typedText.clear();
  while (!queue.empty() && Apply(queue.front())) queue.pop_front();
}

bool Input::Apply(const InputEvent& event) {
  using enum InputEvent::Type;
  if (event.type == KeyDown || event.type == KeyUp) return Flip(keys, event.key, event.type == KeyDown);
  if (event.type == Text) {
    typedText += event.text;
    return true;
  }
  // A press or release is seen where it happened, so the pointer moves on only in the next frame.
  if (!buttons.down.empty() || !buttons.up.empty()) return false;
  pointerPosition = event.position;
  if (event.type == Wheel) wheel += event.wheel;
  if (event.type == PointerDown || event.type == PointerUp) Flip(buttons, event.button, event.type == PointerDown);
  cancelled = event.type == PointerUp && event.cancelled && buttons.up.contains(event.button);
  return true;
}

}  // namespace quennet
