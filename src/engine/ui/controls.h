// Buttons, toggles, sliders and input fields.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/pointer.h"

namespace quennet {

/// Takes presses on the graphics of its node and of its descendants, and darkens the first of them while held.
///
/// A press acts only on a control that has stood still under it for a moment: when a list moves, as it does when a
/// row above shrinks or goes, another control slides under the finger, and the next tap was meant for what was there.
/// The player who taps it again where it still stands means it, and that tap acts once the usual pause is over, without
/// the longer wait of a control that changed behind a panel.
class Control : public Component, public PressHandler {
 public:
  /// How long a control must have kept its place on the screen for a press to act on it, in unscaled seconds.
  static constexpr double kSettleSeconds = 0.3;
  /// For one that moved, changed or came into view behind a panel: how long it must show once the panel has gone, as
  /// the player looks over what is new to him.
  static constexpr double kSeenSeconds = 0.8;

  void Describe(Properties& properties) override;
  /// Whether something to tap whose smaller side is `side` pixels, moved that far on the screen, has left where the
  /// finger found it: a bob or a pulse is no move.
  static bool MovedAway(float pixels, float side);
  /// Enabled, active and `interactable`, also by every canvas group above.
  bool IsInteractable() const;
  /// Whether it has kept its place and its face for `kSettleSeconds`, and been in view meanwhile; or, where it changed
  /// behind a panel after the player had seen it, for `kSeenSeconds` since the panel went. Coming into view unchanged
  /// and uncovered is not moving.
  bool HasSettled() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  /// What it stands for, as a rune for a button in a grid of runes. A list that is filled again may give a button
  /// another one in the same place and with the same face, and a finger that was there meant the one before: that
  /// counts as a move.
  void StandFor(int64_t item) { standsFor = item; }
  void StandFor(std::string_view item) { standsFor = static_cast<int64_t>(std::hash<std::string_view>{}(item)); }

  /// It has just taken the place of another control, or of itself with another task, as a button that a list shows
  /// where the one just used stood: a press acts on it once it has stood there, in view, for the usual pause, or for
  /// the longer one where a panel covered it meanwhile. Call it once it is active.
  void TakePlaceOfAnother();

  bool interactable = true;
  Color pressedTint{0.85f, 0.85f, 0.85f};

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  /// Whether the press under way began on it while it stood still.
  bool PressTaken() const { return pressTaken; }

 private:
  /// Where it stands, and what it looks like: a list that is filled again may give a row's button another task and
  /// another face without moving it.
  struct Place {
    Vec2 center{0, 0};
    /// The smaller side, in screen pixels.
    float side = 0;
    const Sprite* face = nullptr;
    int64_t item = 0;
  };
  std::optional<Place> PlaceOnScreen() const;
  /// Whether `now` is another place or face than `before`, beyond a bob or a pulse.
  static bool Differ(const Place& now, const Place& before);
  bool HasLeft(const Place& place) const;
  /// Covered where something else takes the taps all over what a list leaves of it in view; hidden where a list
  /// clips all of it away.
  enum class View { Seen, Covered, Hidden };
  View ViewNow() const;
  /// Whether, when it changes behind a panel, it may take the place of what the player saw there: it has been seen
  /// itself, or it is a row of a list, whose rows slide into each other's places. A button that has only ever stood
  /// behind a panel, as a title's behind its first notice, takes a tap once it has stood still for a moment.
  bool MayReplaceWhatWasSeen() const;
  double SettleSeconds() const;

  Ref<Graphic> darkened;
  int64_t standsFor = 0;
  std::optional<Place> restingPlace;
  double restingSince = 0;
  /// Updates to come in which it is still being laid out, having just come into view.
  int arrivingUpdates = 0;
  /// It has moved, taken another face or come into view behind a panel, and has not yet been seen uncovered for long
  /// enough since.
  bool unseen = false;
  /// And that happened while something else covered it.
  bool changedBehind = false;
  /// It took the place of another control, and has not yet stood still long enough since.
  bool replacing = false;
  /// It has been in view, and not covered, at some look since it was made.
  bool everSeen = false;
  bool pressTaken = false;
  /// Where it stood when it last turned a press away, until a press is taken.
  std::optional<Place> refusedAt;
  /// Since when it has stood at that place, as far as the presses tell.
  double refusedSince = 0;
};

class Button : public Control {
 public:
  /// As a tap would, if the button can be tapped now. `onClick.Invoke()` does not ask.
  void Press();
  void Describe(Properties& properties) override;
  void OnPointerClick(const PointerEvent&) override {
    if (PressTaken()) Press();
  }

  Event<> onClick;
  /// For the veil behind a tooltip or a hint, whose tap closes it: a tap on the veil over a control, or over no part of
  /// the interface at all, also reaches that control or the world behind, as if the tooltip had already gone.
  bool passesTaps = false;
  /// For such a veil, what opened the tooltip: a tap on it through the veil only closes, as a second tap should.
  Ref<Node> opener;
};

class Toggle : public Control {
 public:
  void Describe(Properties& properties) override;
  void OnPointerClick(const PointerEvent& event) override;

  /// Raises `onValueChanged` when that changes it.
  void SetOn(bool on);
  void SetOnWithoutNotify(bool on);

  /// Active while the toggle is on.
  Ref<Node> checkMark;
  Event<bool> onValueChanged;

 private:
  void OnEnable() override {
    Control::OnEnable();
    SetOnWithoutNotify(isOn);
  }

  bool isOn = false;
};

/// Horizontal. It moves the right anchor of `fill` and the anchors of `handle` across their parents.
class Slider : public Control, public DragHandler {
 public:
  void Describe(Properties& properties) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

  float Value() const { return value; }
  /// Clamps, and raises `onValueChanged` when that changes it.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  float minValue = 0;
  float maxValue = 1;
  /// The least value stands at the right end and the fill grows leftward, for a language read from the right.
  bool fromRight = false;
  Ref<Node> fill;
  Ref<Node> handle;
  Event<float> onValueChanged;

 private:
  void OnEnable() override {
    Control::OnEnable();
    SetValueWithoutNotify(value);
  }

  float value = 0;
};

/// A tap gives it the keyboard; Enter, Escape or a tap elsewhere ends the edit.
class InputField : public Control {
 public:
  void Describe(Properties& properties) override;
  void OnPointerClick(const PointerEvent& event) override;

  const std::string& Value() const { return value; }
  /// Raises `onValueChanged` when that changes it.
  void SetValue(std::string value);
  void SetValueWithoutNotify(std::string value);

  /// Shows the value.
  Ref<Text> label;
  /// Active while the field is empty.
  Ref<Node> placeholder;
  /// In characters; 0 for none.
  int characterLimit = 0;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

 private:
  void OnEnable() override {
    Control::OnEnable();
    Show();
  }
  void OnUpdate() override;
  void OnDisable() override;
  void EndEdit();
  void Show();

  std::string value;
  bool focused = false;
};

}  // namespace quennet
