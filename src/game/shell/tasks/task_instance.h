// One task and how far the player has come with it.
#pragma once

#include <memory>

#include "game/shell/tasks/task_records.h"

namespace quennet {

class TaskBook;

/// Its id is "type_index", or "type_day_index" in the seven-day event. An index of 0 marks a summary of other tasks.
class TaskInstance {
 public:
  TaskInstance(const Json& row, const TaskBook& book);

  // These three may change the status.
  bool CheckAvailable();
  bool CheckActive();
  bool CheckComplete();

  /// 1 or more is complete. Only summaries take values between 0 and 1.
  float GetTotalProgress() const;
  /// "3/5" in two colours. In a chain of accumulative tasks it counts the earlier links too, and takes over their
  /// excess.
  std::string GetConditionProgress(const std::string& col1, const std::string& col2);
  std::string GetTitle() const;
  /// Negative for a task without an end.
  int64_t GetleftMinutes();

  void Restart();
  /// The fields of its save entry after the id.
  std::string ToSaveStr();
  /// From a whole entry, split at '#'.
  void Load(const List<std::string>& fields);

  bool IsDone() const { return status == TaskStatus::Completed || status == TaskStatus::Finished; }
  /// Of the seven-day event.
  int Day() const { return IdField(1); }
  int Index() const { return IdField(taskType == TaskType::StageByDate ? 2 : 1); }
  /// Of the first condition, which must exist.
  const TaskCondition::Target& Target() const { return config.conditions[0].target; }
  /// How far the first condition's value lies beyond its requirement.
  int Excess() const;
  /// The links before this one of a chain that counts the same thing, nearest first.
  List<TaskInstance*> EarlierLinks() const;

  std::string id;
  /// Text keys.
  std::string title;
  std::string descKey;
  List<std::string> preTaskIDs;
  TaskType taskType;
  TaskStatus status = TaskStatus::Locked;
  TaskConfig config;
  int progress = 0;
  /// One value for each condition.
  List<int> conditionList;
  /// Unix seconds; 0 for none.
  int64_t startTime = 0;
  int64_t endTime = 0;
  int64_t completeTime = 0;
  int64_t leftMinutes = 0;
  /// Just completed: the report that did it must not count for the next link of its chain as well.
  bool needCheck = false;

 private:
  /// 0 when the id has no such number.
  int IdField(int index) const;
  bool AnyPreTask(std::initializer_list<TaskStatus> statuses) const;
  float DailySummaryProgress() const;
  float EventSummaryProgress() const;

  const TaskBook& book;
};

using TaskPtr = std::shared_ptr<TaskInstance>;

}  // namespace quennet
