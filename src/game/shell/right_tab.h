// The menu that slides in from the right, in the town and on a run's map.
#pragma once

#include "base/list.h"
#include "engine/ui/controls.h"
#include "framework/tween/do_tween_task.h"
#include "game/core/topic.h"

namespace quennet {

class RightTab : public Topic {
 public:
  explicit RightTab(GameMain& game);

  void InitRightTab();
  void OpenRightTab(bool open);
  /// The mailbox needs an account, which the player may get while the menu is open.
  void RefreshMailLock() const;
  /// The column, which stepped aside for a window that one of its buttons opened, slides back in as that window
  /// closes, and takes taps once it has stood still for a moment.
  void ComeBack();

  Ref<Node> root_rightTab;

 private:
  void ChooseButtons();
  void StepAside();
  /// Turns the column's buttons away, or lets them take taps again.
  void HoldColumn(bool hold);
  bool InTown() const;

  /// Of the column without its optional buttons.
  float rightTab_heigh = 0;
  Tween backdropFade;
  Tween columnSlide;
  Tween settle;
  bool steppedAside = false;
  List<Ref<Button>> held;
};

}  // namespace quennet
