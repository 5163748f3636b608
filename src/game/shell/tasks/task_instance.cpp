/*
 * Moves one task between statuses, using its own counted values and the status of the tasks named
 * in preTaskIDs, which it looks up by id in the shared book. CheckActive comes before
 * CheckComplete, because CheckComplete does not test whether the task is open. Completion rests on
 * the first condition's value or, for a summary, on the share of other tasks that are done.
 * ToSaveStr and Load must agree on the order of the fields.
 */
#include "game/shell/tasks/task_instance.h"

#include <set>

#include "base/error.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/data/json_fields.h"
#include "game/data/local_string.h"
#include "game/shell/tasks/task_book.h"

namespace quennet {
namespace {

using ConditionType = TaskCondition::ConditionType;
using TargetItem = TaskCondition::TargetItem;
using StaticConfig::readInt;
using StaticConfig::readString;

/// A save entry has the id and the status before the condition values, and three fields after them.
constexpr int kLeadingFields = 2;
// These are the minutes left, the completion time and the progress. Load finds them by counting
// from the end, so the number of values before them may vary.
constexpr int kTrailingFields = 3;
/// The id of a `Stage` target that stands for a story map.
constexpr std::string_view kStoryStage = "2";

// An empty group gives 0. Dividing 0 by 0 would give NaN, which is not below 1, and CheckComplete
// would then take an empty summary for complete.
float Ratio(int done, int all) { return all == 0 ? 0 : static_cast<float>(done) / static_cast<float>(all); }

}  // namespace

TaskInstance::TaskInstance(const Json& row, const TaskBook& book)
    : id(readString(row, "id")),
      descKey(readString(row, "desc")),
      preTaskIDs(StaticConfig::readStringArray(row, "preTaskId")),
      taskType(static_cast<TaskType>(readInt(row, "type"))),
      book(book) {
  title = descKey.empty() ? "task_lost_title" : descKey;
  if (const int configID = readInt(row, "configID")) config = book.id2TaskConfigDict[configID];
  // Must follow the copy of the config, whose condition count sets the length of this list.
  conditionList = List<int>::Filled(config.conditions.Count());
  if (const std::string start = readString(row, "startTime"); !start.empty()) startTime = ParseInt64(start);
  if (const std::string end = readString(row, "endTime"); !end.empty()) {
    // For a daily task the sheet's text only tells that there is an end; its value is not read.
    endTime = taskType == TaskType::Daily ? book.world.nextMidnight() : ParseInt64(end);
  }
}

// For "5_2_03", field 1 is the day 2 and field 2 the index 3. An id that lacks its index reads as
// 0 and is therefore treated as a summary.
int TaskInstance::IdField(int index) const {
  const List<std::string> fields = Split(id, '_');
  return fields.HasIndex(index) ? TryParseInt(fields[index]).value_or(0) : 0;
}

// With 5 required, a value of 7 gives 2 and a value of 3 gives 0. The empty test comes first
// because Target() reads the first condition.
int TaskInstance::Excess() const {
  return conditionList.Empty() ? 0 : std::max(conditionList[0] - Target().requiredValue, 0);
}

// False for a task without prerequisites, so nothing holds such a task back. Every id listed must
// be in the book, since the entry found is dereferenced.
bool TaskInstance::AnyPreTask(std::initializer_list<TaskStatus> statuses) const {
  return preTaskIDs.Any(
      [&](const std::string& preId) { return std::ranges::count(statuses, book.id2taskDict[preId]->status) > 0; });
}

bool TaskInstance::CheckAvailable() {
  if (status == TaskStatus::Active || IsDone()) return true;
  // An Active prerequisite does not block here, though it does in CheckActive: a task can be
  // Available while the one before it is still being worked on.
  if (AnyPreTask({TaskStatus::Locked, TaskStatus::Available, TaskStatus::Failed})) return false;
  status = TaskStatus::Available;
  return true;
}

// A Completed task that passes is set back to Active as well, so the caller must go on to
// CheckComplete, which completes it again from its values.
bool TaskInstance::CheckActive() {
  if (status == TaskStatus::Finished) return true;
  if (AnyPreTask({TaskStatus::Locked, TaskStatus::Available, TaskStatus::Active})) {
    // A prerequisite that was restarted closes this task again. Clearing the start time lets the
    // next opening set a new one.
    startTime = 0;
    status = TaskStatus::Available;
    return false;
  }
  if (AnyPreTask({TaskStatus::Failed})) return false;
  if (startTime == 0) startTime = book.world.now();
  status = TaskStatus::Active;
  return true;
}

bool TaskInstance::CheckComplete() {
  if (status == TaskStatus::Finished || config.conditions.Empty()) return true;
  if (GetTotalProgress() < 1) {
    const int required = Target().requiredValue;
    progress = conditionList[0] >= required ? 1 : 0;
    // Levels below the highest open one count as passed: with progress 8, a requirement of 7 is
    // met here and one of 8 is not. The value is then raised to the requirement so that the second
    // GetTotalProgress sees it.
    const bool passedInTheAbyss = Target().itemType == TargetItem::Stage && required < book.world.abyssProgress();
    if (passedInTheAbyss) conditionList[0] = required;
    if (GetTotalProgress() < 1) return false;
  }
  status = TaskStatus::Completed;
  // Still set when CheckActive has put a completed task back to Active, so needCheck is raised
  // only at the first completion after a Restart or a fresh start.
  if (completeTime == 0) {
    needCheck = true;
    completeTime = book.world.now();
  }
  return true;
}

// Summaries are told apart first, so they show their share even without conditions. For the rest
// only whole multiples count: 4 of 5 gives 0, 5 of 5 gives 1 and 12 of 5 gives 2.
float TaskInstance::GetTotalProgress() const {
  if (taskType == TaskType::Daily && Index() == 0) return DailySummaryProgress();
  if (taskType == TaskType::StageByDate && Day() == 0) return EventSummaryProgress();
  if (config.conditions.Empty()) return 1;
  const int required = Target().requiredValue;
  const int wholeTimes = required == 0 ? 0 : Divide(conditionList[0], required);
  return static_cast<float>(wholeTimes);
}

float TaskInstance::DailySummaryProgress() const {
  const int done = preTaskIDs.CountIf([this](const std::string& preId) {
    // An id that is not in the book counts as not done but stays in the total.
    const TaskPtr task = book.id2taskDict.GetOr(preId);
    return task && task->IsDone();
  });
  return Ratio(done, preTaskIDs.Count());
}

float TaskInstance::EventSummaryProgress() const {
  const List<TaskPtr> tasks = book.GetOrderedTaskList(TaskType::StageByDate, false).Where([this](const TaskPtr& task) {
    // The prerequisites name day summaries: "5_2_03" is cut to "5_2" and becomes "5_2_00", which
    // must be among them. The index test keeps the day summaries themselves out of the count.
    return task->Index() > 0 && preTaskIDs.Contains(task->id.substr(0, task->id.rfind('_')) + "_00");
  });
  return Ratio(tasks.CountIf([](const TaskPtr& task) { return task->IsDone(); }), tasks.Count());
}

// Needs at least one condition. Although it builds a text, it moves values: if an earlier link
// holds 8 of 5 and this one 2 of 10, the link keeps 5, this one gets 5, and the text reads 10/15.
// A second call finds no excess and gives the same text.
std::string TaskInstance::GetConditionProgress(const std::string& col1, const std::string& col2) {
  int current = conditionList[0];
  int required = Target().requiredValue;
  const ConditionType type = config.conditions[0].condType;
  if (type == ConditionType::Stage) {
    // A stage requirement is a level and not an amount, so it is shown as 0/1 or 1/1.
    current = current >= required ? 1 : 0;
    required = 1;
  }
  if (type == ConditionType::Accumulative) {
    for (TaskInstance* link : EarlierLinks()) {
      const int excess = link->Excess();
      link->conditionList[0] -= excess;
      conditionList[0] += excess;
      current += excess + link->conditionList[0];
      required += link->Target().requiredValue;
    }
  }
  return Format("<color={0}>{1}</color><color={2}>/{3}</color>", col1, std::min(current, required), col2, required);
}

List<TaskInstance*> TaskInstance::EarlierLinks() const {
  List<TaskInstance*> found;
  std::set<std::string> seen;
  for (List<std::string> links = preTaskIDs; !links.Empty();) {
    // The exchange hands the loop its own list, so links can be refilled inside it for the next
    // round.
    for (const std::string& linkId : std::exchange(links, {})) {
      // Ends the walk if prerequisites form a ring.
      if (!seen.insert(linkId).second) continue;
      TaskInstance& link = *book.id2taskDict[linkId];
      // Set before the tests below, so a link that counts something else is left out while the
      // walk goes on behind it.
      links = link.preTaskIDs;
      if (link.conditionList.Empty() || link.Target().itemType != Target().itemType) continue;
      if (link.Target().id != Target().id) continue;
      found.Add(&link);
    }
  }
  return found;
}

std::string TaskInstance::GetTitle() const {
  const std::string text = Tr(title);
  // Returns before Target() is read, so a task without conditions may have a plain title.
  if (!Contains(text, "{0}")) return text;
  const TaskCondition::Target& target = Target();
  const bool named =
      target.itemType == TargetItem::Key || (target.itemType == TargetItem::Stage && target.id == kStoryStage);
  // A counting chain's titles carry no number: its progress counts up to the sum of its links' goals.
  return named ? Format(text, Tr(config.conditions[0].desc)) : Format(text, target.requiredValue);
}

int64_t TaskInstance::GetleftMinutes() {
  const bool daily = taskType == TaskType::Daily;
  const int64_t now = book.world.now();
  // A daily task's endTime was fixed when the task was built and would be out of date after
  // midnight, so the next midnight is asked for each time.
  const int64_t end = daily ? book.world.nextMidnight() : endTime;
  leftMinutes = (end - now) / 60;
  if (daily) Log::Info("endDateTime: {} - {} = {}", end, now, leftMinutes);
  return leftMinutes;
}

void TaskInstance::Restart() {
  status = TaskStatus::Active;
  progress = 0;
  completeTime = 0;
  startTime = book.world.now();
  conditionList = List<int>::Filled(conditionList.Count());
}

// Two values 3 and 0 are written as status#3#0#minutes#completeTime#progress. With the id in front
// that makes seven fields, from which Load works out 7 - 2 - 3 = 2 values.
std::string TaskInstance::ToSaveStr() {
  std::string text = fmt::format("{}#", Number(status));
  for (const int value : conditionList) text += fmt::format("{}#", value);
  return text + fmt::format("{}#{}#{}", GetleftMinutes(), completeTime, progress);
}

void TaskInstance::Load(const List<std::string>& fields) {
  const int count = fields.Count();
  const int savedValues = count - kLeadingFields - kTrailingFields;
  if (savedValues < 0) Fail("the saved task {} lacks fields", id);
  status = static_cast<TaskStatus>(ParseInt(fields[1]));
  leftMinutes = ParseInt64(fields[count - 3]);
  completeTime = ParseInt64(fields[count - 2]);
  progress = ParseInt(fields[count - 1]);
  // A save from other game data may hold more or fewer values than the task has conditions now.
  for (int i = 0; i < conditionList.Count(); ++i) {
    conditionList[i] = i < savedValues ? ParseInt(fields[kLeadingFields + i]) : 0;
  }
}

}  // namespace quennet
