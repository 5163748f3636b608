// Small components that fit sizes and texts to the screen.
#pragma once

#include <string>

#include "engine/input/pointer.h"

namespace quennet {

/// Takes the size of the whole interface when enabled.
class FullScreenFit : public Component {
  void OnEnable() override;
};

/// Scales a picture to cover the whole interface, keeping its shape.
class SizeFitImg : public Component {
 public:
  void Describe(Properties& properties) override;
  void RefreshSize();
  void Cover(Vec2 area);

  Vec2 imgSize{1, 1};
  /// The anchored position at scale 1.
  Vec2 offset{0, 0};
};

/// Keeps its node as large as its active children together.
class AuthFitSize : public Component {
 public:
  enum class FitType { None, Width, Height, Both };

  void Describe(Properties& properties) override;
  void FitParentToChildren();

  FitType fitType = FitType::None;

 private:
  void OnUpdate() override { FitParentToChildren(); }
};

/// Breaks a text into lines of a fixed length when it starts, also inside words.
class AutoLineBreak : public Component {
 public:
  void Describe(Properties& properties) override;
  void UpdateText();
  std::string FormatText(std::string_view text) const;

  /// Its own text when not set.
  Ref<Text> textMeshPro;
  int maxCharactersPerLine = 50;

 private:
  void OnStart() override { UpdateText(); }
};

/// A scrolling list that enlarges the item in its middle and snaps to it.
class ScrollContentFit : public Component, public DragHandler {
 public:
  enum class ScrollType { Horizontal, Vertical };
  enum class State { Close, Free, Fit, Scroll, Force };

  void Describe(Properties& properties) override;
  void OnBeginDrag(const PointerEvent&) override { state = State::Scroll; }
  void OnEndDrag(const PointerEvent&) override { state = State::Fit; }

  /// Takes the content's children as its items. `action` runs whenever the focus is set.
  void OnStart(Action action);
  void OnOpen();
  void OnClose() { state = State::Close; }
  void ForceTo(int index);

  /// The scroll view's content when not set.
  Ref<Node> content;
  ScrollType type = ScrollType::Horizontal;
  State state = State::Close;
  int focusID = 0;
  /// An item's scale by its distance from the middle.
  Curve curve;

 private:
  using Component::OnStart;

  void OnEnable() override { state = State::Free; }
  static Routine Follow(Ref<ScrollContentFit> list);
  void ScaleItems(float middleX);
  void Snap();
  int Axis() const { return type == ScrollType::Vertical ? 1 : 0; }
  void AimAtFocus();

  List<Ref<Node>> items;
  /// The progress of a snap, and the content position at which it ends.
  float deltaTime = 0;
  float target = 0;
  Action switchCallback;
};

}  // namespace quennet
