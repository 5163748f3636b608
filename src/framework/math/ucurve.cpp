/*
 * Builds curves from points, samples them and places them in the world. `Through` stores in each z
 * the share of the length covered so far, and `Evaluate` searches and interpolates by it. The
 * remap methods only return matrices, which are then applied to sampled points. Curves read from
 * text also pass through `Through`, so they meet the same conditions.
 */
#include "framework/math/ucurve.h"

#include <bit>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/codec.h"
#include "base/error.h"
#include "framework/collections/traits.h"

namespace quennet::UCurve {
namespace {

static_assert(std::endian::native == std::endian::little && sizeof(Vec2) == 8, "curve data is copied as it is");

constexpr float kNoLength = 1e-5f;
const Vec3 kCurveNormal(0, 0, 1);

/// Scales and turns the curve about its point `anchor`, and puts that point at `world`.
Mat4 Placement(Vec2 anchor, Vec3 scale, Quat rotation, Vec3 world) {
  // The matrices act from right to left: the anchor goes to the origin, then come the scale in the
  // curve's own axes, the turn, and the move to `world`. In another order the anchor would miss
  // `world`.
  const Mat4 placed = glm::translate(Mat4(1), world) * glm::mat4_cast(rotation);
  return glm::translate(glm::scale(placed, scale), Vec3(-anchor, 0));
}

}  // namespace

PLC PLC::Through(const List<Vec2>& points) {
  PLC curve;
  float length = 0;
  for (int i = 0; i < points.Count(); ++i) {
    if (i > 0) length += glm::distance(points[i - 1], points[i]);
    curve.pNd.emplace_back(points[i], length);
  }
  if (!std::isfinite(length) || length <= 0) Fail("a curve needs two points or more and a positive length");
  // For (0, 0), (3, 4), (3, 9) the running lengths 0, 5, 10 become 0, 0.5, 1.
  for (Vec3& point : curve.pNd) point.z /= length;
  return curve;
}

Vec2 PLC::Evaluate(float nt) const {
  const Traits::ArrayTraits<const Vec3> points(pNd);
  const int i = Traits::BiSearchMaxLE(points, Cmp{nt}, 0, points.CountOf());
  const Vec3 from = points.Get(i);
  if (i == points.CountOf() - 1) return from;
  const Vec3 to = points.Get(i + 1);
  // With those points, `nt` 0.25 is halfway between the shares 0 and 0.5, which gives (1.5, 2).
  return from + (to - from) * ((nt - from.z) / (to.z - from.z));
}

Mat4 PLC::CalculateRemapTransform(Vec3 fW, Vec3 tW, Vec3 /*lookDirW*/, Vec3 camPos, float horScale,
                                  bool& horReverse) const {
  const Vec2 first = pNd.at(0);
  const Vec3 chord(Vec2(pNd.back()) - first, 0);
  // The floor avoids a division by zero when the curve ends where it began.
  const float scale = glm::distance(fW, tW) / std::max(glm::length(chord), kNoLength);
  const Vec3 dir = Normalized(tW - fW);
  const Vec3 cam = Normalized(camPos - fW);
  // The part of `cam` at right angles to `dir`.
  const Vec3 up = Normalized(glm::cross(glm::cross(dir, cam), dir));

  const Quat alongPath = FromToRotation(Normalized(chord), dir);
  const Vec3 normal = alongPath * kCurveNormal;
  const float roll = std::atan2(glm::dot(dir, glm::cross(up, normal)), glm::dot(up, normal));

  horReverse = !(cam.x >= 0);
  // The x scale acts before the turn, so a chord along y still ends at `tW`, whatever `horScale`
  // is.
  const Vec3 scales(scale * (horReverse ? -horScale : horScale), scale, scale);
  return Placement(first, scales, glm::angleAxis(roll, dir) * alongPath, fW);
}

Mat4 PLC::CalculateRemapTransform1(Vec3 tW, Vec3 /*lookDirW*/, Vec3 camPos, float scale) const {
  const Quat facingCamera = FromToRotation(kCurveNormal, Normalized(camPos - tW));
  return Placement(pNd.at(pNd.size() - 1), {scale, -scale, scale}, facingCamera, tW);
}

PLC ReadPLCFromBase64(std::string_view base64Str) {
  const std::string bytes = FromBase64(base64Str);
  int32_t count = 0;
  if (bytes.size() < sizeof count) Fail("the curve data has no point count");
  std::memcpy(&count, bytes.data(), sizeof count);
  // Dividing the size, unlike multiplying `count`, cannot overflow. Two points need 4 + 16 bytes;
  // with 19 in all, 15 / 8 gives 1 and the check fails. Surplus bytes are ignored.
  if (count < 0 || static_cast<size_t>(count) > (bytes.size() - sizeof count) / sizeof(Vec2)) {
    Fail("the curve data does not hold {} points", count);
  }

  List<Vec2> points;
  for (int i = 0; i < count; ++i) {
    float xy[2];
    std::memcpy(xy, bytes.data() + sizeof count + i * sizeof xy, sizeof xy);
    points.Add({xy[0], xy[1]});
  }
  return PLC::Through(points);
}

std::string PointsToBase64(const List<Vec2>& points) {
  const int32_t count = points.Count();
  std::string bytes(reinterpret_cast<const char*>(&count), sizeof count);
  for (const Vec2& point : points) bytes.append(reinterpret_cast<const char*>(&point), sizeof point);
  return ToBase64(bytes);
}

}  // namespace quennet::UCurve
