// Positions on the hexagonal grid. Odd rows lie half a cell to the right of even ones.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace quennet {

struct HexPoint {
  /// Axial coordinates, whose sum is 0.
  struct Cube {
    int q, y, z;
  };

  bool InOddRow() const { return (y & 1) != 0; }
  int Z() const { return -(x + y); }
  Cube RealPos() const { return {x - y / 2, y, -(x - y / 2 + y)}; }
  /// The number of steps between two cells.
  int Distance(HexPoint other) const;
  int32_t GetHashCode() const { return static_cast<int32_t>(5u * x + y + 195u); }
  std::string ToString() const;

  friend HexPoint operator+(HexPoint a, HexPoint b) { return {a.x + b.x, a.y + b.y}; }
  friend HexPoint operator-(HexPoint a, HexPoint b) { return {a.x - b.x, a.y - b.y}; }
  friend auto operator<=>(HexPoint, HexPoint) = default;

  int x = 0;
  int y = 0;
};

}  // namespace quennet
