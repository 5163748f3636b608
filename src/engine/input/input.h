// The pointer, the wheel and the keys, as of this frame.
#pragma once

#include <deque>
#include <set>
#include <string>

#include "engine/maths.h"
#include "engine/service.h"

namespace quennet {

/// A letter or digit is its lower-case character: `Key('w')`.
enum class Key {
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Escape = 27,
  Space = 32,
  Delete = 127,
  Left = 256,
  Right,
  Up,
  Down,
  Shift,
  Control,
  Alt
};

enum class PointerButton { Primary, Secondary, Middle };

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text };

  Type type;
  /// Of a pointer or wheel event, in screen pixels.
  Vec2 position;
  PointerButton button = PointerButton::Primary;
  /// Of a release: the press ends without a click, as when another finger takes over.
  bool cancelled = false;
  /// Notches; positive is away from the player.
  float wheel = 0;
  Key key = Key::Space;
  /// Typed or pasted.
  std::string text;
};

/// There is one pointer: the mouse or the first finger. A press and its release never fall in the same frame.
class Input : public Service<Input> {
 public:
  bool IsHeld(PointerButton button = PointerButton::Primary) const { return buttons.held.contains(button); }
  bool WentDown(PointerButton button = PointerButton::Primary) const { return buttons.down.contains(button); }
  bool WentUp(PointerButton button = PointerButton::Primary) const { return buttons.up.contains(button); }
  /// Whether the release of this frame ends its press without a click.
  bool WasCancelled() const { return cancelled; }
  bool IsHeld(Key key) const { return keys.held.contains(key); }
  bool WentDown(Key key) const { return keys.down.contains(key); }
  bool WentUp(Key key) const { return keys.up.contains(key); }

  /// Queues an event from the platform or from a test.
  void Post(InputEvent event) { queue.push_back(std::move(event)); }
  void BeginFrame();

  Vec2 pointerPosition{0, 0};
  float wheel = 0;
  std::string typedText;
  /// Whether a further finger may take over as the pointer.
  bool multiTouchEnabled = true;

 private:
  template <class T>
  struct Switches {
    std::set<T> held, down, up;
  };

  bool Apply(const InputEvent& event);

  std::deque<InputEvent> queue;
  Switches<PointerButton> buttons;
  bool cancelled = false;
  Switches<Key> keys;
};

}  // namespace quennet
