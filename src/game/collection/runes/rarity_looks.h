// How the collection's screens mark a rarity and a number of stars.
#pragma once

#include <string>

#include "engine/fwd.h"
#include "game/runes/rune_types.h"

namespace quennet {

/// The badge with the rarity's letters.
const Sprite* GetRareTag(RuneRare rare);
/// The badge's letters, beside the rarity's name: the key to the badges of a screen that shows them alone.
std::string RarityKey(RuneRare rare);
/// Shows the one of the children "SS", "S", "R" and "N" that stands for the rarity.
void ShowRareMark(Ref<Node> marks, RuneRare rare);
/// Lights the images of that many of the row's children.
void LightStars(Ref<Node> row, int stars);

}  // namespace quennet
