// The menu that slides in from the right, in the town and on a run's map.
#pragma once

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

  Ref<Node> root_rightTab;

 private:
  void ChooseButtons();
  bool InTown() const;

  /// Of the column without its optional buttons.
  float rightTab_heigh = 0;
  Tween backdropFade;
  Tween columnSlide;
};

}  // namespace quennet
