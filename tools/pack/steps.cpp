#include "pack/steps.h"

namespace quennet {

void PackAll([[maybe_unused]] Packer& packer) {}

}  // namespace quennet
