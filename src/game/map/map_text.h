// The six-line text in which every map is stored, and the move that puts an island on its slot.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "base/list.h"
#include "game/map/map_records.h"

namespace quennet {

/// What a cell turns into when `key` is added.
struct KeyReplacement {
  std::string key;
  MapTilePtr record;
};

struct MapDecoration {
  int objId = 0;
  glm::vec3 position{};
};

/// The content of one map, apart from any scene.
struct MapText {
  /// These throw, naming the entry, when the text is malformed.
  static MapText Parse(std::string_view plain);
  static MapText FromStored(std::string_view stored);

  std::string ToPlain() const;
  /// Compressed, in Base64.
  std::string ToStored() const;

  /// Moves everything but the decorations so that the start cell lands on `slot`, where it becomes an obstacle.
  void MoveIslandTo(HexPoint slot);

  List<MapTilePtr> tiles;
  List<KeyReplacement> keys;
  List<MapDecoration> decorations;
  /// Absent in a text that ends before the music line.
  std::optional<std::string> music;
  /// The icons that act, with their indices into the acting configurations.
  Dictionary<HexPoint, List<int>> acts;
  /// From an acting icon to its partner.
  Dictionary<HexPoint, HexPoint> links;
  /// The key that reaching a point adds.
  Dictionary<HexPoint, std::string> triggers;
};

}  // namespace quennet
