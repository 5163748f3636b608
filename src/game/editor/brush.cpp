/*
 * Holds the ground, icon, type and size that the editor paints with. Each setter stores its value
 * and redraws the preview at once; Pick goes through the setters, and MakeRecord copies the choice
 * into a new record without changing the brush.
 */
#include "game/editor/brush.h"

#include "game/core/ui_helpers.h"
#include "game/editor/editor_helpers.h"

namespace quennet {

Brush::Brush(MapConfig& map, Ref<Node> preview) : map(map), preview(preview) {
  // Id 0 stands for no ground or no icon, as in IsEraser.
  OnPress(preview, "btn_clearGround", [this] { SetGround(0); });
  OnPress(preview, "btn_clearIcon", [this] { SetIcon(0); });
  RefreshPreview();
}

void Brush::SetGround(int id) {
  selectingGroundId = id;
  RefreshPreview();
}

void Brush::SetIcon(int id) {
  selectingIconId = id;
  RefreshPreview();
}

void Brush::SetSize(int size) {
  selectingTileSize = size;
  RefreshPreview();
}

void Brush::SetType(MapEventType type) {
  selectingMapType = type;
  RefreshPreview();
}

// The brush size stays as it is.
void Brush::Pick(const MapTileData& record) {
  SetGround(record.groundId);
  SetIcon(record.iconId);
  SetType(record.type);
}

MapTilePtr Brush::MakeRecord(const std::shared_ptr<Tile>& cell) const {
  const MapTilePtr record = std::make_shared<MapTileData>(cell);
  record->groundId = selectingGroundId;
  record->iconId = selectingIconId;
  record->type = selectingMapType;
  return record;
}

void Brush::RefreshPreview() const {
  ShowTileLook(preview->Find("look"), map, selectingGroundId, selectingIconId);
  SetText(preview, "tmp", NameOf(selectingMapType));
  SetText(preview, "tmp_size", std::to_string(selectingTileSize));
}

}  // namespace quennet
