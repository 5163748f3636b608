#include "pack/steps.h"

namespace quennet {

void PackAll(Packer& packer) { PackRunes(packer); }

}  // namespace quennet
