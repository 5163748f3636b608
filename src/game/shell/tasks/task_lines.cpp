// The task window's list: one line for each task, with its rewards and its button.
#include <optional>

#include "base/numbers.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "game/collection/panel_kit.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_config.h"
#include "game/runes/rune_data.h"
#include "game/shell/right_tab.h"
#include "game/shell/shared_popups.h"
#include "game/shell/tasks/task_looks.h"
#include "game/shell/tasks/task_mgr.h"
#include "game/shell/tasks/task_panel.h"

namespace quennet {
namespace {

using RewardType = TaskReward::RewardType;

/// Waiting rewards first, the last one on top; finished tasks last.
List<TaskPtr> InDisplayOrder(const List<TaskPtr>& tasks) {
  List<TaskPtr> lines = tasks.Where([](const TaskPtr& task) { return task->status == TaskStatus::Completed; });
  lines.Reverse();
  lines.AddRange(tasks.Where([](const TaskPtr& task) { return !task->IsDone(); }));
  lines.AddRange(tasks.Where([](const TaskPtr& task) { return task->status == TaskStatus::Finished; }));
  return lines;
}

const Sprite* ImageOf(const TaskReward& reward, const GameData& data) {
  if (reward.rewardType == RewardType::Item) {
    const auto item = data.id2ItemDataDic.GetOr(reward.itemID);
    return item ? item->img : nullptr;
  }
  const auto rune = data.id2RuneDataDic.GetOr(TryParseInt(reward.itemID).value_or(0));
  return rune ? rune->img : nullptr;
}

/// A panel that the story opens: the saved key without which it is still locked, and what tells the player how to
/// get there.
struct Lock {
  const char* key;
  const char* hint;
};

std::optional<Lock> LockOf(UIType ui) {
  if (ui == UIType::RuneGacha) return Lock{"0_2", "task_hint_unlock_runeGacha"};
  if (ui == UIType::CharaGacha) return Lock{"0_9", "task_hint_unlock_charaGacha"};
  // The abyss opens with the town's gate, and while that is shut a task's way there answers as the gate does.
  if (ui == UIType::Abyss) return Lock{"0_6", "npc_7_info"};
  return std::nullopt;
}

}  // namespace

void UniversalTaskPanel::RefreshItems() {
  for (const TaskPtr& task : taskList) {
    if (task->CheckActive()) task->CheckComplete();
  }
  const List<TaskPtr> lines = InDisplayOrder(taskList.Where([this](const TaskPtr& task) { return IsListed(*task); }));
  FillList(selection1ScrollRect, lines.Count(), [&](Ref<Node> line, int index) {
    if (index > 0) line->name = fmt::format("task_item_{}", index);
    ShowLine(line, *lines[index]);
  });
}

bool UniversalTaskPanel::IsListed(const TaskInstance& task) const {
  if (task.status < TaskStatus::Active || task.Index() < 1) return false;
  if (task.taskType == TaskType::LongTerm) return task.status != TaskStatus::Finished;
  return task.taskType != TaskType::StageByDate || task.Day() == currentGuide;
}

void UniversalTaskPanel::ShowLine(Ref<Node> line, TaskInstance& task) {
  const TitleTaskConfig& config = *currentTitleConfig[currentTaskType];
  line->sizeDelta.x = config.listWidth;
  line->Get<Image>("rect")->color = config.itemMaskCol;
  SetText(line, "rect/top/title", task.GetTitle());
  SetText(line, "rect/top/progress/bg/text",
          task.conditionList.Empty() ? "" : task.GetConditionProgress("#eaeaea", "#a89aff"));
  ShowRewards(line->Find("rect/down/scroll_rect/content"), task);
  ShowLineButton(line, task);
  Show(line, "rect/down/complete", task.status == TaskStatus::Finished);
  Show(line, "black_mask", task.status == TaskStatus::Finished || task.status == TaskStatus::Failed);
}

void UniversalTaskPanel::ShowRewards(Ref<Node> slots, const TaskInstance& task) {
  const List<TaskReward> shown = task.config.rewards.Where([](const TaskReward& reward) {
    return reward.rewardType == RewardType::Item || reward.rewardType == RewardType::Rune;
  });
  FillList(slots, shown.Count(), [&](Ref<Node> slot, int index) {
    const TaskReward& reward = shown[index];
    if (index > 0) slot->name = fmt::format("reward_item_{}", index);
    if (const Sprite* image = ImageOf(reward, *game.data)) {
      SetSprite(slot, "icon", image);
    } else {
      Log::Warning("task_{}: error RewardID [{}]", task.id, reward.itemID);
    }
    SetText(slot, "icon/count", std::to_string(reward.count));
    OnClick(slot, "", [this, itemId = reward.itemID] { DescribeItem(itemId); });
  });
}

void UniversalTaskPanel::ShowLineButton(Ref<Node> line, const TaskInstance& task) {
  const bool take = task.status == TaskStatus::Completed;
  const int targetUI = task.conditionList.Empty() ? 0 : task.Target().targetUI;
  // The panels that tasks lead to are the town's: entering the abyss from a run would overwrite that run.
  const bool go = task.status == TaskStatus::Active && targetUI != 0 && game.mapConfig->nowMapId == 0;
  const Ref<Node> button = Show(line, "rect/down/btn/go_btn", take || go);

  (take ? task_looks::kTake : task_looks::kGo).ApplyTo(button);
  SetText(button, "Text", Tr(take ? "ui_take" : "ui_btn_go"));
  Show(button, "togfy", take);
  // The rows are filled again in their order after a reward is taken, and another task's button of the same look may
  // come to stand where the finger was.
  OnClick(button, "", [this, button, take, id = task.id, targetUI] {
    PressBounce(button);
    pressedGo = button;
    OnButtonClick(take ? BtnType::TaskRewardGet : BtnType::TaskItemGo, id, targetUI);
    pressedGo = nullptr;
  })->StandFor(task.id);
}

void UniversalTaskPanel::DescribeItem(const std::string& itemId) {
  const auto item = game.data->id2ItemDataDic.GetOr(itemId);
  if (item) game.popups->CallHintPopwindow({.title = Tr(item->title), .descBefore = Tr(ItemDescKey(*item))});
}

void UniversalTaskPanel::Go(const std::string& id, int targetUI) {
  const auto ui = static_cast<UIType>(targetUI);
  if (const std::optional<Lock> lock = LockOf(ui); lock && !game.playerData->HasGameKey(lock->key)) {
    game.sharedPopups->CallHintPopText(Tr(lock->hint), pressedGo);
    return;
  }
  // These are the town's own screens, which the window would stand in front of.
  if (ui == UIType::Abyss || ui == UIType::StageSelect) {
    OpenTaskPanel(false);
    game.rightTab->OpenRightTab(false);
  }
  TaskMgr::Instance()->SkipToTargetUI(id);
}

}  // namespace quennet
