// The tiles that a developer uses often, by type, and the file that keeps them.
#pragma once

#include "base/dictionary.h"
#include "base/files.h"
#include "game/map/map_records.h"

namespace quennet {

class TilePresets {
 public:
  /// A missing file holds no presets.
  explicit TilePresets(Path file);

  const List<MapTileData>& Of(MapEventType type) const { return type2TilePreset[type]; }
  /// False when the type has one with that ground and icon. These two rewrite the file, and throw if they cannot.
  bool Add(int ground, int icon, MapEventType type);
  void Remove(MapEventType type, int index);

  const Path gridConfigPath;
  /// The pieces of the file that are no presets. They are written back as they are.
  List<std::string> unreadable;

 private:
  void SaveTilePreset() const;

  Dictionary<MapEventType, List<MapTileData>> type2TilePreset;
};

}  // namespace quennet
