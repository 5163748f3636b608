// The packer's steps. Each reads one kind of source and may check it against what earlier steps made.
#pragma once

#include <span>
#include <string_view>

#include "pack/packer.h"

namespace quennet {

class CutCommandTable;

/// The languages whose texts are still being written: what one of them lacks is shown in English, with a warning.
/// Every other language of the game holds every text, and one that lacks a text is a mistake.
extern const std::span<const std::string_view> kLanguagesBeingWritten;
void PackTexts(Packer& packer, std::span<const std::string_view> beingWritten = kLanguagesBeingWritten);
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
