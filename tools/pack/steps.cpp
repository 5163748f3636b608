#include "pack/steps.h"

namespace quennet {

void PackAll(Packer& packer) {
  PackSounds(packer);
  PackRunes(packer);
}

}  // namespace quennet
