#include <algorithm>

#include "base/numbers.h"
#include "engine/platform/platform.h"

namespace quennet {

ScreenPlace PlaceScreen(glm::ivec2 window, const WindowOptions& options) {
  const glm::ivec2 size{std::max(std::min(window.x, RoundToInt(window.y * double{options.maxAspect})), 1),
                        std::max(std::min(window.y, RoundToInt(window.x / double{options.minAspect})), 1)};
  return {size, (window - size) / 2};
}

namespace {

constexpr int kSmallestSide = 200;
/// What a compositor that tells nothing is taken to keep: a panel along one side, and a title bar.
constexpr int kUsualPanel = 48;
constexpr glm::ivec4 kUsualFrame{40, 0, 0, 0};

}  // namespace

glm::ivec2 LeastWindowSize(glm::ivec2 asked, const Desktop& desktop) {
  if (desktop.displays.empty()) return glm::max(asked, kSmallestSide);
  const Desktop::Display& display =
      desktop.displays[std::clamp(desktop.display, 0, static_cast<int>(desktop.displays.size()) - 1)];
  glm::ivec2 room = display.usable;
  // A compositor's usable bounds that are its whole display tell nothing of its panels.
  if (desktop.keepsItsFrame && display.usable == display.whole) room.y -= kUsualPanel;
  const glm::ivec4 frame = desktop.frame.value_or(desktop.keepsItsFrame ? kUsualFrame : glm::ivec4(0));
  room -= glm::ivec2(frame[1] + frame[3], frame[0] + frame[2]);
  return glm::max(glm::min(asked, room), kSmallestSide);
}

}  // namespace quennet
