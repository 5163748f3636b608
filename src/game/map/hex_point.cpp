/*
 * Counts the steps between cells from their axial coordinates.
 */
#include "game/map/hex_point.h"

#include <fmt/core.h>

#include <cstdlib>

namespace quennet {

int HexPoint::Distance(HexPoint other) const {
  // From (0, 0) to (1, 2), dq is 0 and dy is -2, so (0 + 2 + 2) / 2 gives 2.
  const int dq = RealPos().q - other.RealPos().q;
  const int dy = y - other.y;
  return (std::abs(dq) + std::abs(dy) + std::abs(dq + dy)) / 2;
}

std::string HexPoint::ToString() const { return fmt::format("({}, {}, {})", x, y, Z()); }

}  // namespace quennet
