/*
 * Checks how the task book counts reports, moves tasks between statuses, saves and restores them,
 * and restarts them when their time has passed. Each test builds small sheets through the
 * fixture's helpers, feeds the book reports or changes what its callbacks return, then reads the
 * result from the task instances or the saved text. The clocks and the abyss progress are plain
 * fields behind those callbacks, so assigning to a field is enough to move time. Tasks have to be
 * added before a save is loaded, because entries with unknown ids are dropped.
 */
#include "game/shell/tasks/task_book.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json.h"

namespace quennet {
namespace {

using Type = TaskBook::ConditionType;
using Item = TaskBook::TargetItem;
using enum TaskStatus;

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;

// A target joins an id and a goal, so 7=9 asks for nine of id 7. Reports join an id and an amount
// with a colon instead, as in 7:1.
struct Condition {
  Type type;
  Item item;
  std::string target;
};

class TaskBookTest : public testing::Test {
 protected:
  /// The task's type is the first digit of its id.
  TaskInstance& Add(const std::string& id, const List<Condition>& conditions, std::vector<std::string> preTasks = {}) {
    // These sheets hold one task, but tasks from earlier calls stay in the book, so a test builds
    // its set call by call.
    Json sheets = {{"TaskCondition", Json::array()}, {"TaskReward", Json::array()}};
    std::string ids;
    for (const auto& [type, item, target] : conditions) {
      sheets["TaskCondition"].push_back(
          {{"id", ++rows}, {"type", type}, {"targetType", item}, {"target", target}, {"desc", ""}});
      // An underscore follows each id, the last one too: two conditions in a fresh fixture give
      // 1_2_, and their config row becomes 3.
      ids += fmt::format("{}_", rows);
    }
    sheets["TaskConfig"].push_back({{"id", ++rows}, {"conditionID", ids}, {"rewardID", ""}, {"duration", ""}});
    // The config is found through rows, which still holds the id that the config row above has
    // just taken; raising it in between would break the link.
    sheets["Task"].push_back({{"id", id},
                              {"type", id[0] - '0'},
                              {"desc", ""},
                              {"configID", rows},
                              {"preTaskId", preTasks},
                              {"startTime", ""},
                              {"endTime", ""}});
    book.LoadSheets(sheets);
    return *book.id2taskDict[id];
  }
  TaskInstance& AddKills(const std::string& id, int count, std::vector<std::string> preTasks = {}) {
    return Add(id, {{Type::Kill, Item::Enemy, fmt::format("0={}", count)}}, std::move(preTasks));
  }
  // Enemy 7 counts for targets with id 0 as well as for its own id.
  void Kill(int count) { book.Report(Type::Kill, Item::Enemy, fmt::format("7:{}", count)); }
  std::string Saved() {
    std::string text;
    return book.ToSaveSB(text);
  }

  // Grows across calls, so that later sheets reuse no id of the earlier ones.
  int rows = 0;
  // In seconds, and exactly at the start of a day, so 23 hours can be added without leaving that
  // day.
  int64_t now = 100 * kDay;
  int abyss = 1;
  // Declared last because members are initialised in order: the values its callbacks read are set
  // before the book is built.
  TaskBook book{{[this] { return now; }, [this] { return now + 2 * kHour; }, [this] { return abyss; }}};
};

TEST_F(TaskBookTest, EachKindOfConditionCountsItsOwnReports) {
  struct Case {
    Condition condition;
    List<std::string> reports;
    int value;
  };
  // Kills and consumption add up, and a report without an amount adds nothing. Levels keep the
  // highest value, capped at the goal: 35 counts as 30, and a later 20 doesn't lower it. Stages
  // jump from 0 to the full goal on a match. A collect target of 2_0 takes 2_7 but neither 2_7_1
  // nor 2. Sign-in days add up for id 2, while for id 1 the last report replaces the value. The
  // damage reports sum to 4000000000, beyond 32 bits, and must stop at the goal.
  const Case cases[] = {
      {{Type::Kill, Item::Enemy, "0=9"}, {"1:1", "2:2", "3"}, 3},
      {{Type::Kill, Item::Enemy, "7=9"}, {"7:1", "8:1"}, 1},
      {{Type::Kill, Item::Rune, "0=9"}, {"7:1"}, 0},
      {{Type::Consume, Item::NormalItem, "4=9"}, {"4:2", "5:1"}, 2},
      {{Type::ReachLevel, Item::Account, "0=30"}, {"5:35", "5:20"}, 30},
      {{Type::ReachLevel, Item::Character, "2=9"}, {"2:4", "1:8", "2:3"}, 4},
      {{Type::Stage, Item::Stage, "2=5"}, {"2:4", "1:5"}, 0},
      {{Type::Stage, Item::Stage, "2=5"}, {"2:5"}, 5},
      {{Type::Stage, Item::Stage, "1=5"}, {"1:0"}, 5},
      {{Type::Stage, Item::Stage, "0=2"}, {"2:77"}, 2},
      {{Type::Stage, Item::Key, "gate=1"}, {"door:1", "gate:1"}, 1},
      {{Type::Collect, Item::NormalItem, "2_0=9"}, {"2_7:1", "3_7:1", "2_7_1:1", "2:1"}, 1},
      {{Type::Collect, Item::NormalItem, "0=9"}, {"9:2", "2_7:1"}, 2},
      {{Type::Accumulative, Item::SignInDays, "2=7"}, {"2:1", "2:1", "1:5"}, 2},
      {{Type::Accumulative, Item::SignInDays, "1=7"}, {"1:5", "1:3"}, 3},
      {{Type::Accumulative, Item::Gacha, "1=9"}, {"1:5", "2:1"}, 5},
      {{Type::Accumulative, Item::Damage, "0=2147483647"}, {"1:2000000000", "1:2000000000"}, 2147483647},
  };
  for (const auto& [condition, reports, value] : cases) {
    // Reusing the id replaces the task, so each case counts from zero.
    const TaskInstance& task = Add("6_1", {condition});
    for (const std::string& report : reports) book.Report(condition.type, condition.item, report);
    EXPECT_EQ(task.conditionList[0], value) << condition.target << " after " << reports[0];
  }
}

TEST_F(TaskBookTest, AChainPassesItsExcessOnAndLeavesOtherTasksAlone) {
  TaskInstance& first = Add("6_1", {{Type::Accumulative, Item::Gacha, "1=10"}});
  TaskInstance& second = Add("6_2", {{Type::Accumulative, Item::Gacha, "1=40"}}, {"6_1"});
  TaskInstance& third = Add("6_3", {{Type::Accumulative, Item::Gacha, "1=5"}}, {"6_2"});
  TaskInstance& apart = Add("6_4", {{Type::Accumulative, Item::Gacha, "1=99"}});

  // The first task takes 10 of the 15 and passes 5 on. The second shows totals for the chain: 10 +
  // 5 done of 10 + 40. The task outside the chain counts all 15.
  book.Report(Type::Accumulative, Item::Gacha, "1:15");
  EXPECT_EQ(first.status, Completed);
  EXPECT_EQ(first.conditionList[0], 10);
  EXPECT_EQ(second.GetConditionProgress("a", "b"), "<color=a>15</color><color=b>/50</color>");
  EXPECT_EQ(third.status, Available);
  EXPECT_EQ(apart.conditionList[0], 15);

  // 5 + 35 meets the second goal of 40 exactly, so the third opens with no excess.
  book.Report(Type::Accumulative, Item::Gacha, "1:35");
  EXPECT_EQ(third.status, Active);
  EXPECT_EQ(third.conditionList[0], 0);
}

TEST_F(TaskBookTest, SummariesCountTheTasksBelowThem) {
  for (const int count : {1, 2, 3, 9}) AddKills(fmt::format("3_{}", count), count);
  const TaskInstance& day = Add("3_0", {{Type::Consume, Item::Key, "x=1"}}, {"3_1", "3_2", "3_3", "3_9"});
  AddKills("5_1_00", 1);
  AddKills("5_1_01", 2);
  AddKills("5_2_00", 1);
  AddKills("5_2_01", 9);
  const TaskInstance& week = Add("5_0_00", {{Type::Consume, Item::Key, "x=1"}}, {"5_1_00", "5_2_00"});

  // Three kills finish three of the four daily tasks, hence 0.75. The week counts groups, not
  // tasks: 5_1 is done, but 5_2 still waits for its goal of 9, hence 0.5.
  Kill(3);
  EXPECT_EQ(day.GetTotalProgress(), 0.75f);
  EXPECT_EQ(week.GetTotalProgress(), 0.5f);
  EXPECT_TRUE(book.NotifiedCompleteTask(TaskType::StageByDate, 1));
  EXPECT_FALSE(book.NotifiedCompleteTask(TaskType::StageByDate, 2));
  // Nine kills finish the rest. Both summaries complete although their own consume condition never
  // got a report.
  Kill(6);
  EXPECT_EQ(day.status, Completed);
  EXPECT_EQ(week.status, Completed);
}

TEST_F(TaskBookTest, AnAbyssLevelThatWasPassedEarlierCounts) {
  const TaskInstance& task = Add("6_1", {{Type::Stage, Item::Stage, "1=3"}});
  // No report is sent; the sweep alone reads the progress. Standing at level 3 isn't enough for a
  // goal of 3, it has to be past it.
  for (const auto& [progress, status] : {std::pair{3, Active}, {4, Completed}}) {
    abyss = progress;
    book.Sweep();
    EXPECT_EQ(task.status, status);
  }
}

TEST_F(TaskBookTest, TheSaveKeepsItsFormatAndSurvivesOtherGameData) {
  TaskInstance& task = Add("3_1", {{Type::Kill, Item::Enemy, "0=9"}, {Type::Kill, Item::Enemy, "8=9"}});
  Kill(4);
  EXPECT_EQ(Saved(), "3_1#2#4#0#120#0#0");

  // An entry whose task no longer exists is skipped without harming the one after it.
  book.ToLoad("gone#5#1#0#0#0|3_1#3#9#2#120#55#1");
  EXPECT_EQ(Saved(), "3_1#3#9#2#120#55#1");
  // This entry has one condition value for a task with two: the missing one loads as 0. An entry
  // cut off after its status throws.
  book.ToLoad("3_1#2#6#120#0#0");
  EXPECT_THAT(task.conditionList.Items(), testing::ElementsAre(6, 0));
  EXPECT_ANY_THROW(book.ToLoad("3_1#2"));
}

TEST_F(TaskBookTest, AWeeklyTaskKeepsItsProgressAcrossLaunchesForSevenDays) {
  const TaskInstance& daily = AddKills("3_1", 9);
  AddKills("4_1", 9);
  Kill(4);
  const std::string saved = Saved();
  const std::string starts = book.WeeklyStartsText();
  // The second clock is already in the next day here, yet the daily task keeps its progress.
  now += 23 * kHour;
  book.RestartDue(false);
  EXPECT_EQ(daily.conditionList[0], 4);

  // Both rounds load the same save, so the second doesn't depend on what the first restarted.
  for (const auto& [days, kept] : {std::pair{6, 4}, {7, 0}}) {
    now = (100 + days) * kDay;
    const TaskInstance& relaunchedDaily = AddKills("3_1", 9);
    const TaskInstance& relaunchedWeekly = AddKills("4_1", 9);
    book.ToLoad(saved);
    // Has to come before the restart check, which needs the week's start to tell six days from
    // seven.
    book.LoadWeeklyStarts(starts);
    book.RestartDue(false);
    EXPECT_EQ(relaunchedDaily.conditionList[0], 0);
    EXPECT_EQ(relaunchedWeekly.conditionList[0], kept);
  }
}

TEST_F(TaskBookTest, TheOrderedListMakesOnePass) {
  for (const int count : {5, 3, 1}) AddKills(fmt::format("8_{}", count), count);
  std::vector<std::string> ids;
  // A single pass of neighbour swaps turns 5, 3, 1 into 3, 1, 5; a full sort would put 8_1 first.
  for (const TaskPtr& task : book.GetOrderedTaskList(TaskType::Collection, true)) ids.push_back(task->id);
  EXPECT_THAT(ids, testing::ElementsAre("8_3", "8_1", "8_5"));
}

}  // namespace
}  // namespace quennet
