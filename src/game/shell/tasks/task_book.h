// All tasks, with the rules by which they advance, restart and are saved. It needs no scene.
#pragma once

#include <functional>
#include <string_view>

#include "game/shell/tasks/task_instance.h"

namespace quennet {

class TaskBook {
 public:
  using ConditionType = TaskCondition::ConditionType;
  using TargetItem = TaskCondition::TargetItem;

  /// What the rules need to know of the game. Times are Unix seconds.
  struct World {
    std::function<int64_t()> now;
    std::function<int64_t()> nextMidnight;
    /// The highest abyss level that is open.
    std::function<int()> abyssProgress;
  };

  explicit TaskBook(World world) : world(std::move(world)) {}
  TaskBook(const TaskBook&) = delete;
  TaskBook& operator=(const TaskBook&) = delete;

  /// Reads the sheets "TaskCondition", "TaskReward", "TaskConfig" and "Task" of the game data.
  void LoadSheets(const Json& sheets);

  /// Counts an event for every active task that waits for it. `idWithNum` is "id" or "id:amount".
  void Report(ConditionType condType, TargetItem itemType, std::string_view idWithNum);
  /// Moves every open task on as far as it can go.
  void Sweep();
  /// Restarts the daily and weekly tasks whose time is up, or all of them.
  void RestartDue(bool force);

  /// Appends the save text.
  std::string& ToSaveSB(std::string& sb);
  void ToLoad(std::string_view str);
  /// The save text has no start times, but a weekly task needs its own across launches. They are kept in the profile
  /// under `kWeeklyStartsKey`.
  std::string WeeklyStartsText() const;
  void LoadWeeklyStarts(std::string_view text);
  static constexpr const char* kWeeklyStartsKey = "WeeklyTaskStarts";

  /// Whether a reward of that kind waits; in the seven-day event on that day, or on any for 0.
  bool NotifiedCompleteTask(TaskType type, int day = 0) const;
  /// In sheet order; `order` moves smaller requirements forward in one pass.
  List<TaskPtr> GetOrderedTaskList(TaskType type, bool order) const;

  const World world;
  Dictionary<int, TaskCondition> id2TaskConditonDict;
  Dictionary<int, TaskReward> id2TaskRewardDict;
  Dictionary<int, TaskConfig> id2TaskConfigDict;
  /// In sheet order, which is also the order of the save.
  Dictionary<std::string, TaskPtr> id2taskDict;

 private:
  int ChainedAmount(const TaskInstance& task, int amount) const;
};

}  // namespace quennet
