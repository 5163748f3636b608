// The one window that shows tasks: daily and long-term ones, the seven-day event, or the collection's.
#pragma once

#include "game/core/topic.h"
#include "game/shell/tasks/task_instance.h"

namespace quennet {

struct TitleTaskConfig;

class UniversalTaskPanel : public Topic {
 public:
  enum class BtnType { None, Selection1, Selection2, SwitchGuideBar, TaskItemGo, TaskRewardGet };

  explicit UniversalTaskPanel(GameMain& game);

  void OnInit();
  /// `None` keeps the current type, and the current tab. Closing pops the navigation stack.
  void OpenTaskPanel(bool open, TaskType type = TaskType::None, BtnType selection = BtnType::None);
  void RefreshIfActive();
  /// `id` is a task's, and `nid` the panel that its go button leads to.
  void OnButtonClick(BtnType type, const std::string& id = {}, int nid = 0);

  // For debug controls.
  static void completeAbyss();
  static void testComplete();
  static void TestSignIn();

  Ref<Node> root;

 private:
  /// Opens or closes the window on that type of task, among the tabs of `windowType`.
  void ShowTasks(bool open, TaskType type, BtnType selection);
  void ChooseTabs();
  /// Of the tab with that number, counted from 1; `None` when there is no such tab.
  TaskType GetNextTaskType(int selection) const;
  int GetIdxOfConfig(TaskType type) const;
  void OnClickTab(int selection);
  void SelectTab(BtnType tab);
  void ShowTabLook(int tab, bool selected);
  void ShowBanner(const TitleTaskConfig& config);
  void ShowBannerReward(const TaskPtr& task);

  void RefreshGuides();
  Routine UpdateGuideBar();
  void ShowDayButtons(const List<TaskPtr>& summaries);
  void OnClickDay(const TaskInstance& summary);
  void SwitchDay(const std::string& summaryId);

  void RefreshItems();
  bool IsListed(const TaskInstance& task) const;
  void ShowLine(Ref<Node> line, TaskInstance& task);
  void ShowRewards(Ref<Node> slots, const TaskInstance& task);
  void ShowLineButton(Ref<Node> line, const TaskInstance& task);
  void DescribeItem(const std::string& itemId);
  void Go(const std::string& id, int targetUI);

  Ref<Node> topBannerPanel;
  Ref<Node> scrollPanel;
  Ref<Node> guideScrollRect;
  Ref<Node> selection1ScrollRect;
  Ref<Node> sele1Hint;
  Ref<Node> sele2Hint;

  /// In the order of the tabs.
  Dictionary<TaskType, const TitleTaskConfig*> currentTitleConfig;
  /// The type that the window was opened on from outside, which chooses its tabs.
  TaskType windowType = TaskType::None;
  TaskType currentTaskType = TaskType::None;
  TaskType nextTaskType = TaskType::None;
  BtnType currentSelection = BtnType::None;
  /// The chosen day of the seven-day event.
  int currentGuide = 1;
  List<TaskPtr> taskList;
  bool isOpen = false;
  /// The line's button whose press is being handled, which a note on that press stands over.
  Ref<Node> pressedGo;
};

}  // namespace quennet
