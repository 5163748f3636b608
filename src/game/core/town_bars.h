// The town's interface: the bar with the player's portrait, level and purse, and the task buttons.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class TownBars : public Topic {
 public:
  explicit TownBars(GameMain& game);

  /// Attaches the buttons.
  void Init();

  Ref<Node> mainTownCtn_upBar;
  Ref<Skeleton> mainTownCtn_charaSpine;
  Ref<Text> mainTownCtn_userLv_tmp;
  Ref<Text> mainTownCtn_userExp_tmp;
  Ref<Image> mainTownCtn_userExp_bar;
};

}  // namespace quennet
