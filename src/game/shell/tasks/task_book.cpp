/*
 * Tracks progress on tasks built from configuration sheets. A report names a kind of condition, a
 * kind of item and an "id:number" text; Report passes it to the open tasks, Advanced picks the
 * rule that works out each matching condition's new value, and the task then checks its own
 * completion. The rules change nothing themselves: they return a value, and the book stores it in
 * the task's conditionList. Everything works on the tasks in id2taskDict, so LoadSheets has to run
 * before saved text is loaded, as entries with an unknown id are skipped.
 */
#include "game/shell/tasks/task_book.h"

#include "base/date_time.h"
#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/data/json_fields.h"

namespace quennet {
namespace {

using ConditionType = TaskCondition::ConditionType;
using TargetItem = TaskCondition::TargetItem;
using Target = TaskCondition::Target;

// As a target's id this accepts whatever id is reported, but only through Matches, MatchesItem and
// the stage rule. Keys and sign-in days compare ids exactly.
constexpr std::string_view kAnyId = "0";
/// A report of sign-in days either states their number or adds to it.
constexpr std::string_view kDaysInARow = "1";
constexpr std::string_view kDaysInAll = "2";
constexpr int kDaysInAWeek = 7;

bool Matches(const Target& target, std::string_view id) { return target.id == id || target.id == kAnyId; }

/// "2_0" stands for every "2_…", and "0" for every id without a '_'.
bool MatchesItem(const Target& target, std::string_view id) {
  if (target.id == id) return true;
  const List<std::string> wanted = Split(target.id, '_');
  const List<std::string> given = Split(id, '_');
  if (wanted.Count() != given.Count()) return false;
  return wanted.Count() == 1 ? target.id == kAnyId : wanted[1] == kAnyId && wanted[0] == given[0];
}

// Adding as doubles keeps the addition itself from overflowing an int.
int Sum(int value, int amount) { return TruncateToInt(static_cast<double>(value) + amount); }

// Each rule gives a condition's new value after a report of `id` and `amount`.

int Collected(const Target& target, int value, std::string_view id, int amount) {
  // A key's report states the new count and replaces the old value; the other kinds add to it.
  // Nothing is capped here, so a value may pass the required one.
  switch (target.itemType) {
    case TargetItem::Rune:
    case TargetItem::Character: return Matches(target, id) ? Sum(value, amount) : value;
    case TargetItem::Key: return target.id == id ? amount : value;
    case TargetItem::NormalItem: return MatchesItem(target, id) ? Sum(value, amount) : value;
    default: return value;
  }
}

int Cleared(const Target& target, int value, std::string_view id, int amount) {
  if (target.itemType == TargetItem::Key) return target.id == id ? amount : value;
  if (target.itemType != TargetItem::Stage) return value;
  // A stage is fulfilled in one step, not counted up. With target id "12" and required value 5,
  // both "12" and "12:5" set the value to 5, while "12:4" leaves it. With target id "0" the
  // required value is compared with the reported id instead: required 3 is met by "3".
  const bool thisStage = target.id == id && (amount == 0 || amount == target.requiredValue);
  const bool thisKind = target.id == kAnyId && TryParseInt(id).value_or(0) == target.requiredValue;
  return thisStage || thisKind ? target.requiredValue : value;
}

int Reached(const Target& target, int value, std::string_view id, int amount) {
  // The value never falls and stops at the required one: at 3 of 10, a report of 7 gives 7, of 2
  // gives 3, of 15 gives 10. The test before it matters because std::clamp needs its lower bound
  // to be no greater than its upper.
  const int raised = value < target.requiredValue ? std::clamp(amount, value, target.requiredValue) : value;
  switch (target.itemType) {
    case TargetItem::NormalItem:
    case TargetItem::Rune:
    case TargetItem::Character: return Matches(target, id) ? raised : value;
    case TargetItem::Damage:
    case TargetItem::Account: return raised;
    default: return value;
  }
}

int Accumulated(const Target& target, int value, std::string_view id, int amount) {
  // Progress is taken in only while the condition is unmet, but the last report counts in full: 8
  // of 10 plus 5 gives 13. Sign-in days ignore this limit.
  const bool open = value < target.requiredValue;
  switch (target.itemType) {
    case TargetItem::Damage: return open ? Sum(value, amount) : value;
    case TargetItem::Gacha: return open && Matches(target, id) ? Sum(value, amount) : value;
    case TargetItem::SignInDays:
      if (target.id != id) return value;
      return id == kDaysInARow ? amount : id == kDaysInAll ? Sum(value, amount) : value;
    default: return value;
  }
}

int Advanced(const TaskCondition& condition, int value, std::string_view id, int amount) {
  const Target& target = condition.target;
  const auto counted = [&](TargetItem itemType) {
    return target.itemType == itemType && Matches(target, id) ? Sum(value, amount) : value;
  };
  switch (condition.condType) {
    case ConditionType::Collect: return Collected(target, value, id, amount);
    case ConditionType::Kill: return counted(TargetItem::Enemy);
    case ConditionType::Stage: return Cleared(target, value, id, amount);
    case ConditionType::Consume: return counted(TargetItem::NormalItem);
    case ConditionType::ReachLevel: return Reached(target, value, id, amount);
    case ConditionType::Accumulative: return Accumulated(target, value, id, amount);
  }
  return value;
}

void LogLevelReport(TargetItem itemType, std::string_view idWithNum) {
  const List<std::string_view> names = {"NormalItem", "Rune", "Character"};
  // The names are indexed by the item type's number, so their order must follow the enum. Other
  // item types are not logged.
  if (names.HasIndex(Number(itemType))) Log::Info("Task: {} = {}", names[Number(itemType)], idWithNum);
}

}  // namespace

void TaskBook::LoadSheets(const Json& sheets) {
  using StaticConfig::readInt;
  using StaticConfig::readJsonArray;
  // Conditions and rewards come first because each config is built from both dictionaries. Tasks
  // come last, as each is handed the book itself.
  for (const Json& row : readJsonArray(sheets, "TaskCondition")) {
    id2TaskConditonDict.Set(readInt(row, "id"), TaskCondition(row));
  }
  for (const Json& row : readJsonArray(sheets, "TaskReward"))
    id2TaskRewardDict.Set(readInt(row, "id"), TaskReward(row));
  for (const Json& row : readJsonArray(sheets, "TaskConfig")) {
    id2TaskConfigDict.Set(readInt(row, "id"), TaskConfig(row, id2TaskConditonDict, id2TaskRewardDict));
  }
  for (const Json& row : readJsonArray(sheets, "Task")) {
    const TaskPtr task = std::make_shared<TaskInstance>(row, *this);
    id2taskDict.Set(task->id, task);
  }
}

void TaskBook::Report(ConditionType condType, TargetItem itemType, std::string_view idWithNum) {
  const List<std::string> parts = Split(idWithNum, ':');
  // "12:5" gives id "12" and amount 5; without a colon the amount is 0, which the stage rule
  // accepts as a plain clear.
  const int reported = parts.Count() > 1 ? ParseInt(parts[1]) : 0;
  if (condType == ConditionType::ReachLevel) LogLevelReport(itemType, idWithNum);

  for (const auto& [id, task] : id2taskDict) {
    if (task->IsDone() || !task->CheckActive()) continue;
    for (int i = 0; i < task->conditionList.Count(); ++i) {
      // conditionList runs parallel to the config's conditions: the same index gives a condition
      // and its progress.
      const TaskCondition& condition = task->config.conditions[i];
      if (condition.condType != condType || condition.target.itemType != itemType) continue;
      const int amount = condType == ConditionType::Accumulative ? ChainedAmount(*task, reported) : reported;
      task->conditionList[i] = Advanced(condition, task->conditionList[i], parts[0], amount);
    }
    task->CheckComplete();
  }
}

/// Of the report that completed the link before it, a task gets only what was left over.
int TaskBook::ChainedAmount(const TaskInstance& task, int amount) const {
  if (task.preTaskIDs.Empty()) return amount;
  TaskInstance& link = *id2taskDict[task.preTaskIDs[0]];
  // The flag is read and cleared together, so it holds back a report only once. Example: a link
  // needing 10 stands at 13, so its excess is 3; the link goes back to 10 and this task gets 3.
  // With no excess, a link that has just completed yields 0, and otherwise the whole amount
  // passes.
  const bool justCompleted = std::exchange(link.needCheck, false);
  const int excess = link.Excess();
  if (excess == 0) return justCompleted ? 0 : amount;
  link.conditionList[0] -= excess;
  return excess;
}

void TaskBook::Sweep() {
  for (const auto& [id, task] : id2taskDict) {
    // The comparison relies on the order of TaskStatus: whatever comes after Active is left alone.
    if (task->status <= TaskStatus::Active && task->CheckAvailable() && task->CheckActive()) task->CheckComplete();
  }
}

void TaskBook::RestartDue(bool force) {
  for (const auto& [id, task] : id2taskDict) {
    if (task->taskType != TaskType::Daily && task->taskType != TaskType::Weekly) continue;
    // Time is measured from the task's own start, not by calendar date.
    const int64_t days = TimeSpan::FromSeconds(world.now() - task->startTime).Days();
    if (force || days >= (task->taskType == TaskType::Daily ? 1 : kDaysInAWeek)) task->Restart();
  }
}

std::string& TaskBook::ToSaveSB(std::string& sb) {
  List<std::string> entries;
  // The format is "id#state|id#state", appended to what sb already holds. ToLoad splits at the
  // same signs, so a task's state must not contain '|'.
  for (const auto& [id, task] : id2taskDict) entries.Add(id + '#' + task->ToSaveStr());
  return sb += Join(entries, "|");
}

void TaskBook::ToLoad(std::string_view str) {
  for (const std::string& entry : Split(str, '|')) {
    const List<std::string> fields = Split(entry, '#');
    if (const TaskPtr task = id2taskDict.GetOr(fields[0])) task->Load(fields);
  }
}

std::string TaskBook::WeeklyStartsText() const {
  List<std::string> entries;
  for (const TaskPtr& task : GetOrderedTaskList(TaskType::Weekly, false)) {
    entries.Add(fmt::format("{}#{}", task->id, task->startTime));
  }
  return Join(entries, "|");
}

void TaskBook::LoadWeeklyStarts(std::string_view text) {
  for (const std::string& entry : Split(text, '|')) {
    const List<std::string> fields = Split(entry, '#');
    const TaskPtr task = id2taskDict.GetOr(fields[0]);
    // An unreadable time becomes 0, and RestartDue then measures from 0.
    if (task && fields.Count() > 1) task->startTime = TryParseInt64(fields[1]).value_or(0);
  }
}

bool TaskBook::NotifiedCompleteTask(TaskType type, int day) const {
  const bool byDay = type == TaskType::StageByDate;
  if (!byDay && type != TaskType::Daily && type != TaskType::LongTerm && type != TaskType::Collection) return false;
  for (const auto& [id, task] : id2taskDict) {
    if (task->taskType != type || task->status != TaskStatus::Completed) continue;
    // Tasks by date count only with an index above 0, and a day of 0 or less stands for any day.
    if (!byDay || (task->Index() > 0 && (day <= 0 || task->Day() == day))) return true;
  }
  return false;
}

List<TaskPtr> TaskBook::GetOrderedTaskList(TaskType type, bool order) const {
  List<TaskPtr> tasks = id2taskDict.Values().Where([type](const TaskPtr& task) { return task->taskType == type; });
  for (int i = 0; order && i < tasks.Count(); ++i) {
    // Tasks without conditions are neither compared nor moved.
    if (tasks[i]->conditionList.Empty()) continue;
    const auto smaller = std::find_if(tasks.begin() + i, tasks.end(), [&](const TaskPtr& other) {
      return !other->conditionList.Empty() && other->Target().requiredValue < tasks[i]->Target().requiredValue;
    });
    if (smaller != tasks.end()) std::swap(tasks[i], *smaller);
  }
  return tasks;
}

}  // namespace quennet
