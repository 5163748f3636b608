// The task book of the running game: what changes here is shown in the task window and saved with the profile.
#pragma once

#include "framework/singleton.h"
#include "game/shell/tasks/task_book.h"

namespace quennet {

class TaskMgr : public ComponentSingleton<TaskMgr>, public TaskBook {
 public:
  TaskMgr();

  /// When the game has been entered.
  void OnInit();
  void CheckTaskStatus();
  /// The one hook by which play reports events. `idWithNum` is "id" or "id:amount".
  void HandleConditionProgress(ConditionType condType, TargetItem itemType, const std::string& idWithNum);
  void ResetTaskStatus(bool force);
  /// A level counts when it is reached, so the levels already held (the player's, each hero's and each rune's) are told
  /// again wherever a level task may have opened since: at a start, on a new day of play, which opens the first week's
  /// next tasks, and after a claim, which opens the next link of a chain.
  void ReportLevelHeld();

  void GetReward(const std::string& id);
  /// Opens the panel in which the task can be worked on.
  void SkipToTargetUI(const std::string& id);

  static std::string MinutesToDHM(int64_t minute);

 private:
  void ReportLevelsHeld(TargetItem kind, const Dictionary<int, int>& levels);
};

}  // namespace quennet
