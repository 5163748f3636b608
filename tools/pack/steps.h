// The packer's steps. Each reads one kind of source and may check it against what earlier steps made.
#pragma once

#include "pack/packer.h"

namespace quennet {

class CutCommandTable;

void PackTexts(Packer& packer);
void PackGameData(Packer& packer);
void PackRunes(Packer& packer);

void PackSounds(Packer& packer);
void PackArt(Packer& packer);
void PackRigs(Packer& packer);
/// After `PackTexts`.
void PackScenes(Packer& packer);
/// After everything that rigs and templates refer to.
void TryLoading(Packer& packer);

/// After `PackRunes`.
void PackServerRules(Packer& packer);

/// After the art, scenes, sounds, texts and cut-scenes.
void PackEvents(Packer& packer);
/// After `PackEvents`.
void PackMaps(Packer& packer);
/// After the rigs and sounds. Binds the scripts to the game's commands, or to those given.
void PackCuts(Packer& packer);
void PackCuts(Packer& packer, const CutCommandTable& commands);
/// Comes last, as the revision covers all bundles and cut-scenes.
void PackBundles(Packer& packer);

/// Runs every step before `PackMaps`, in order: all that a map may refer to.
void PackBeforeMaps(Packer& packer);
/// Runs every step.
void PackAll(Packer& packer);

}  // namespace quennet
