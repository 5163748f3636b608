/*
 * Converts points between the world, the viewport and the screen, builds the matrix that cameras
 * draw with, and finds what a ray hits. Conversions and the projection alike take the visible
 * extent from `HalfViewAt`, so a point converted by hand agrees with what is drawn. The one-point
 * methods go through `Sights` and `Rays`, which hold the camera's place and turn for callers with
 * many points. Picking carries the ray into a node's local space, where a rectangle is a plane at
 * z = 0 and a collider an axis-aligned box.
 */
#include "engine/render/camera.h"

#include <bit>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/scene.h"
#include "engine/services/application.h"

namespace quennet {
namespace {

constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 1000;

Vec2 HalfView(const Camera& camera, float distance) { return camera.HalfViewAt(distance); }

// The direction must not be normalised here: `RaycastAll` uses the distance found in local space
// on the world ray.
Ray InLocalSpace(const Ray& ray, const Node& node) {
  return {node.InverseTransformPoint(ray.origin), node.InverseTransformVector(ray.direction)};
}

bool IsFlattened(const Node& node) {
  const Vec3 scale = node.WorldScale();
  return scale.x == 0 || scale.y == 0;
}

/// The distance at which a ray in the collider's local space enters it.
std::optional<float> EntryDistance(const Ray& ray, const BoxCollider& box) {
  // Keeps the stretch of the ray that lies between both faces on every axis. From z = -5 along +z,
  // a unit box at the origin gives enter 4.5 and leave 5.5. A ray that starts inside enters at 0,
  // and a box behind it ends with `leave` below 0, so there is no hit.
  const Vec3 low = box.center - box.size / 2.f, high = box.center + box.size / 2.f;
  float enter = 0, leave = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces never crosses them, and dividing by 0 could give NaN for an
    // origin on a face.
    if (ray.direction[axis] == 0) {
      if (ray.origin[axis] < low[axis] || ray.origin[axis] > high[axis]) return std::nullopt;
      continue;
    }
    const float a = (low[axis] - ray.origin[axis]) / ray.direction[axis];
    const float b = (high[axis] - ray.origin[axis]) / ray.direction[axis];
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  return enter <= leave ? std::optional(enter) : std::nullopt;
}

}  // namespace

void Camera::Describe(Properties& properties) {
  properties.Add("orthographic", orthographic);
  properties.Add("orthographicSize", orthographicSize);
  properties.Add("fieldOfView", fieldOfView);
  properties.Add("narrowestAspect", narrowestAspect);
  properties.Add("backgroundColor", backgroundColor);
}

float Camera::HalfTangent() const {
  const auto bits = std::bit_cast<uint32_t>(fieldOfView);
  // Compared by bits, so the tangent is computed again only when the field of view changes.
  if (!tangentKnown || tangentOf != bits) {
    tangent = std::tan(glm::radians(fieldOfView) / 2);
    tangentOf = bits;
    tangentKnown = true;
  }
  return tangent;
}

/// Half the width and height that the camera sees at that distance.
Vec2 Camera::HalfViewAt(float distance) const {
  const Vec2 screen = Screen::Get().Size();
  const float aspect = screen.x / screen.y;
  // With `narrowestAspect` 1.5 on a square screen this is 1.5: a half height of 10 becomes 15, and
  // the half width is 15 too, as on a screen of shape 1.5.
  const float higher = narrowestAspect > aspect ? narrowestAspect / aspect : 1;
  const float halfHeight = orthographic ? orthographicSize : distance * HalfTangent();
  return {halfHeight * higher * aspect, halfHeight * higher};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const { return Sights(*this).ViewportPoint(world); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return Sights(*this).ScreenPoint(world); }

// The conjugate of a unit quaternion is its inverse, so `toView` turns world directions into the
// camera's axes.
Camera::Sights::Sights(const Camera& camera)
    : camera(camera), position(camera.node->Position()), toView(glm::conjugate(camera.node->Rotation())) {}

Vec3 Camera::Sights::ViewportPoint(Vec3 world) const {
  const Vec3 seen = toView * (world - position);
  const Vec2 half = HalfView(camera, seen.z);
  // In perspective the view shrinks to nothing at distance 0, where the centre stands in for a
  // division by 0.
  return {half.y == 0 ? Vec2(0.5f) : 0.5f + Vec2(seen) / half / 2.f, seen.z};
}

Vec3 Camera::Sights::ScreenPoint(Vec3 world) const { return ViewportPoint(world) * Vec3(Screen::Get().Size(), 1); }

// Undoes `Sights::ViewportPoint`: with a half width of 10, viewport x 0.75 becomes 0.5 and then 5
// units to the right.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Vec3 seen((Vec2(viewport) * 2.f - 1.f) * HalfView(*this, viewport.z), viewport.z);
  return node->Position() + node->Rotation() * seen;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(screen / Vec3(Screen::Get().Size(), 1));
}

// Both ends as `ScreenToWorldPoint` finds them, with the camera's place and turn found once.
Ray Camera::ScreenPointToRay(Vec2 screen) const { return Rays(*this).Through(screen); }

// In perspective `nearHalf` is zero, so the rays all start at the camera; in orthographic view
// both halves are equal, so the rays are parallel.
Camera::Rays::Rays(const Camera& camera)
    : position(camera.node->Position()),
      rotation(camera.node->Rotation()),
      screen(Screen::Get().Size()),
      nearHalf(HalfView(camera, 0)),
      farHalf(HalfView(camera, 1)) {}

Ray Camera::Rays::Through(Vec2 point) const {
  const Vec3 viewport = Vec3(point, 0) / Vec3(screen, 1);
  const Vec3 nearEnd = position + rotation * Vec3((Vec2(viewport) * 2.f - 1.f) * nearHalf, 0);
  const Vec3 farViewport = Vec3(point, 1) / Vec3(screen, 1);
  const Vec3 farEnd = position + rotation * Vec3((Vec2(farViewport) * 2.f - 1.f) * farHalf, 1);
  return {nearEnd, Normalized(farEnd - nearEnd)};
}

std::optional<Vec2> Camera::PointOnRectPlane(const Node::LocalRay& local) {
  const Ray& ray = local.ray;
  if (local.worldScale.x == 0 || local.worldScale.y == 0 || std::abs(ray.direction.z) < 0.00001f) return std::nullopt;
  return ray.At(-ray.origin.z / ray.direction.z);
}

std::optional<Vec2> Camera::ScreenToLocalPoint(const Node& space, Vec2 screen) const {
  return PointOnRectPlane(space.RayInside(ScreenPointToRay(screen)));
}

bool Camera::RectContainsScreenPoint(const Node& rect, Vec2 screen) const {
  const std::optional<Vec2> local = ScreenToLocalPoint(rect, screen);
  return local && rect.LocalRect().Contains(*local);
}

Mat4 Camera::ViewProjection() const {
  // `translate` multiplies on the right, so a point is first moved relative to the camera and then
  // turned.
  const Mat4 view = glm::translate(glm::mat4_cast(glm::conjugate(node->Rotation())), -node->Position());
  const Vec2 half = HalfView(*this, kNearPlane);
  // The angle comes from `half` rather than `fieldOfView`, so that it includes the widening for
  // narrow screens. The orthographic range reaches equally far behind the camera.
  return (orthographic
              ? glm::orthoLH(-half.x, half.x, -half.y, half.y, -kFarPlane, kFarPlane)
              : glm::perspectiveLH(2 * std::atan(half.y / kNearPlane), half.x / half.y, kNearPlane, kFarPlane)) *
         view;
}

void BoxCollider::Describe(Properties& properties) {
  properties.Add("center", center);
  properties.Add("size", size);
}

List<RaycastHit> RaycastAll(const Ray& ray, float maxDistance) {
  List<RaycastHit> hits;
  for (const Ref<BoxCollider>& box : Scene::Get().FindAll<BoxCollider>(Search::ActiveOnly)) {
    // A scale of 0 has no inverse, so such nodes are left out before the ray is taken into their
    // space.
    if (!box->IsEnabled() || IsFlattened(*box->node)) continue;
    const std::optional<float> distance = EntryDistance(InLocalSpace(ray, *box->node), *box);
    if (distance && *distance <= maxDistance) hits.Add({box->node, ray.At(*distance), *distance});
  }
  hits.Sort([](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace quennet
