/*
 * Reads and writes achievement counters and levels as strings in the player's saved data, under
 * one key for the count and another for the level. Both setters go through Store, which drops the
 * write during a replay.
 */
#include "game/core/achieve_counters.h"

#include "base/numbers.h"
#include "game/battle/replay.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {

using PlayerDataConfig::RecordKey;
using PlayerDataConfig::RecordLvKey;

std::string AchieveCounters::GetAchieveData(AchieveType ach) const {
  return game.playerData->saveData.GetOr(RecordKey(ach), "0");
}

void AchieveCounters::AddAchieveData(AchieveType ach, int add) {
  // Store would block the write alone; leaving here also keeps a replay from moving the tasks on.
  if (game.replay->playingBack) return;
  if (ach == AchieveType::累计游玩X天 && add >= 1) {
    const Ref<TaskMgr> tasks = TaskMgr::Instance();
    tasks->ResetTaskStatus(false);
    tasks->HandleConditionProgress(TaskMgr::ConditionType::Accumulative, TaskMgr::TargetItem::SignInDays, "2:1");
    tasks->ReportLevelHeld();
  }
  // Added as doubles, because the sum of two ints can overflow an int.
  const double sum = static_cast<double>(game.playerData->GetSavedInt(RecordKey(ach))) + add;
  SetAchieveData(ach, std::to_string(TruncateToInt(sum)));
}

void AchieveCounters::SetAchieveData(AchieveType ach, std::string value) { Store(RecordKey(ach), std::move(value)); }

int AchieveCounters::GetAchieveLv(AchieveType ach) const {
  const std::string key = RecordLvKey(ach);
  if (game.playerData->saveData.Contains(key)) return game.playerData->GetSavedInt(key);
  // With no level saved, this one type starts at 1, the others at 0.
  return ach == AchieveType::成就等级奖励 ? 1 : 0;
}

void AchieveCounters::SetAchieveLv(AchieveType ach, int lv) { Store(RecordLvKey(ach), std::to_string(lv)); }

void AchieveCounters::Store(const std::string& key, std::string value) {
  if (!game.replay->playingBack) game.playerData->SetVal(key, std::move(value));
}

}  // namespace quennet
