// The three choice buttons of an event.
#pragma once

#include <array>
#include <optional>

#include "game/core/topic.h"
#include "game/events/event_script.h"

namespace quennet {

class EventChoices : public Topic {
 public:
  enum class Side { Left, Right, Middle };

  explicit EventChoices(GameMain& game);

  void HideAll();
  /// Slides a button in.
  void Offer(Side side, const EventSelectBtnInfo& info);

  Ref<Button> event_btn_left;
  Ref<Button> event_btn_right;
  Ref<Button> event_btn_mid;

 private:
  void ClickSelectBtn(Side side, const EventSelectBtnInfo& info);
  void Refuse(Ref<Button> button);
  void SlideAway(Side side);
  void Hide(Side side);
  void Follow(const EventSelectBtnInfo& info);
  Ref<Button> ButtonAt(Side side) const;
  float Scale() const;
  /// Tall enough for its words at their size, up to a point.
  void FitHeight(Node& button);
  void EvenHeights();
  Vec3 ShownPos(Side side) const;
  Vec3 HiddenPos(Side side, float scale) const;

  /// From a press until the script goes on.
  bool chosen = false;
  /// A choice's height, as its words at their size take it in most events.
  std::optional<float> designedHeight;
  /// By side: the height that each choice's own words take.
  std::array<float, 3> ownHeights{};
};

}  // namespace quennet
