/*
 * Builds small hex grids from rows of characters and checks cell geometry, path search and area
 * events on them. One builder gives each character a tile and a record, then refreshes the
 * neighbours and the area list, so the queries meet a finished grid. The expected lists are
 * ordered, so they pin the order of results too.
 */
#include "game/map/hex_grid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quennet {
namespace {

using Points = List<HexPoint>;

/// Rows from 0 up: '.' is free, '#' an obstacle, '?' unlit and 'T' a tower with a reach of 3.
HexGrid GridOf(const List<std::string>& rows) {
  HexGrid grid;
  for (int y = 0; y < rows.Count(); ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      const char cell = rows[y][x];
      const TilePtr tile = std::make_shared<Tile>(Tile{.hexPoint = {x, y}});
      const MapTilePtr record = std::make_shared<MapTileData>(tile);
      record->lighted = cell != '?';
      if (cell == '#') record->type = MapEventType::障碍;
      if (cell == 'T') record->triDis = 3;
      // The same shared tile is the value here and the key below, so a point leads to its record
      // in two lookups.
      grid.hex2TileDic.Set({x, y}, tile);
      grid.tile2MapData.Set(tile, record);
    }
  }
  grid.RefreshNeighbors();
  grid.RefreshaAreaList();
  return grid;
}

TEST(HexGridTest, OddRowsLieHalfACellToTheRight) {
  const HexGrid grid = GridOf(List<std::string>::Filled(5, "....."));
  EXPECT_EQ(grid.GetOutLineNeighbor({3, 2}, 1), (Points{{2, 1}, {3, 1}, {2, 2}, {4, 2}, {2, 3}, {3, 3}}));
  EXPECT_EQ(grid.GetOutLineNeighbor({3, 3}, 1), (Points{{3, 2}, {4, 2}, {2, 3}, {4, 3}, {3, 4}, {4, 4}}));
  // Three diagonal steps shift x by 1.5, but {2, 3} lies at 2.5, hence a fourth step.
  EXPECT_EQ(HexPoint{}.Distance({2, 3}), 4);
  EXPECT_EQ(HexGrid::GetPoint(HexGrid::mapOffset + Vec2(2.5f, 1)), (HexPoint{2, 1}));
}

TEST(HexGridTest, PathsGoAroundWhatBlocksButMayEndOnIt) {
  const HexGrid grid = GridOf({".#.#.", "..?#.", "...#."});
  EXPECT_EQ(grid.FindPath({0, 0}, {2, 0}), (Points{{0, 0}, {0, 1}, {1, 1}, {2, 0}}));
  EXPECT_EQ(grid.FindPath({1, 1}, {2, 1}), (Points{{1, 1}, {2, 1}}));
  EXPECT_EQ(grid.FindPath({0, 0}, {0, 0}), (Points{{0, 0}}));
  // Column 3 is an obstacle in all three rows, so nothing leads across.
  EXPECT_TRUE(grid.FindPath({0, 0}, {4, 0}).Empty());
}

TEST(HexGridTest, TiesFollowGridOrder) {
  const HexGrid grid = GridOf({"...", "...", "..."});
  // {0, 1} and {1, 1} make equally short ways; the lower x wins.
  EXPECT_EQ(grid.FindPath({1, 0}, {1, 2}), (Points{{1, 0}, {0, 1}, {1, 2}}));
  EXPECT_EQ(grid.FindNearestPoint({1, 1}), (HexPoint{1, 0}));
  EXPECT_EQ(GridOf({"##.#"}).FindNearestPoint({0, 0}), (HexPoint{2, 0}));
  // A free cell two away is found above; three away is out of range.
  EXPECT_EQ(GridOf({"###."}).FindNearestPoint({0, 0}), std::nullopt);
}

TEST(HexGridTest, AnAreaEventFiresOnceFromWithinItsReach) {
  HexGrid grid = GridOf({"T..."});
  EXPECT_EQ(grid.TryTriAreaEvent({3, 0}), nullptr);
  // The reach is exclusive: with triDis 3, distance 2 fires and distance 3 does not.
  EXPECT_EQ(grid.TryTriAreaEvent({2, 0}), grid.GetMapData({0, 0}));
  EXPECT_EQ(grid.TryTriAreaEvent({1, 0}), nullptr);
}

}  // namespace
}  // namespace quennet
