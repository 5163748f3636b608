// The names of the rune library's enumerations, as catalogues and logs spell them.
#pragma once

#include <array>
#include <string_view>

#include "korund/korund.h"

namespace quennet::korund {

/// By value.
inline constexpr auto kTypeNames = std::to_array<std::string_view>(
    {"Removed", "Artifact", "Talisman", "Character", "Talent", "CharaGachaCard", "Material"});

/// By `RarityIndex`.
inline constexpr auto kRarityNames = std::to_array<std::string_view>({"SS", "S", "A", "B", "C"});

/// By bit.
inline constexpr auto kTagNames =
    std::to_array<std::string_view>({"Talis", "Evolve", "Forge", "Charge", "Morph", "Trick", "Random", "Formation"});

/// Out of the range of `kRarityNames` for a value that is no rarity.
constexpr size_t RarityIndex(RuneRare rare) { return static_cast<size_t>(rare) - static_cast<size_t>(RuneRare::SS); }

}  // namespace quennet::korund
