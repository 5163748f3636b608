/*
 * Fixes the order of the packing steps, since some read what earlier ones added: PackServerRules
 * looks up the rune data among the resources.
 */
#include "pack/steps.h"

namespace quennet {

void PackBeforeMaps(Packer& packer) {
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
}

void PackAll(Packer& packer) {
  PackBeforeMaps(packer);
  PackMaps(packer);
  PackBundles(packer);
}

}  // namespace quennet
