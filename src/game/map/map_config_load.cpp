// Loading a map with its islands, and writing it back.
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/scene/node.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/game_main.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"

namespace quennet {
namespace {

bool IsSlot(const MapTilePtr& record) { return record->type == MapEventType::地块; }

/// The abyss has drawn its bosses in advance.
int MapIdFor(const MapIslandData& slot) {
  // The instance is tested first because a map editor can have this class without a GameMain. The
  // slot keeps its own drawn id in islandList, and the boss's map is looked up at each splice.
  const bool isBoss = slot.type == MapIsland::bossSingle && GameMain::instance && !Game().abyss->bossList.Empty();
  return isBoss ? Game().abyss->NowBoss().mapId : slot.id;
}

template <class Value>
void Merge(Dictionary<HexPoint, Value>& into, const Dictionary<HexPoint, Value>& from) {
  // Where both have a point, `from` wins, so the order of the merges matters.
  for (const auto& [point, value] : from) into.Set(point, value);
}

}  // namespace

void MapConfig::LoadMap(int mapId, bool withIsland, const std::string& chapter) {
  // Set first because IsAbyssMap reads it. Id 1003 then loads start room 3.
  nowMapId = mapId;
  if (mapId > AbyssMapIdGap) return LoadMap(library.Id2MapData_absStart()[mapId - AbyssMapIdGap], false, withIsland);
  if (IsAbyssMap()) return LoadMap(library.Id2MapData_map()[AbyssMapId], false, withIsland);
  const bool inChapter = !chapter.empty() && chapter != "0";
  LoadMap(inChapter ? library.GetChapterMap(chapter, mapId) : library.Id2MapData_map()[mapId], false, withIsland);
}

void MapConfig::LoadMap(const MapDataObj& mapData, bool isMapEdit, bool withIsland) {
  if (GameMain::instance) Game().map->ShowBackground(mapData.bgInfo);
  LoadMap(mapData.info, isMapEdit, withIsland);
}

void MapConfig::LoadMap(const std::string& text, bool isMapEdit, bool withIsland) {
  const MapText map = MapText::FromStored(text);
  // Checked here because PlaceDecorations runs after the old map has been cleared.
  for (const MapDecoration& decoration : map.decorations) {
    if (!Id2Obj().Contains(decoration.objId)) Fail("there is no map decoration {}", decoration.objId);
  }
  // Also ahead of the clearing, as a slot that names no kind fails here. Without `withIsland` the
  // list stays as it is, which RestoreMap counts on.
  if (withIsland) islandList = ChooseIslands(map.tiles);

  // Destroyed at once, since the new decorations go under the same root during this call.
  for (const Ref<Node>& decoration : mapObjRoot->Children()) DestroyNow(decoration);
  hex2ActConfigDic.Clear();
  hex2ActHexDic.Clear();
  hex2TriKey.Clear();
  key2TileReplaceList.Clear();
  chooseIslandDic.Clear();
  mapSize = {};
  GrowToHold(map.tiles);
  mapSize = mapSize + HexPoint{1, 1};

  List<MapTilePtr> records = map.tiles.Where([&](const MapTilePtr& record) { return isMapEdit || !IsSlot(record); });
  // Island records go behind the map's, so an island's cell wins where points coincide.
  if (withIsland && !isMapEdit) records.AddRange(LoadMapIslandList(islandList, true));
  RefreshGridItemsWithList(records);
  if (isMapEdit) FillRectangle();

  // Needs the finished grid to see which cells are missing. The islands' keys are queued by now,
  // so the map's own follow them; in the same way the merges below let the map's acts, links and
  // triggers win.
  QueueOwnKeys(map.keys);
  PointKeysAtCells();
  PlaceDecorations(map.decorations);
  if (map.music) startBgm = *map.music;
  Merge(hex2ActConfigDic, map.acts);
  Merge(hex2ActHexDic, map.links);
  Merge(hex2TriKey, map.triggers);
  ExAddMapAct();
}

void MapConfig::RestoreMap() {
  LoadMap(nowMapId, false, nowChapter);
  if (islandList.Empty()) return;

  // As on the first load, the map's own keys and triggers come after those of its islands.
  const List<KeyReplacement> ownKeys = std::exchange(key2TileReplaceList, {});
  const Dictionary<HexPoint, std::string> ownTriggers = hex2TriKey;
  // Taken out now, as the rebuild below clears tile2MapData.
  List<MapTilePtr> records = tile2MapData.Values();
  records.AddRange(LoadMapIslandList(islandList, false));
  key2TileReplaceList.AddRange(ownKeys);
  Merge(hex2TriKey, ownTriggers);

  RefreshGridItemsWithList(records);
  // The rebuild made new cells, so each key has to be pointed at its cell again.
  PointKeysAtCells();
  ExAddMapAct();
}

List<MapTilePtr> MapConfig::LoadMapIslandList(List<MapIslandData> islands, bool withIsland) {
  Log::Info("LoadMapIslandList");
  List<MapTilePtr> records;
  for (const MapIslandData& slot : islands) records.AddRange(SpliceIsland(slot));
  if (!withIsland) return records;

  // The records already lie at their places on the map, so nested slots are spliced just like the
  // map's own. Islands without slots end the recursion.
  const List<MapIslandData> nested = ChooseIslands(records);
  if (nested.Empty()) return records;
  // Listed before their own children are, since a restore lays the islands in the order of the list.
  islandList.AddRange(nested);
  records.AddRange(LoadMapIslandList(nested, true));
  return records;
}

MapText MapConfig::LoadMapIsland(const std::string& text, bool loadOnly) {
  MapText island = MapText::FromStored(text);
  if (!loadOnly) PlaceDecorations(island.decorations);
  return island;
}

List<MapIslandData> MapConfig::ChooseIslands(const List<MapTilePtr>& tiles) {
  List<MapIslandData> chosen;
  for (const MapTilePtr& slot : tiles.Where(IsSlot)) {
    // A slot's info is the number of its island kind. The island itself is drawn at random, so
    // choosing again could give another; a restore therefore goes by islandList.
    const std::optional<int> number = TryParseInt(slot->Info());
    if (!number) Fail("the island slot \"{}\" names no kind of island", slot->ToSaveStr());
    const auto kind = static_cast<MapIsland>(*number);
    chosen.Add({slot->hexPoint, kind, library.GetRandomIslandMapIdWithWeight(kind)});
  }
  return chosen;
}

List<MapTilePtr> MapConfig::SpliceIsland(const MapIslandData& slot) {
  MapText island = LoadMapIsland(library.GetMapDataList(slot.type)[MapIdFor(slot)].info, false);
  GrowToHold(island.tiles);
  // Moved before the merges below, whose dictionaries are keyed by points of the map.
  island.MoveIslandTo(slot.point);
  key2TileReplaceList.AddRange(island.keys);
  Merge(hex2TriKey, island.triggers);
  Merge(hex2ActConfigDic, island.acts);
  Merge(hex2ActHexDic, island.links);

  if (slot.type == MapIsland::二选一Block) {
    const List<MapTilePtr> group = island.tiles.Where([](const MapTilePtr& record) {
      return record->type != MapEventType::无 && record->type != MapEventType::障碍;
    });
    // With two events A and B, each leads to the list of both, so from either one the other can be
    // found.
    for (const MapTilePtr& record : group) chooseIslandDic.Set(record, group);
  }
  return island.tiles;
}

void MapConfig::GrowToHold(const List<MapTilePtr>& tiles) {
  for (const MapTilePtr& tile : tiles) {
    mapSize = {std::max(mapSize.x, tile->hexPoint.x), std::max(mapSize.y, tile->hexPoint.y)};
  }
}

void MapConfig::QueueOwnKeys(const List<KeyReplacement>& keys) {
  const int cellsBefore = hex2TileDic.Count();
  for (const KeyReplacement& key : keys) {
    const HexPoint point = key.record->hexPoint;
    // A key may name a point without a cell. It gets one with the key's own record, because
    // ReplaceMapGrip fails where there is no live record; PointKeysAtCells fills in the record's
    // tile afterwards.
    if (!hex2TileDic.Contains(point)) {
      MakeTile(point.x, point.y);
      tile2MapData.Set(hex2TileDic[point], key.record);
    }
    key2TileReplaceList.Add(key);
  }
  if (hex2TileDic.Count() != cellsBefore) RefreshNeighbors();
}

void MapConfig::PointKeysAtCells() {
  // Becomes null for a key whose point has no cell.
  for (const KeyReplacement& key : key2TileReplaceList) key.record->tile = hex2TileDic.GetOr(key.record->hexPoint);
}

void MapConfig::PlaceDecorations(const List<MapDecoration>& decorations) {
  for (const auto& [objId, position] : decorations)
    Instantiate(Id2Obj()[objId], mapObjRoot)->SetLocalPosition(position);
}

std::string MapConfig::ToSaveString() const {
  MapText map;
  map.tiles = tile2MapData.Values().Where([](const MapTilePtr& record) {
    // Cells without icon, ground or event are left out; loading for the editor fills the rectangle
    // with blank ones again.
    return record->iconId != 0 || record->groundId != 0 || record->type != MapEventType::无;
  });
  for (const Ref<Node>& decoration : mapObjRoot->Children()) {
    // The name begins with the number by which Id2Obj knows the template; a child named otherwise
    // is not saved.
    if (const auto objId = TryParseInt(Split(decoration->name, '_')[0]))
      map.decorations.Add({*objId, decoration->Position()});
  }
  map.keys = key2TileReplaceList;
  map.music = startBgm;
  for (const auto& [point, indices] : hex2ActConfigDic) {
    // Acts can outlast their cell, as RefreshGridSize doesn't drop them.
    if (!hex2TileDic.Contains(point)) continue;
    map.acts.Set(point, indices);
    Log::Info("hexActConfig: {}_{}_{}#", point.x, point.y, Join(indices, "-"));
  }
  for (const auto& [from, to] : hex2ActHexDic) {
    if (hex2TileDic.Contains(from)) map.links.Set(from, to);
  }
  map.triggers = hex2TriKey;
  return map.ToStored();
}

}  // namespace quennet
