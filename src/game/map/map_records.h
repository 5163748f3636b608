// The records that map texts and run saves are made of.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/map/hex_point.h"

namespace quennet {

struct Tile;

enum class MapEventType {
  无,    // plain ground
  障碍,  // obstacle
  起点,  // start point; in an island, the cell that lands on the slot
  奖励,  // treasure
  战斗,  // fight
  传送,  // teleport
  商店,  // shop
  灯塔,  // light tower
  温泉,  // hot spring
  NPC,
  地块,  // island slot
  Count,
};

/// The kinds of map. Each has its own folder of assets.
enum class MapIsland {
  主地图,       // main map
  旧深渊中,     // old abyss, middle
  旧深渊左,     // old abyss, left
  旧深渊右,     // old abyss, right
  旧深渊,       // old abyss
  普通怪Block,  // ordinary monsters
  起始房间,     // abyss start room
  bossBlock,
  小怪Single,  // one minion
  bossSingle,
  二选一Block,  // choose one: taking one event clears the others
  shopBlock,
  深渊起始事件块,  // the start room's event
  深渊营地房间,    // camp room
  深渊营地事件块,  // the camp's event
  深渊营地宝箱块,  // the camp's treasure
  章节,            // chapter map
  lengh,
};

std::string_view NameOf(MapIsland kind);

/// A point from its two numbers. Throws when one is malformed or absurdly far out.
HexPoint ParseHexPoint(std::string_view x, std::string_view y);

/// What lies on one cell.
struct MapTileData {
  MapTileData() = default;
  explicit MapTileData(const std::shared_ptr<Tile>& cell);
  /// From "x_y_ground_icon_type[=size][_spInfo]".
  explicit MapTileData(std::string_view text);

  std::string ToSaveStrWithoutSp() const;
  std::string ToSaveStr() const;
  /// `spInfo`, or "" when it is absent.
  std::string Info() const { return spInfo.value_or(""); }
  /// Reveals the cell, once.
  void LightUp(bool withAni);

  std::shared_ptr<Tile> tile;
  HexPoint hexPoint;
  int groundId = 0;
  int iconId = 0;
  MapEventType type = MapEventType::无;
  /// The event's parameters. Absent when the map gave none, empty once the event is cleared.
  std::optional<std::string> spInfo;
  bool lighted = false;
  /// From 2 up, the event fires when the hero comes within `triDis` - 1.
  int triDis = 1;
  int size = 1;
};

using MapTilePtr = std::shared_ptr<MapTileData>;

struct MapLightTower {
  /// From "lightDis_triDis_startDis"; an empty text gives the defaults.
  explicit MapLightTower(std::string_view text);

  int lightDis = 1;
  int triDis = 1;
  /// The cells within `startDis` - 1 are lit from the start.
  int startDis = 1;
};

/// An island slot and the map chosen for it.
struct MapIslandData {
  MapIslandData(HexPoint point, MapIsland type, int id) : point(point), type(type), id(id) {}
  explicit MapIslandData(std::string_view text);

  std::string ToSaveStr() const;

  HexPoint point;
  MapIsland type = MapIsland::主地图;
  int id = 0;
};

/// The event parameters of one cell, as the run save keeps them.
struct MapSpInfoData {
  MapSpInfoData() = default;
  MapSpInfoData(HexPoint point, std::string spInfo) : point(point), spInfo(std::move(spInfo)) {}
  explicit MapSpInfoData(std::string_view text);

  std::string ToSaveStr() const;

  HexPoint point;
  std::string spInfo;
};

}  // namespace quennet
