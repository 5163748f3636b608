/*
 * Joins the task rules to the running game. An event from play goes to the book's Report, then the
 * window is refreshed and the profile saved, in that order, so both show the new state. Levels are
 * reported from what the player holds, not from the moment they were gained, which lets tasks that
 * open late still count them.
 */
#include "game/shell/tasks/task_mgr.h"

#include <optional>
#include <set>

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

// Tomorrow's date on the device's calendar, turned into UTC because the book compares it with Unix
// seconds.
int64_t DeviceMidnight() {
  return GameTimeManager::ToUtc(GameTimeManager::DeviceNow_Local().Date().AddDays(1)).UnixSeconds();
}

constexpr std::string_view kAnyId = "0";

// Progress that is missing or no number reads as 0, so CheckComplete takes no level as passed on
// account of it.
int AbyssProgress() { return TryParseInt(Game().playerData->GetPlayInfo(PlayerData_Game::深渊层数进度)).value_or(0); }

void Save() { Game().playerData->SaveAllToLocal(); }

}  // namespace

// Functions are handed over instead of values, so the rules read the clock and the abyss progress
// anew at each use.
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
  Dictionary<int, int> heroes;
  for (const auto& [id, training] : profile.id2charaTrain) {
    // Heroes without training data or still at level 0 are not reported.
    if (training && training->lv > 0) heroes.Set(id, training->lv);
  }
  ReportLevelsHeld(TargetItem::Character, heroes);
  ReportLevelsHeld(TargetItem::Rune, Game().runeInventory->playerOwnedRuneLevel);
  Game().universalTaskCtn->RefreshIfActive();
  Save();
}

/// Tells only what an unfinished task asks for: the level of each id it names, and the best level for one that takes
/// any id.
void TaskMgr::ReportLevelsHeld(TargetItem kind, const Dictionary<int, int>& levels) {
  // The wanted ids are gathered first, so each level is reported at most once for its id, however
  // many tasks name it. Tasks that are still locked count as unfinished here.
  std::set<std::string> named;
  bool any = false;
  for (const auto& [taskId, task] : id2taskDict) {
    if (task->IsDone()) continue;
    for (const TaskCondition& condition : task->config.conditions) {
      if (condition.condType != ConditionType::ReachLevel || condition.target.itemType != kind) continue;
      if (condition.target.id == kAnyId) {
        any = true;
      } else {
        named.insert(condition.target.id);
      }
    }
  }
  // If hero 3 has level 12 and hero 8 level 20, a task naming 3 leads to "3:12" and one that takes
  // any id to "8:20". On equal levels the first one met is kept.
  std::optional<std::pair<int, int>> best;
  for (const auto& [id, level] : levels) {
    if (named.contains(std::to_string(id))) Report(ConditionType::ReachLevel, kind, fmt::format("{}:{}", id, level));
    if (!best || level > best->second) best = {id, level};
  }
  if (any && best) Report(ConditionType::ReachLevel, kind, fmt::format("{}:{}", best->first, best->second));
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
  // Set before the report below, whose save then already holds the claim when the treasure opens.
  task.status = TaskStatus::Finished;
  // The claim may open the next link of a level chain, which counts from the level held.
  ReportLevelHeld();

  List<std::string> rewards;
  for (const TaskReward& reward : task.config.rewards) {
    // An item goes out as id#count and a key as its bare id.
    if (reward.rewardType == TaskReward::RewardType::Item) rewards.Add(Format("{0}#{1}", reward.itemID, reward.count));
    if (reward.rewardType == TaskReward::RewardType::Key) rewards.Add(reward.itemID);
  }
  // Nothing is left to refresh or save here, as ReportLevelHeld has just done both.
  if (rewards.Empty()) return;
  Game().treasure->OpenTreasure(true, rewards);
  Game().universalTaskCtn->RefreshIfActive();
  Save();
}

void TaskMgr::SkipToTargetUI(const std::string& id) {
  // The task must have a condition, since the panel is read from the first one's target.
  Game().navigation->OpenTargetUI(static_cast<UIType>(id2taskDict[id]->Target().targetUI));
}

// 1565 minutes are shown as 1 day, 2 hours and 5 minutes.
std::string TaskMgr::MinutesToDHM(int64_t minute) {
  const TimeSpan span = TimeSpan::FromMinutes(minute);
  return Tr("ui_leftTime", span.Days(), span.Hours(), span.Minutes());
}

}  // namespace quennet
