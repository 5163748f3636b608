// The map that the hero is on: its grid in the scene, its islands, keys, triggers and acting icons.
#pragma once

#include "game/map/hex_grid.h"
#include "game/map/map_library.h"
#include "game/map/map_text.h"

namespace quennet {

/// Needs no controller, so that the map editor can have one of its own.
class MapConfig : public HexGrid {
 public:
  /// Added to the id of an abyss start room.
  static constexpr int AbyssMapIdGap = 1000;
  /// The main map on which the abyss platforms are built.
  static constexpr int AbyssMapId = 10;

  /// Binds "mapGridRoot" and "mapObjRoot" of the scene.
  MapConfig();
  MapConfig(Ref<Node> gridRoot, Ref<Node> objRoot);

  bool IsAbyssMap() const { return nowMapId >= AbyssMapIdGap || nowMapId == AbyssMapId; }

  // Loading and saving.

  void LoadMap(int mapId, bool withIsland, const std::string& chapter);
  void LoadMap(const MapDataObj& mapData, bool isMapEdit, bool withIsland);
  /// From a stored map text. `withIsland` fills the slots with newly chosen islands; `isMapEdit` leaves them as cells
  /// and fills the whole rectangle. A malformed text throws before anything has changed.
  void LoadMap(const std::string& text, bool isMapEdit, bool withIsland);
  /// Splices islands in and returns their records, to be put after the map's own. Without `withIsland`, the list must
  /// hold the nested islands too, as `islandList` does.
  List<MapTilePtr> LoadMapIslandList(List<MapIslandData> islands, bool withIsland);
  /// Reads an island as it is stored, and unless `loadOnly` places its decorations.
  MapText LoadMapIsland(const std::string& text, bool loadOnly);
  /// Loads `nowMapId` of `nowChapter` again with the islands of `islandList`, as a resumed run needs it.
  void RestoreMap();
  std::string ToSaveString() const;

  // The grid.

  /// Does nothing where there is a cell already; makes no record.
  void MakeTile(int x, int y);
  /// One new cell for each point, where the last record wins; without a list, the blank rectangle of `mapSize`.
  void RefreshGridItemsWithList(const std::optional<List<MapTilePtr>>& records);
  /// Adds and removes cells to fit `mapSize`.
  void RefreshGridSize();
  /// Binds every act and link to its icon and starts it.
  void ExAddMapAct();
  /// Gives the cell's icon its acts and its partner, without starting them.
  void BindActs(const Tile& tile);
  /// Takes them from the icon and from the map.
  void UnbindActs(const Tile& tile);

  // Cells.

  void RefreshVisual(const MapTilePtr& record, bool withAni);
  /// Turns the cell at `to`'s point into `to`.
  void ReplaceMapGrip(const MapTilePtr& to, bool immediately, bool visualOnly = false);
  void ClearMapEvent(const MapTilePtr& record, bool withAni);
  /// A figure that calls the hero over (its picture ends in "_calling") stands quietly once he has come: the run keeps
  /// its plain picture.
  void StopCalling(const MapTilePtr& record);
  /// The run's blackboard holds this key for a figure that has stopped calling, so that a resumed run keeps it quiet.
  /// The map's seed tells this visit of the map from a later one that builds it again, as the abyss does.
  static std::string QuietFigureKey(int mapId, int mapSeed, HexPoint point);
  void LightUpFromPoint(HexPoint point, int dis);
  /// The records queued under a key. They stay queued.
  List<MapTilePtr> AddKey(std::string_view key) const;

  /// A sprite's id is its place in its folder, counted from 1; id 0 is no sprite.
  const Dictionary<int, const Sprite*>& Id2GroundSpr();
  const Dictionary<int, const Sprite*>& Id2IconSpr();
  /// The decoration templates, by the number that their names begin with.
  const Dictionary<int, Ref<Node>>& Id2Obj();

  MapLibrary library;
  Dictionary<Ref<Node>, TilePtr> transform2TileDic;
  /// Every slot with the map chosen for it, parents before their children.
  List<MapIslandData> islandList;
  /// For each event cell of a choose-one island, all of that island's.
  Dictionary<MapTilePtr, List<MapTilePtr>> chooseIslandDic;
  List<KeyReplacement> key2TileReplaceList;
  Dictionary<HexPoint, std::string> hex2TriKey;
  Dictionary<HexPoint, List<int>> hex2ActConfigDic;
  Dictionary<HexPoint, HexPoint> hex2ActHexDic;
  Ref<Node> mapGridRoot;
  Ref<Node> mapObjRoot;
  std::string startBgm;
  /// The largest point plus (1, 1).
  HexPoint mapSize;
  int nowMapId = 0;
  /// The chapter folder of a chapter map, else empty.
  std::string nowChapter;

 private:
  List<MapIslandData> ChooseIslands(const List<MapTilePtr>& tiles);
  List<MapTilePtr> SpliceIsland(const MapIslandData& slot);
  void GrowToHold(const List<MapTilePtr>& tiles);
  void QueueOwnKeys(const List<KeyReplacement>& keys);
  void PointKeysAtCells();
  void PlaceDecorations(const List<MapDecoration>& decorations);
  void FillRectangle();
  void SetRecord(const MapTilePtr& record);
  void RefreshIcon(const MapTileData& record, bool withAni);

  Dictionary<int, const Sprite*> id2GroundSpr;
  Dictionary<int, const Sprite*> id2IconSpr;
  Dictionary<int, Ref<Node>> id2Obj;
};

}  // namespace quennet
