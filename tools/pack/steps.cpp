#include "pack/steps.h"

namespace quennet {

void PackAll(Packer& packer) {
  PackTexts(packer);
  PackSounds(packer);
  PackArt(packer);
  PackRigs(packer);
  PackScenes(packer);
  TryLoading(packer);
  PackRunes(packer);
  PackGameData(packer);
  PackServerRules(packer);
  PackCuts(packer);
  PackEvents(packer);
  PackMaps(packer);
  PackBundles(packer);
}

}  // namespace quennet
