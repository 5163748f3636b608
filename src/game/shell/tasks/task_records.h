// What a task asks for and what it gives, as the game data's sheets describe it.
#pragma once

#include <cstdint>
#include <string>

#include "base/dictionary.h"
#include "base/json_fwd.h"

namespace quennet {

// The numbers of all these enums are part of the sheets and of the save.

enum class TaskType { None, Story, Hiden, Daily, Weekly, StageByDate, LongTerm, Achievement, Collection };

enum class TaskStatus {
  Locked,
  /// Waits for its pre-tasks.
  Available,
  Active,
  /// The reward waits.
  Completed,
  /// Blocks the tasks that depend on it.
  Failed,
  /// The reward was taken.
  Finished,
};

struct TaskCondition {
  enum class ConditionType { Collect, Kill, Stage, Consume, ReachLevel, Accumulative };
  enum class TargetItem { NormalItem, Rune, Character, Enemy, Damage, Account, Key, Gacha, SignInDays, Stage };

  struct Target {
    TargetItem itemType = TargetItem::NormalItem;
    /// "0" stands for any.
    std::string id;
    /// The `UIType` that the task's go button opens; 0 for none.
    int targetUI = 0;
    int requiredValue = 0;
  };

  explicit TaskCondition(const Json& row);

  /// The text key that names the stage of a `Stage` condition.
  std::string desc;
  ConditionType condType;
  Target target;
};

struct TaskReward {
  enum class RewardType { Item, PlayerExp, Rune, Character, Key };

  explicit TaskReward(const Json& row);

  RewardType rewardType;
  std::string itemID;
  int count = 0;
};

struct TaskConfig {
  TaskConfig() = default;
  TaskConfig(const Json& row, const Dictionary<int, TaskCondition>& allConditions,
             const Dictionary<int, TaskReward>& allRewards);

  /// Only the first decides whether the task is complete.
  List<TaskCondition> conditions;
  List<TaskReward> rewards;
  int64_t TimeDuration = 0;
};

}  // namespace quennet
