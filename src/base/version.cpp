/*
 * Returns `QUENNET_VERSION`, which must be defined when this is compiled.
 */
#include "base/version.h"

namespace quennet {

const char* Version() { return QUENNET_VERSION; }

}  // namespace quennet
