/*
 * Turns rows of the game data's sheets into conditions, rewards and task configs. Conditions and
 * rewards must be read first, because a task's row names them by ID and its config takes copies of
 * them from the tables passed in.
 */
#include "game/shell/tasks/task_records.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/data/json_fields.h"

namespace quennet {
namespace {

using StaticConfig::readInt;
using StaticConfig::readString;

/// The records that a list such as "3_14" names.
template <class Record>
List<Record> LookUp(std::string_view ids, const Dictionary<int, Record>& table, const char* what) {
  List<Record> records;
  for (const std::string& part : Split(ids, '_')) {
    // An empty list, or a doubled separator as in "3__14", adds nothing and logs nothing.
    if (part.empty()) continue;
    const std::optional<int> id = TryParseInt(part);
    if (!id) Log::Error("[TaskConfig] id [{}] failed parsing, need to be an int", part);
    if (const Record* record = table.Find(id.value_or(0))) {
      records.Add(*record);
    } else {
      Log::Error("[TaskConfig] {} of [{}] not found", what, part);
    }
  }
  return records;
}

}  // namespace

TaskCondition::TaskCondition(const Json& row) : condType(static_cast<ConditionType>(readInt(row, "type"))) {
  if (condType == ConditionType::Stage) desc = readString(row, "desc");
  // The target is an ID and an amount: "0=5" gives the ID "0" and a required value of 5. Both
  // halves must be there.
  const List<std::string> parts = Split(readString(row, "target"), '=');
  target = {.itemType = static_cast<TargetItem>(readInt(row, "targetType")),
            .id = parts[0],
            .targetUI = readInt(row, "targetUI"),
            .requiredValue = ParseInt(parts[1])};
}

TaskReward::TaskReward(const Json& row) : rewardType(static_cast<RewardType>(readInt(row, "type"))) {
  const List<std::string> parts = Split(readString(row, "item"), '=');
  itemID = parts[0];
  // An item without "=" keeps the count of 0.
  if (parts.Count() > 1) count = ParseInt(parts[1]);
}

// Records keep the order of the row's IDs, which matters because the first condition decides
// completion. A duration that is not a number becomes 0.
TaskConfig::TaskConfig(const Json& row, const Dictionary<int, TaskCondition>& allConditions,
                       const Dictionary<int, TaskReward>& allRewards)
    : conditions(LookUp(readString(row, "conditionID"), allConditions, "cond")),
      rewards(LookUp(readString(row, "rewardID"), allRewards, "rewards")),
      TimeDuration(TryParseInt64(readString(row, "duration")).value_or(0)) {}

}  // namespace quennet
