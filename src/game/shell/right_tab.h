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
  /// A window closes: when one of the menu's buttons opened it, the menu closes too.
  void WindowClosing(const Ref<Node>& window);

  Ref<Node> root_rightTab;

 private:
  void ChooseButtons();
  /// The column slides out of the way of the window that one of its buttons opened, if it opened.
  void StandAsideFor(const Ref<Node>& window);
  /// Turns the column's buttons away, or lets them take taps again.
  void HoldColumn(bool hold);
  bool InTown() const;

  /// Of the column without its optional buttons.
  float rightTab_heigh = 0;
  Tween backdropFade;
  Tween columnSlide;
  Tween settle;
  bool steppedAside = false;
  Ref<Node> openedWindow;
  List<Ref<Button>> held;
};

}  // namespace quennet
