// The cells of a map with their records, and the searches over them. Ties are always broken by insertion order.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/fwd.h"
#include "game/map/map_records.h"

namespace quennet {

/// One cell, compared by identity.
struct Tile {
  int F() const { return stepsUsed + distance; }
  Ref<Node> Object() const;
  Ref<BoxCollider> Box() const;
  /// The figure standing on the cell; found once, and again only once it is gone or no longer stands there.
  Ref<SpriteRenderer> Icon() const;
  Ref<SpriteRenderer> Ground() const;
  Vec3 WorldPos() const;

  /// The cover over an unlit cell, on the cell's own node.
  Ref<SpriteRenderer> spr;
  HexPoint hexPoint;
  /// The cells within one step, this one included, in grid order.
  List<std::weak_ptr<Tile>> allNeighborTiles;
  /// Scratch values of the path search.
  int stepsUsed = 0;
  int distance = 0;
  /// What `Icon` found last.
  mutable Ref<SpriteRenderer> iconFound;
};

using TilePtr = std::shared_ptr<Tile>;

class HexGrid {
 public:
  /// Where the grid's root lies on the ground, and the spacing of columns and rows.
  static constexpr Vec2 mapOffset{-2.25f, -3.5f};
  static constexpr Vec2 gridGap{0.7f, 0.6f};

  /// Where a cell lies under the grid's root.
  static Vec3 LocalPosOf(HexPoint point);
  /// The cell at a position measured in columns and rows.
  static HexPoint GetPoint(Vec2 position);

  /// Null for a point off the grid.
  MapTilePtr GetMapData(HexPoint point) const;
  /// The first start cell, or null.
  MapTilePtr GetStartTile() const;
  Vec3 GetPointPos(HexPoint point) const { return hex2TileDic[point]->WorldPos(); }

  /// The points within, and exactly at, `dis` steps.
  List<HexPoint> GetAllNeighbor(HexPoint point, int dis) const;
  List<HexPoint> GetOutLineNeighbor(HexPoint point, int dis) const;
  List<std::weak_ptr<Tile>> AllNeighborTiles(const Tile& tile) const;
  void RefreshNeighbors();

  /// Unlit, or holding anything but plain ground or the start.
  bool IsBlocked(HexPoint point) const;
  /// A shortest route with both ends, or an empty list. The end may be blocked.
  List<HexPoint> FindPath(HexPoint start, HexPoint end) const;
  /// As `FindPath`, crossing the blocked cells whose records `crossable` accepts as if they were free.
  List<HexPoint> FindPath(HexPoint start, HexPoint end, const std::function<bool(const MapTileData&)>& crossable) const;
  /// The first free cell one step away, or else two.
  std::optional<HexPoint> FindNearestPoint(HexPoint point) const;

  void RefreshaAreaList();
  /// Takes the first area event that reaches the point off the list; null when there is none.
  MapTilePtr TryTriAreaEvent(HexPoint fromPoint);

  Dictionary<HexPoint, TilePtr> hex2TileDic;
  Dictionary<TilePtr, MapTilePtr> tile2MapData;
  /// The area events that have not fired yet.
  List<MapTilePtr> areaEventList;
};

}  // namespace quennet
