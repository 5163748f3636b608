// What the editor paints with, and its preview.
#pragma once

#include "engine/fwd.h"
#include "game/map/map_records.h"

namespace quennet {

class MapConfig;

class Brush {
 public:
  Brush(MapConfig& map, Ref<Node> preview);

  int SelectingGroundId() const { return selectingGroundId; }
  int SelectingIconId() const { return selectingIconId; }
  int SelectingTileSize() const { return selectingTileSize; }
  MapEventType SelectingMapType() const { return selectingMapType; }
  void SetGround(int id);
  void SetIcon(int id);
  void SetSize(int size);
  void SetType(MapEventType type);

  /// Takes the record's ground, icon and type.
  void Pick(const MapTileData& record);
  /// A new record for that cell, with the brush's ground, icon and type.
  MapTilePtr MakeRecord(const std::shared_ptr<Tile>& cell) const;
  bool IsEraser() const {
    return selectingGroundId == 0 && selectingIconId == 0 && selectingMapType == MapEventType::无;
  }

 private:
  void RefreshPreview() const;

  MapConfig& map;
  Ref<Node> preview;
  int selectingGroundId = 0;
  int selectingIconId = 0;
  int selectingTileSize = 1;
  MapEventType selectingMapType = MapEventType::无;
};

}  // namespace quennet
