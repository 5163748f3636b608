// Reads a map's source: a grid of characters and the legend that explains them.
#pragma once

#include "game/map/map_library.h"
#include "game/map/map_text.h"
#include "pack/packer.h"

namespace quennet {

struct MapSource {
  /// The row of the grid that holds a point.
  Place PlaceOf(HexPoint point) const { return places.GetOr(point, place); }

  Place place;
  /// Under maps/, such as "Abyss/Boss".
  std::string folder;
  int id = 0;
  MapDataObj asset;
  MapText content;
  Dictionary<HexPoint, Place> places;
};

/// Needs the sprites and templates, as it turns their names into ids.
MapSource ReadMapSource(Packer& packer, const Path& file);

/// Checks that what the tiles refer to exists.
void CheckMapReferences(Packer& packer, const List<MapSource>& maps);
/// Checks each map that a hero can enter, with many choices of its islands.
void CheckMapLayouts(Packer& packer, const List<MapSource>& maps);

}  // namespace quennet
