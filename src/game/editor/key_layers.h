// The records that keys put in place of a cell's own: showing them on the map, and listing those of one cell.
#pragma once

#include <string>

#include "engine/fwd.h"
#include "game/map/map_text.h"

namespace quennet {

class MapConfig;
class MapEdit;

class KeyLayers {
 public:
  explicit KeyLayers(MapEdit& editor);

  /// Shows or hides a key's records.
  void AddKey(bool add, const std::string& key);
  /// The key that is painted on: the last one shown, or "".
  std::string NowKey() const { return nowAddedKey.Empty() ? "" : nowAddedKey.Last(); }
  /// What stands in for a cell's own record while the keys are shown.
  MapTilePtr ShownRecord(const MapTilePtr& own) const;
  /// The cell's record under `NowKey`, made from the brush if there is none. The eraser removes it and gives null.
  MapTilePtr TakeBrush(const std::shared_ptr<Tile>& cell);
  void OnGridChanged();

  /// Closing applies the list, and needs no record.
  void OpenDetail_Tile(bool open, const MapTilePtr& nowClick = {});
  /// Does nothing while the panel is shut.
  void RefreshTileDataList();

  List<std::string> nowAddedKey;
  /// The cell's own record, its key replacements, and the offer of a new one.
  List<KeyReplacement> nowDetailList;

 private:
  int IndexOf(const std::string& key, HexPoint point) const;
  void ShowKeyList();
  void ShowCellsOf(const std::string& key);
  void ListLayers(const MapTilePtr& own);
  void ApplyLayers();
  void ShowLayer(Ref<Node> entry, int index);
  void WireKeyField(Ref<InputField> field, int index);

  MapEdit& editor;
  MapConfig& map;
  Ref<Node> ctn_key;
  Ref<Node> detailTile_root;
};

}  // namespace quennet
