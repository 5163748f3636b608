/*
 * Holds the fixed looks of the task window's tabs and puts a look on a button. TaskTabsFor hands
 * out pointers to constants of this unit, which last as long as the program, so callers neither
 * copy nor free them.
 */
#include "game/shell/tasks/task_looks.h"

#include "engine/services/resources.h"
#include "engine/text/text.h"
#include "game/core/ui_helpers.h"

namespace quennet {
namespace {

constexpr float kFullWidth = 11;
// Narrower, to leave room for the day buttons beside the list.
constexpr float kWidthBesideDays = 8.6f;

// The initialisers must keep the order of the struct's fields, and texts left out stay empty. Day
// 0 and index 0 in the taskID make it the summary of the whole event.
const TitleTaskConfig kSevenDays{.type = TaskType::StageByDate,
                                 .taskID = "5_0_00",
                                 .tabText = "task_tab_seven",
                                 .titleText = "task_banner_seven",
                                 .timeText = "task_banner_time",
                                 .progressText = "task_banner_progress",
                                 .banner = "Shell/banner_week",
                                 .emblem = "UI/icon_calendar",
                                 .listWidth = kWidthBesideDays,
                                 .itemMaskCol = {0.47f, 0.33f, 0.6f}};
// Index 0 is the daily summary, whose progress is the share of its prerequisites that are done.
const TitleTaskConfig kDaily{.type = TaskType::Daily,
                             .taskID = "3_0",
                             .tabText = "task_tab_daily",
                             .titleText = "task_banner_daily",
                             .timeText = "task_banner_time",
                             .progressText = "task_banner_progress",
                             .banner = "Shell/banner_day",
                             .emblem = "UI/icon_scroll",
                             .listWidth = kFullWidth,
                             .itemMaskCol = {0.33f, 0.38f, 0.66f}};
// Without a taskID the banner has no task to follow, so the time and progress texts are left out
// too.
const TitleTaskConfig kLongTerm{.type = TaskType::LongTerm,
                                .tabText = "task_tab_long",
                                .titleText = "task_banner_long",
                                .banner = "Shell/banner_road",
                                .emblem = "UI/icon_map",
                                .listWidth = kFullWidth,
                                .itemMaskCol = {0.42f, 0.34f, 0.63f}};
const TitleTaskConfig kCollection{.type = TaskType::Collection,
                                  .tabText = "task_tab_collection",
                                  .titleText = "task_banner_collection",
                                  .banner = "Shell/banner_night",
                                  .emblem = "UI/icon_book",
                                  .listWidth = kFullWidth,
                                  .itemMaskCol = {0.24f, 0.43f, 0.54f}};

}  // namespace

// Daily and LongTerm share a window and give the same tabs in the same order, whichever is asked
// for. Types without a window give an empty list.
List<const TitleTaskConfig*> TaskTabsFor(TaskType type) {
  switch (type) {
    case TaskType::Daily:
    case TaskType::LongTerm: return {&kDaily, &kLongTerm};
    case TaskType::StageByDate: return {&kSevenDays, &kCollection};
    // Asked for by itself, the collection stands alone, though it is also the second tab of the
    // seven-day window.
    case TaskType::Collection: return {&kCollection};
    default: return {};
  }
}

// Sets only the picture and the font colour; the label's words and the size are left to the
// caller.
void ButtonLook::ApplyTo(Ref<Node> button) const {
  SetSprite(button, "", Resources::Get().LoadSprite(face));
  button->Get<Text>("Text")->color = fontCol;
}

}  // namespace quennet
