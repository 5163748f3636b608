#include <algorithm>

#include "base/numbers.h"
#include "engine/platform/platform.h"

namespace quennet {

ScreenPlace PlaceScreen(glm::ivec2 window, const WindowOptions& options) {
  const glm::ivec2 size{std::max(std::min(window.x, RoundToInt(window.y * double{options.maxAspect})), 1),
                        std::max(std::min(window.y, RoundToInt(window.x / double{options.minAspect})), 1)};
  return {size, (window - size) / 2};
}

}  // namespace quennet
