// The player's level in the town's bar, and the hero's strip during a run.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class StatusBars : public Topic {
 public:
  explicit StatusBars(GameMain& game);

  /// The experience that leads from that player level to the next.
  static int GetPlayerLvUpExp(int lv);

  /// Wires the buttons of the run's bars.
  void InitDungeonUI();
  void RefreshMainTownUpBarContent();
  /// Money, level and hit points.
  void CharaProfile_Refresh();

  Ref<Node> dungeonCtn_upBar;
  Ref<Node> dungeon_charaProfile;
  Ref<Text> dungeon_upMoneyTmp;

 private:
  Ref<Text> cp_lvTmp;
  Ref<Text> cp_hpTmp;
  Ref<Image> cp_hpSlider;
};

}  // namespace quennet
