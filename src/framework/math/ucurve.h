// Piecewise-linear curves, along which trails fly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/list.h"
#include "engine/maths.h"

namespace quennet::UCurve {

struct PLC {
  /// Searches the points by arc length.
  struct Cmp {
    int CompareTo(const Vec3& point) const { return (point.z < v) - (point.z > v); }

    float v = 0;
  };

  /// Throws unless there are at least two points and the length is positive and finite.
  static PLC Through(const List<Vec2>& points);

  /// The point at that share of the length. Beyond 1 it is the last point; below 0 is an error.
  Vec2 Evaluate(float nt) const;
  /// Maps a curve point (x, y, 0) into the world, so that the curve runs from `fW` to `tW` and faces the camera.
  Mat4 CalculateRemapTransform(Vec3 fW, Vec3 tW, Vec3 lookDirW, Vec3 camPos, float horScale, bool& horReverse) const;
  /// Maps a curve point into the world, so that the curve ends at `tW`, faces the camera and is mirrored in y.
  Mat4 CalculateRemapTransform1(Vec3 tW, Vec3 lookDirW, Vec3 camPos, float scale) const;
  /// `Evaluate(nt)` through one of those two matrices.
  Vec3 PlacedPoint(const Mat4& placement, float nt) const { return placement * Vec4(Evaluate(nt), 0, 1); }

  /// x and y are the point; z is the share of the length up to it.
  std::vector<Vec3> pNd;
};

/// The data is a 32-bit count and that many pairs of floats, little-endian. Throws when it is malformed.
PLC ReadPLCFromBase64(std::string_view base64Str);
/// The text that `ReadPLCFromBase64` reads.
std::string PointsToBase64(const List<Vec2>& points);

}  // namespace quennet::UCurve
