#include "game/shell/tasks/task_mgr.h"

#include "base/numbers.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/profile.h"
#include "game/data/local_string.h"
#include "game/map/treasure_panel.h"
#include "game/online/game_time_manager.h"
#include "game/shell/tasks/task_panel.h"

namespace quennet {
namespace {

int64_t DeviceMidnight() {
  return GameTimeManager::ToUtc(GameTimeManager::DeviceNow_Local().Date().AddDays(1)).UnixSeconds();
}

int AbyssProgress() { return TryParseInt(Game().playerData->GetPlayInfo(PlayerData_Game::深渊层数进度)).value_or(0); }

void Save() { Game().playerData->SaveAllToLocal(); }

}  // namespace

TaskMgr::TaskMgr() : TaskBook({&GameTimeManager::NowTimeUnix, &DeviceMidnight, &AbyssProgress}) {}

void TaskMgr::OnInit() {
  Game().profile->OnAfterPlayerDataLoad([self = Ref(this)] { self->CheckTaskStatus(); });
  // Older profiles passed these marks before any task counted them.
  HandleConditionProgress(ConditionType::Stage, TargetItem::Stage, "2:1");
  for (const char* key : {"1_1ChapterOver", "stage_1_1_1_finish"}) {
    if (Game().playerData->HasGameKey(key)) {
      HandleConditionProgress(ConditionType::Stage, TargetItem::Key, key + std::string(":1"));
    }
  }
  ReportLevelHeld();
}

void TaskMgr::ReportLevelHeld() {
  const PlayerData& profile = *Game().playerData;
  Report(ConditionType::ReachLevel, TargetItem::Account, fmt::format("5:{}", profile.PlayerLv()));
  for (const auto& [id, training] : profile.id2charaTrain) {
    if (training && training->lv > 0) {
      Report(ConditionType::ReachLevel, TargetItem::Character, fmt::format("{}:{}", id, training->lv));
    }
  }
  for (const auto& [id, level] : Game().runeInventory->playerOwnedRuneLevel) {
    Report(ConditionType::ReachLevel, TargetItem::Rune, fmt::format("{}:{}", id, level));
  }
  Game().universalTaskCtn->RefreshIfActive();
  Save();
}

void TaskMgr::CheckTaskStatus() {
  Sweep();
  Save();
}

void TaskMgr::HandleConditionProgress(ConditionType condType, TargetItem itemType, const std::string& idWithNum) {
  if (idWithNum.empty()) return;
  Report(condType, itemType, idWithNum);
  Game().universalTaskCtn->RefreshIfActive();
  Save();
}

void TaskMgr::ResetTaskStatus(bool force) {
  RestartDue(force);
  Save();
}

void TaskMgr::GetReward(const std::string& id) {
  TaskInstance& task = *id2taskDict[id];
  task.status = TaskStatus::Finished;
  // The claim may open the next link of a level chain, which counts from the level held.
  ReportLevelHeld();

  List<std::string> rewards;
  for (const TaskReward& reward : task.config.rewards) {
    if (reward.rewardType == TaskReward::RewardType::Item) rewards.Add(Format("{0}#{1}", reward.itemID, reward.count));
    if (reward.rewardType == TaskReward::RewardType::Key) rewards.Add(reward.itemID);
  }
  if (rewards.Empty()) return;
  Game().treasure->OpenTreasure(true, rewards);
  Game().universalTaskCtn->RefreshIfActive();
  Save();
}

void TaskMgr::SkipToTargetUI(const std::string& id) {
  Game().navigation->OpenTargetUI(static_cast<UIType>(id2taskDict[id]->Target().targetUI));
}

std::string TaskMgr::MinutesToDHM(int64_t minute) {
  const TimeSpan span = TimeSpan::FromMinutes(minute);
  return Tr("ui_leftTime", span.Days(), span.Hours(), span.Minutes());
}

}  // namespace quennet
