// The art of the task window: its banners, and the states of its buttons.
#pragma once

#include "engine/fwd.h"
#include "game/shell/tasks/task_records.h"

namespace quennet {

/// What one tab shows. Texts are keys, and any of them may be empty.
struct TitleTaskConfig {
  TaskType type;
  /// The task that the banner follows.
  std::string taskID;
  std::string tabText;
  std::string titleText;
  std::string timeText;
  std::string progressText;
  std::string banner;
  /// The picture at the banner's side.
  std::string emblem;
  float listWidth;
  Color itemMaskCol;
};

/// The tabs of the window that shows this type of task.
List<const TitleTaskConfig*> TaskTabsFor(TaskType type);

/// A button's face, with its child "Text".
struct ButtonLook {
  void ApplyTo(Ref<Node> button) const;

  const char* face;
  Color fontCol = kWhite;
  /// A tab's height, or a day button's width.
  float size = 0;
};

namespace task_looks {

inline constexpr Color kFaded{0.76f, 0.78f, 0.86f};

inline constexpr ButtonLook kSelectedTab{"Shell/tab_down_on", kWhite, 1.6f};
inline constexpr ButtonLook kOtherTab{"Shell/tab_down_off", kFaded, 1.3f};
// Wide enough that a language's longest word for "day" keeps clear of the sides at the size it shrinks to.
inline constexpr ButtonLook kLockedDay{"UI/button_grey", kFaded, 2.1f};
inline constexpr ButtonLook kOpenDay{"UI/button_blue", kWhite, 2.1f};
inline constexpr ButtonLook kSelectedDay{"UI/button_orange", kWhite, 2.3f};
inline constexpr ButtonLook kGo{"UI/button_blue"};
inline constexpr ButtonLook kTake{"UI/button_green"};

}  // namespace task_looks

}  // namespace quennet
