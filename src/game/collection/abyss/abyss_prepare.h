// The entry to the abyss: the choice of a level, and of a real run or a trial.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class AbyssPrepare : public Topic {
 public:
  using Topic::Topic;

  /// Opening also unlocks the next level, once the highest has been cleared.
  void OpenAbyssPrepare(bool open);

  /// Only while the panel is shown.
  Ref<Node> root_AbyssPrepare;
  int nowAbyssLevelMax = 10;

 private:
  void InitAbyssPrepareUI();
  void UnlockNextLevel();
  void ShowTickets();
  void OnClickAbyssLevel(bool next, bool start);
  void StartRun(Ref<Node> button, bool trial);
};

}  // namespace quennet
