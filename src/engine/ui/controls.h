// Buttons, toggles, sliders and input fields.
#pragma once

#include <string>

#include "engine/input/pointer.h"

namespace quennet {

/// Takes presses on the graphics of its node and of its descendants, and darkens the first of them while held.
class Control : public Component, public PressHandler {
 public:
  void Describe(Properties& properties) override;
  /// Enabled, active and `interactable`, also by every canvas group above.
  bool IsInteractable() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  bool interactable = true;
  Color pressedTint{0.85f, 0.85f, 0.85f};

 protected:
  void OnDisable() override;

 private:
  Ref<Graphic> darkened;
};

class Button : public Control {
 public:
  /// As a tap would, if the button can be tapped now. `onClick.Invoke()` does not ask.
  void Press();
  void OnPointerClick(const PointerEvent&) override { Press(); }

  Event<> onClick;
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
  void OnEnable() override { SetOnWithoutNotify(isOn); }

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
  Ref<Node> fill;
  Ref<Node> handle;
  Event<float> onValueChanged;

 private:
  void OnEnable() override { SetValueWithoutNotify(value); }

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
  void OnEnable() override { Show(); }
  void OnUpdate() override;
  void OnDisable() override;
  void EndEdit();
  void Show();

  std::string value;
  bool focused = false;
};

}  // namespace quennet
