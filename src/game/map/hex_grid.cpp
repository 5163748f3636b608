/*
 * Answers where cells lie, which are near a point and how to walk between two of them. A point
 * leads through hex2TileDic to its cell, and the cell through tile2MapData to its record, so
 * searches that read records need both filled. The path search follows the links that
 * RefreshNeighbors stores, which therefore has to run after cells are added, and it keeps its
 * scores in the cells themselves, so two searches must not overlap. Area events are listed by
 * RefreshaAreaList and taken off one at a time when a point comes within their reach.
 */
#include "game/map/hex_grid.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace quennet {
namespace {

bool AreNeighbors(const Tile& tile, const TilePtr& other) {
  return tile.allNeighborTiles.Any([&](const std::weak_ptr<Tile>& neighbor) { return neighbor.lock() == other; });
}

/// The search keeps no parent links: each step back goes to the first closed neighbour that is one step nearer.
List<HexPoint> RouteTo(TilePtr tile, const List<TilePtr>& closed) {
  List<HexPoint> route{tile->hexPoint};
  for (int steps = tile->stepsUsed - 1; steps >= 0; --steps) {
    // A closed cell got its count from a closed neighbour with one step less, so the lookup finds
    // a match. Counts left in other cells by earlier searches do no harm, since the closed list
    // alone is looked through.
    tile = closed[closed.FindIndex(
        [&](const TilePtr& each) { return each->stepsUsed == steps && AreNeighbors(*tile, each); })];
    route.Add(tile->hexPoint);
  }
  route.Reverse();
  return route;
}

TilePtr TakeMostPromising(List<TilePtr>& open) {
  // Among equal totals the cell nearer the goal goes first: of 2 + 3 and 4 + 1 it takes 4 + 1. The
  // list must not be empty.
  const auto best = std::ranges::min_element(open.Items(), {},
                                             [](const TilePtr& tile) { return std::pair(tile->F(), tile->distance); });
  return open.RemoveAt(static_cast<int>(best - open.Items().begin()));
}

}  // namespace

Ref<Node> Tile::Object() const { return spr->node; }
Ref<BoxCollider> Tile::Box() const { return Object()->Get<BoxCollider>(); }
// The map looks for a cell's figure many times a frame, and a search by its path costs more than the check that the one
// found before still stands where the path leads.
Ref<SpriteRenderer> Tile::Icon() const {
  const Ref<Node> stand = iconFound ? iconFound->node->Parent() : nullptr;
  if (!stand || iconFound->node->name != "icon" || stand->name != "stand" || stand->Parent().Get() != Object().Get())
    iconFound = Object()->Get<SpriteRenderer>("stand/icon");
  return iconFound;
}
Ref<SpriteRenderer> Tile::Ground() const { return Object()->Get<SpriteRenderer>("ground"); }
Vec3 Tile::WorldPos() const { return Object()->Position(); }

Vec3 HexGrid::LocalPosOf(HexPoint point) {
  // Point (2, 1) lies at 0.7 * 2.5 = 1.75 along x and 0.6 * 1 = 0.6 along z.
  return {gridGap.x * (static_cast<float>(point.x) + (point.InOddRow() ? 0.5f : 0)), 0,
          gridGap.y * static_cast<float>(point.y)};
}

HexPoint HexGrid::GetPoint(Vec2 position) {
  // The row comes first because the half-cell shift depends on it: (0.25, -2.5) gives row 1, then
  // column 0.25 + 2.25 - 0.5 = 2.
  HexPoint point{0, RoundToInt(position.y - mapOffset.y)};
  point.x = RoundToInt(position.x - mapOffset.x - (point.InOddRow() ? 0.5f : 0));
  return point;
}

MapTilePtr HexGrid::GetMapData(HexPoint point) const { return tile2MapData.GetOr(hex2TileDic.GetOr(point)); }

MapTilePtr HexGrid::GetStartTile() const {
  return tile2MapData.Values().Find([](const MapTilePtr& record) { return record->type == MapEventType::起点; });
}

List<HexPoint> HexGrid::GetAllNeighbor(HexPoint point, int dis) const {
  return hex2TileDic.Keys().Where([&](HexPoint other) { return point.Distance(other) <= dis; });
}

List<HexPoint> HexGrid::GetOutLineNeighbor(HexPoint point, int dis) const {
  return hex2TileDic.Keys().Where([&](HexPoint other) { return point.Distance(other) == dis; });
}

List<std::weak_ptr<Tile>> HexGrid::AllNeighborTiles(const Tile& tile) const {
  List<std::weak_ptr<Tile>> tiles;
  for (const HexPoint point : GetAllNeighbor(tile.hexPoint, 1)) tiles.Add(hex2TileDic[point]);
  return tiles;
}

void HexGrid::RefreshNeighbors() {
  for (const auto& [point, tile] : hex2TileDic) tile->allNeighborTiles = AllNeighborTiles(*tile);
}

bool HexGrid::IsBlocked(HexPoint point) const {
  // The point needs a cell with a record, as the result is used unchecked.
  const MapTileData& record = *tile2MapData[hex2TileDic[point]];
  return !record.lighted || (record.type != MapEventType::无 && record.type != MapEventType::起点);
}

List<HexPoint> HexGrid::FindPath(HexPoint start, HexPoint end) const {
  return FindPath(start, end, [](const MapTileData&) { return false; });
}

List<HexPoint> HexGrid::FindPath(HexPoint start, HexPoint end,
                                 const std::function<bool(const MapTileData&)>& crossable) const {
  const auto isBlocked = [&](const TilePtr& tile) {
    return IsBlocked(tile->hexPoint) && !crossable(*tile2MapData[tile]);
  };
  const TilePtr goal = hex2TileDic[end];
  List<TilePtr> open{hex2TileDic[start]};
  List<TilePtr> closed;
  open[0]->stepsUsed = 0;
  open[0]->distance = start.Distance(end);

  while (!open.Empty()) {
    const TilePtr current = TakeMostPromising(open);
    closed.Add(current);
    // Tested when the goal is taken out, not when it is first seen, since by then its step count
    // can fall no further.
    if (current == goal) return RouteTo(goal, closed);

    for (const std::weak_ptr<Tile>& link : current->allNeighborTiles) {
      const TilePtr next = link.lock();
      // The current cell is among its own links and is skipped here because it is already closed.
      if (!next || (next != goal && isBlocked(next)) || closed.Contains(next)) continue;
      const int steps = current->stepsUsed + 1;
      // A cell new to the open list may hold a count from an earlier search, so that is
      // overwritten; one already open keeps the smaller count.
      next->stepsUsed = open.AddUnique(next) ? steps : std::min(next->stepsUsed, steps);
      next->distance = next->hexPoint.Distance(end);
    }
  }
  return {};
}

std::optional<HexPoint> HexGrid::FindNearestPoint(HexPoint point) const {
  for (const int ring : {1, 2}) {
    for (const HexPoint other : GetOutLineNeighbor(point, ring)) {
      if (!IsBlocked(other)) return other;
    }
  }
  return std::nullopt;
}

void HexGrid::RefreshaAreaList() {
  areaEventList = tile2MapData.Values().Where([](const MapTilePtr& record) { return record->triDis >= 2; });
}

MapTilePtr HexGrid::TryTriAreaEvent(HexPoint fromPoint) {
  // The comparison is strict: a triDis of 2 reaches one step away, and 3 reaches two.
  const int index = areaEventList.FindIndex(
      [&](const MapTilePtr& area) { return area->hexPoint.Distance(fromPoint) < area->triDis; });
  return index < 0 ? nullptr : areaEventList.RemoveAt(index);
}

}  // namespace quennet
