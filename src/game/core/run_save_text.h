// The sections of the run save, as text.
#pragma once

#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "game/core/run_save.h"
#include "game/map/hex_point.h"

namespace quennet {

/// What a save says of the map's tiles, which can only be applied once the map has been built.
struct SavedTiles {
  List<HexPoint> loadLightedUpMapPoint;
  Dictionary<HexPoint, std::string> loadSpInfoList;
};

/// A section begins with its number.
std::string WriteRunSection(const GameMain& game, SaveType_Battle section);
/// Into the run, the map's settings or `tiles`. Throws when the text is damaged.
void ReadRunSection(GameMain& game, SaveType_Battle section, std::string_view text, SavedTiles& tiles);

}  // namespace quennet
