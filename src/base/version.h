// The version of this build.
#pragma once

namespace quennet {

/// "major.minor.patch".
const char* Version();

}  // namespace quennet
