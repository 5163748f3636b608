// Cameras, and rays against box colliders.
#pragma once

#include "engine/scene/node.h"

namespace quennet {

/// Looks along its node's z axis. A camera that a `Canvas` names draws that canvas; any other draws the world.
class Camera : public Component {
 public:
  void Describe(Properties& properties) override;

  /// Screen points are pixels from the lower left corner and viewport points fractions of the screen; in both, z is the
  /// distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec2 screen) const;
  /// Where many points of the world show, each as `WorldToScreenPoint` and `WorldToViewportPoint` find it, with the
  /// camera's place and turn found once: while it lives, the camera stays where it is.
  class Sights {
   public:
    explicit Sights(const Camera& camera);
    Vec3 ScreenPoint(Vec3 world) const;
    Vec3 ViewportPoint(Vec3 world) const;

   private:
    const Camera& camera;
    Vec3 position;
    Quat toView;
  };
  /// The rays through many points of the screen, each as `ScreenPointToRay` finds it, with the camera's place and turn
  /// and the screen's size found once: while it lives, the camera and the screen stay as they are.
  class Rays {
   public:
    explicit Rays(const Camera& camera);
    Ray Through(Vec2 screen) const;
    /// Alike, the rays through each point are alike to the last bit.
    bool operator==(const Rays&) const = default;

   private:
    Vec3 position;
    Quat rotation;
    Vec2 screen;
    Vec2 nearHalf;
    Vec2 farHalf;
  };
  /// Where the ray through a screen point meets the plane of a node's rectangle, in that node's local space; nothing
  /// when the node is seen edge-on or scaled to nothing.
  std::optional<Vec2> ScreenToLocalPoint(const Node& space, Vec2 screen) const;
  /// The same for a ray already in the node's space.
  static std::optional<Vec2> PointOnRectPlane(const Node::LocalRay& ray);
  bool RectContainsScreenPoint(const Node& rect, Vec2 screen) const;

  /// Half the width and height that the camera sees at that distance in front of it.
  Vec2 HalfViewAt(float distance) const;
  /// From the world to clip space.
  Mat4 ViewProjection() const;

  bool orthographic = false;
  /// Half the visible height.
  float orthographicSize = 11.5f;
  /// Vertical, in degrees.
  float fieldOfView = 45;
  /// 0 for none. On a screen narrower than this, width over height, the camera sees as wide as on a screen of this
  /// shape, and so more above and below.
  float narrowestAspect = 0;
  Color backgroundColor = kBlack;

 private:
  /// `tan` of half the field of view, kept for the field of view of those bits.
  float HalfTangent() const;
  mutable bool tangentKnown = false;
  mutable uint32_t tangentOf = 0;
  mutable float tangent = 0;
};

class BoxCollider : public Component {
 public:
  void Describe(Properties& properties) override;

  Vec3 center{0};
  Vec3 size{1};
};

struct RaycastHit {
  Ref<Node> node;
  Vec3 point;
  float distance;
};

/// The enabled colliders on active nodes that the ray meets, nearest first.
List<RaycastHit> RaycastAll(const Ray& ray, float maxDistance);

}  // namespace quennet
