// The task window's frame: opening, tabs, banner and day bar. Its lines are in task_lines.cpp.
#include "game/shell/tasks/task_panel.h"

#include "base/numbers.h"
#include "engine/ui/scroll_view.h"
#include "framework/coroutine_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/shell/right_tab.h"
#include "game/shell/shared_popups.h"
#include "game/shell/tasks/task_looks.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {
namespace {

// Tabs are numbered from 1 in node names and in `BtnType`, but from 0 in lists, so loops up to
// this count add one when they name a tab. Raising it alone is not enough: the hints are two
// separate fields.
constexpr int kTabCount = 2;
constexpr float kResizeSeconds = 0.1f;
constexpr const char* kSwitchSound = "event:/sfx/TaskUI/switch";

std::string TabPath(int tab) { return fmt::format("selections/theme_{}", tab); }

// Animates the width only and keeps the height, whereas a tab in `ShowTabLook` changes its height
// and keeps its width.
void SetDayLook(Ref<Node> button, const ButtonLook& look) {
  look.ApplyTo(button);
  DoTweenConfig::DoSizeDelta(button, button->sizeDelta, {look.size, button->sizeDelta.y}, kResizeSeconds);
}

}  // namespace

UniversalTaskPanel::UniversalTaskPanel(GameMain& game) : Topic(game) { Bind(root, "universalTaskCtn"); }

void UniversalTaskPanel::OnInit() {
  topBannerPanel = root->Find("task_panel/top");
  scrollPanel = root->Find("task_panel/scrollrect");
  guideScrollRect = scrollPanel->Find("left/stage_rect/content");
  selection1ScrollRect = scrollPanel->Find("selection1_right/content_rect/content");
  sele1Hint = root->Find(TabPath(1) + "/hint");
  sele2Hint = root->Find(TabPath(2) + "/hint");

  OnClick(root, "selections/btn_close", [this] {
    PlaySfx("event:/sfx/TaskUI/exit");
    OpenTaskPanel(false);
  });
  for (int tab = 1; tab <= kTabCount; ++tab) OnClick(root, TabPath(tab), [this, tab] { OnClickTab(tab); });
  root->SetActive(false);
}

// Only an opening that names a type changes `windowType`. A refresh or a closing leaves it alone,
// so the window keeps its set of tabs.
void UniversalTaskPanel::OpenTaskPanel(bool open, TaskType type, BtnType selection) {
  if (open && type != TaskType::None) windowType = type;
  ShowTasks(open, type, selection);
}

// Prepares everything for the wanted type under `nextTaskType`, while `currentTaskType` still
// holds what is on show. `SelectTab`, reached through `OnButtonClick`, then makes the new type
// current and draws it.
void UniversalTaskPanel::ShowTasks(bool open, TaskType type, BtnType selection) {
  const bool wasOpen = std::exchange(isOpen, open);
  if (!open) {
    FadeOut(root);
    game.rightTab->WindowClosing(root);
    // With no selection left, the guard in `SelectTab` cannot take the next opening for a repeat,
    // even on the same type.
    currentSelection = BtnType::None;
    return game.navigation->PopUI();
  }
  if (!wasOpen) {
    PlaySfx("event:/sfx/TaskUI/open");
    FadeIn(root);
  }
  // Taking the current tab out, and not just reading it, forces a redraw. On a refresh with
  // `Selection1` shown, `selection` becomes `Selection1` and `currentSelection` becomes `None`, so
  // `SelectTab` sees a change and goes on.
  if (selection == BtnType::None) selection = std::exchange(currentSelection, BtnType::None);
  nextTaskType = type == TaskType::None ? currentTaskType : type;
  // Has to be worked out before `OnButtonClick`, since `SelectTab` sets the two types equal. A
  // refresh of the same tasks then leaves the player's scroll position as it was.
  const bool showsOtherTasks = !wasOpen || nextTaskType != currentTaskType;
  taskList = TaskMgr::Instance()->GetOrderedTaskList(nextTaskType, false);
  // Must come before the selection is handled, because `SelectTab` looks its entry up in the
  // dictionary that this fills.
  ChooseTabs();
  OnButtonClick(selection);
  if (showsOtherTasks) selection1ScrollRect->FirstInParents<ScrollView>()->ScrollToTop();
}

void UniversalTaskPanel::RefreshIfActive() {
  if (isOpen) OpenTaskPanel(true);
}

// `id` means a different thing to each action: a day's summary task for `SwitchGuideBar`, where
// empty keeps the current day, and the task itself for the go and reward buttons.
void UniversalTaskPanel::OnButtonClick(BtnType type, const std::string& id, int nid) {
  switch (type) {
    case BtnType::None: break;
    case BtnType::Selection1:
    case BtnType::Selection2: return SelectTab(type);
    case BtnType::SwitchGuideBar: return SwitchDay(id);
    case BtnType::TaskItemGo: return Go(id, nid);
    case BtnType::TaskRewardGet: return TaskMgr::Instance()->GetReward(id);
  }
}

void UniversalTaskPanel::ChooseTabs() {
  // The tabs are those of the window as it was opened: a tab that shows other tasks keeps its neighbours.
  const TaskType type = windowType;
  const List<const TitleTaskConfig*> tabs = TaskTabsFor(type);
  // Refilled in tab order, because `GetNextTaskType` and `GetIdxOfConfig` turn tab numbers into
  // types and back by the position of the keys.
  currentTitleConfig.Clear();
  for (const TitleTaskConfig* config : tabs) currentTitleConfig.Set(config->type, config);

  for (int i = 0; i < kTabCount; ++i) {
    const Ref<Node> tab = Show(root, TabPath(i + 1), tabs.HasIndex(i));
    if (tabs.HasIndex(i)) SetText(tab, "Text", Tr(tabs[i]->tabText));
  }
  const Ref<TaskMgr> tasks = TaskMgr::Instance();
  sele1Hint->SetActive(tasks->NotifiedCompleteTask(GetNextTaskType(1)));
  sele2Hint->SetActive(type != TaskType::StageByDate && tasks->NotifiedCompleteTask(GetNextTaskType(2)));
  // Asks `nextTaskType`, since `currentTaskType` is still that of the tasks shown before until
  // `SelectTab` runs.
  Show(scrollPanel, "left", nextTaskType == TaskType::StageByDate);
}

TaskType UniversalTaskPanel::GetNextTaskType(int selection) const {
  const List<TaskType> types = currentTitleConfig.Keys();
  return types.HasIndex(selection - 1) ? types[selection - 1] : TaskType::None;
}

// Counts from 0, unlike `GetNextTaskType`. A type without a tab gives the number of tabs, an index
// past the last of them, so that no tab in use is drawn as selected.
int UniversalTaskPanel::GetIdxOfConfig(TaskType type) const {
  const int index = currentTitleConfig.Keys().IndexOf(type);
  return index < 0 ? currentTitleConfig.Count() : index;
}

// Goes to `ShowTasks` directly so that `windowType`, and with it the row of tabs, stays.
// `Selection1` is passed whichever tab was pressed: the type says what to show, and pressing the
// tab already on show ends at the guard in `SelectTab`.
void UniversalTaskPanel::OnClickTab(int selection) {
  const TaskType type = GetNextTaskType(selection);
  if (type != TaskType::None) ShowTasks(true, type, BtnType::Selection1);
}

void UniversalTaskPanel::SelectTab(BtnType tab) {
  if (tab == currentSelection && currentTaskType == nextTaskType) return;
  PlaySfx(kSwitchSound);
  currentSelection = tab;
  currentTaskType = nextTaskType;

  const bool byDay = currentTaskType == TaskType::StageByDate;
  // In the seven-day event the tab's number picks the entry, so `Selection2` can show a
  // neighbour's entry while `currentTaskType` stays `StageByDate`. Elsewhere the type picks it,
  // and must be among the window's tabs.
  const TitleTaskConfig& config = *currentTitleConfig[byDay ? GetNextTaskType(Number(tab)) : currentTaskType];
  scrollPanel->Find("selection1_right")->sizeDelta.x = config.listWidth;
  ShowBanner(config);
  for (int i = 0; i < kTabCount; ++i) ShowTabLook(i + 1, GetIdxOfConfig(config.type) == i);
  // Tests the entry's type rather than `currentTaskType`, as the two can differ in the seven-day
  // event. The day bar's path draws the lines too, by way of `SwitchDay`.
  if (config.type == TaskType::StageByDate) {
    RefreshGuides();
  } else {
    RefreshItems();
  }
}

// The new look is applied when the resize ends, while `SetDayLook` applies it at once.
void UniversalTaskPanel::ShowTabLook(int tab, bool selected) {
  const Ref<Node> button = root->Find(TabPath(tab));
  const ButtonLook look = selected ? task_looks::kSelectedTab : task_looks::kOtherTab;
  DoTweenConfig::DoSizeDelta(button, button->sizeDelta, {button->sizeDelta.x, look.size}, kResizeSeconds,
                             EaseType::AccelerateStrongly, [button, look] { look.ApplyTo(button); });
}

void UniversalTaskPanel::ShowBanner(const TitleTaskConfig& config) {
  SetSprite(topBannerPanel, "", Resources::Get().LoadSprite(config.banner));
  SetSprite(topBannerPanel, "bg/emblem", Resources::Get().LoadSprite(config.emblem));
  SetText(topBannerPanel, "bg/title", Tr(config.titleText));

  // An entry without a task ID leaves this null, which the rest of the banner allows for: no time,
  // 0 % and no reward.
  const TaskPtr task = config.taskID.empty() ? nullptr : TaskMgr::Instance()->id2taskDict[config.taskID];
  const int64_t minutes = task && !config.timeText.empty() ? task->GetleftMinutes() : 0;
  Show(topBannerPanel, "time_hint", minutes >= 1);
  if (minutes >= 1) SetText(topBannerPanel, "time_hint/text", Tr(config.timeText, TaskMgr::MinutesToDHM(minutes)));

  Show(topBannerPanel, "progress_hint", !config.progressText.empty());
  if (!config.progressText.empty()) {
    // A progress of 0.456 shows as 46%.
    const int percent = task ? RoundToInt(task->GetTotalProgress() * 100) : 0;
    SetText(topBannerPanel, "progress_hint", Tr(config.progressText, Format("{0}%", percent)));
  }
  ShowBannerReward(task);
}

void UniversalTaskPanel::ShowBannerReward(const TaskPtr& task) {
  const Ref<Node> button = Show(topBannerPanel, "reward", task && !task->config.rewards.Empty());
  // The button is active only for a task with at least one reward, so the lines below may use both
  // without further checks.
  if (!button->IsActiveSelf()) return;

  const TaskReward& reward = task->config.rewards[0];
  const bool taken = task->status == TaskStatus::Finished;
  // Full progress alone is not enough, since a task whose reward was taken may have that too.
  const bool waiting = !taken && task->GetTotalProgress() >= 1;
  SetSprite(button, "icon", game.data->id2ItemDataDic[reward.itemID]->img);
  SetText(button, "icon/text", std::to_string(reward.count));
  Show(button, "icon/text", !taken);
  Show(button, "icon/mark", taken);
  Show(button, "togfy", waiting);
  // The IDs are copied because the press comes after this method has returned, when the local
  // references are gone. Whether a press collects or describes is settled here, until the banner
  // is next drawn.
  OnClick(button, "", [this, waiting, id = task->id, itemId = reward.itemID] {
    waiting ? OnButtonClick(BtnType::TaskRewardGet, id) : DescribeItem(itemId);
  });
}

void UniversalTaskPanel::RefreshGuides() { CoroutineMgr::CreateTask(UpdateGuideBar()); }

Routine UniversalTaskPanel::UpdateGuideBar() {
  List<TaskPtr> days;
  for (const TaskPtr& task : taskList) {
    // A task of a day that is still locked must not complete: its reward could not be reached.
    if (task->CheckActive()) task->CheckComplete();
    // The task with index 0 stands for its whole day and becomes the day's button. `SwitchDay`
    // finds buttons by day number, so the list must hold the days in order from 1, without gaps.
    if (task->Index() == 0 && task->Day() > 0) days.Add(task);
  }
  ShowDayButtons(days);
  co_yield NextFrame();

  // During the frame's wait the window may have turned to another type, whose layout must not get
  // the day bar back.
  if (currentTaskType != TaskType::StageByDate) co_return;
  Show(scrollPanel, "left", !days.Empty());
  // Without an ID, `SwitchDay` keeps the current day, gives its button the selected look and draws
  // its lines.
  if (!days.Empty()) OnButtonClick(BtnType::SwitchGuideBar);
}

void UniversalTaskPanel::ShowDayButtons(const List<TaskPtr>& summaries) {
  FillList(guideScrollRect, summaries.Count(), [&](Ref<Node> button, int index) {
    const TaskPtr summary = summaries[index];
    if (index > 0) button->name = fmt::format("stage_item_{}", index);
    SetText(button, "Text", summary->GetTitle());
    // A day's summary being done means that the day is open, not that its tasks are finished.
    const ButtonLook& look = summary->IsDone() ? task_looks::kOpenDay : task_looks::kLockedDay;
    // The chosen day is left out because `SwitchDay` styles it a frame later; styling it here too
    // would resize it towards another width first.
    if (summary->Day() != currentGuide) SetDayLook(button, look);
    Show(button, "Text/togfy",
         summary->IsDone() && TaskMgr::Instance()->NotifiedCompleteTask(currentTaskType, summary->Day()));
    // Captures its own copy of the pointer, as `summary` is gone by the time of a press.
    OnClick(button, "", [this, summary] { OnClickDay(*summary); });
  });
}

void UniversalTaskPanel::OnClickDay(const TaskInstance& summary) {
  if (!summary.IsDone()) {
    game.sharedPopups->CallHintPopText(Tr("ui_hint_lock_time"));
    return;
  }
  PlaySfx(kSwitchSound);
  OnButtonClick(BtnType::SwitchGuideBar, summary.id);
}

void UniversalTaskPanel::SwitchDay(const std::string& summaryId) {
  const int day = summaryId.empty() ? currentGuide : TaskMgr::Instance()->id2taskDict[summaryId]->Day();
  // Days count from 1 and child nodes from 0: going from day 1 to day 3 restyles child 0 as open
  // and child 2 as selected. `currentGuide` changes only afterwards, since the old button is found
  // through it.
  if (day != currentGuide) SetDayLook(guideScrollRect->Child(currentGuide - 1), task_looks::kOpenDay);
  SetDayLook(guideScrollRect->Child(day - 1), task_looks::kSelectedDay);
  currentGuide = day;
  RefreshItems();
}

// Like the two below, it is static and works through the `TaskMgr` singleton, so it needs no panel
// object.
void UniversalTaskPanel::completeAbyss() {
  const std::string anyLevel = "1:0";
  Log::Info("comAbyss: {}", anyLevel);
  TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::Stage, TaskMgr::TargetItem::Stage, anyLevel);
}

void UniversalTaskPanel::testComplete() { TaskMgr::Instance()->GetReward("6_270"); }

void UniversalTaskPanel::TestSignIn() {
  const Ref<TaskMgr> tasks = TaskMgr::Instance();
  tasks->ResetTaskStatus(false);
  tasks->HandleConditionProgress(TaskMgr::ConditionType::Accumulative, TaskMgr::TargetItem::SignInDays, "2:1");
}

}  // namespace quennet
