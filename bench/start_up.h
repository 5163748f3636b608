// How long a process takes to be ready, measured in child processes of the benchmark itself.
#pragma once

#include <string>

#include "base/list.h"

namespace quennet {

/// From process start to a usable title, on a second launch, over the same for an empty window with sound.
double MeasureStartRatio();

/// Whether the process was started by `MeasureStartRatio`.
bool IsStartUpChild(const List<std::string>& arguments);

/// The child's side: does what the arguments ask for and ends the process the moment that is done.
[[noreturn]] void RunStartUpChild(const List<std::string>& arguments);

}  // namespace quennet
