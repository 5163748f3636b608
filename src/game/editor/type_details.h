// The panels that edit what a tile's type needs to know, and its size.
#pragma once

#include "engine/fwd.h"
#include "game/map/map_records.h"

namespace quennet {

class MapEdit;

class TypeDetails {
 public:
  explicit TypeDetails(MapEdit& editor);

  /// Opens the panel of the record's type, if it has one. Closing writes the open panel's record, and needs none.
  void OpenDetail(bool open, const MapTilePtr& data = {});
  /// For the record whose details were opened last.
  void OpenDetail_TileSize(bool open);
  /// Shuts the panels without writing.
  void Forget();

  MapTilePtr nowEditingMapData;

 private:
  void InitDetail();
  /// Empty for a type without one.
  Ref<Node> PanelOf(MapEventType type) const;
  void Open(const MapTilePtr& data);
  void Close();
  void ShowLightTower(Ref<Node> panel) const;
  bool WriteLightTower(Ref<Node> panel);

  MapEdit& editor;
  /// The parent of the type panels.
  Ref<Node> root;
  Ref<Node> detailTileSize_root;
};

}  // namespace quennet
