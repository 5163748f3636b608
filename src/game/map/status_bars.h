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
  /// Sizes the town's level pill to its words and to the bar's length, and starts the bar's fill and count at its end.
  void FitLevelPill();
  /// Money, level and hit points.
  void CharaProfile_Refresh();
  /// The run's money on the bar.
  void ShowMoney();
  /// After a change of language: the town's level and the run's, as the language writes them.
  void RefreshWords();
  /// While a reward panel stands over the map, the bar keeps what it showed: what the panel grants reaches the
  /// counters when the player takes it, and not before.
  void HoldCounters(bool hold);
  bool CountersHeld() const { return countersHeld; }

  Ref<Node> dungeonCtn_upBar;
  Ref<Node> dungeon_charaProfile;
  Ref<Text> dungeon_upMoneyTmp;

 private:
  Ref<Text> cp_lvTmp;
  Ref<Text> cp_hpTmp;
  Ref<Image> cp_hpSlider;
  bool countersHeld = false;
  /// The hero's level that the run's bar shows.
  int charaLevel = 1;
};

}  // namespace quennet
