// A node's transform and rectangle.
//
// A point goes from a node's space to its parent's as `LocalPosition() + localRotation * (local * scale)`, and back
// the other way, level by level up to the top of the scene. The walks below go through a node's lineage once, with
// each level's size handed down from the one above, and they leave out only steps that cannot change a bit of the
// result: a scale or a divisor of 1, and a turn without an axis where no coordinate is -0 or infinite. They are the
// engine's busiest code, and kept inline.
#include <array>
#include <cmath>

#include "engine/scene/node.h"

#define QUENNET_INLINE [[gnu::always_inline]] inline

namespace quennet {
namespace {

QUENNET_INLINE Vec3 UsableScale(const Vec3& scale) { return {scale.x, scale.y, scale.z == 0 ? 1 : scale.z}; }

QUENNET_INLINE bool IsOne(const Vec3& scale) { return scale.x == 1 && scale.y == 1 && scale.z == 1; }

QUENNET_INLINE Vec3 Scaled(const Vec3& value, const Vec3& scale) { return IsOne(scale) ? value : value * scale; }

QUENNET_INLINE Vec3 DivideOrZero(Vec3 value, const Vec3& divisor) {
  if (IsOne(divisor)) return value;
  for (int i = 0; i < 3; ++i) value[i] = divisor[i] == 0 ? 0 : value[i] / divisor[i];
  return value;
}

/// A finite coordinate other than -0, which adding a zero of either sign leaves as it is.
QUENNET_INLINE bool StaysUnderAZero(float coordinate) {
  return std::isfinite(coordinate) && (coordinate != 0 || !std::signbit(coordinate));
}

// `q * v` is `v + ((u × v) w + u × (u × v)) 2`, where u is the axis part of q. Without one, and with v finite, what it
// adds to each coordinate is a zero.
QUENNET_INLINE Vec3 Turned(const Quat& rotation, const Vec3& value) {
  if (rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && std::isfinite(rotation.w) && StaysUnderAZero(value.x) &&
      StaysUnderAZero(value.y) && StaysUnderAZero(value.z))
    return value;
  return rotation * value;
}

QUENNET_INLINE Vec3 TurnedBack(const Quat& rotation, const Vec3& value) {
  return Turned(glm::conjugate(rotation), value);
}

}  // namespace

/// A node and those above it, with the place of each in its parent; the top of the scene is level 0.
class Node::Lineage {
 public:
  explicit Lineage(const Node& node, bool withPlaces = true) {
    for (const Node* at = &node; at; at = at->parent) {
      if (count == kShort) longNodes.assign(shortNodes.begin(), shortNodes.end());
      if (count < kShort) {
        shortNodes[count] = at;
      } else {
        longNodes.push_back(at);
      }
      ++count;
    }
    if (count > kShort) longPlaces.resize(count);
    if (!withPlaces) return;
    Vec2 size(0);
    for (int i = 0; i < count; ++i) {
      const Node& level = (*this)[i];
      const Vec3 place = PlaceIn(level, size);
      Places()[i] = {place.x, place.y, place.z};
      size = SizeIn(level, size);
    }
  }

  /// The size of a node's rectangle and its place in its parent, from the parent's size.
  QUENNET_INLINE static Vec2 SizeIn(const Node& node, const Vec2& parentSize) {
    if (!node.parent || node.anchorMin == node.anchorMax) return node.sizeDelta;
    return parentSize * (node.anchorMax - node.anchorMin) + node.sizeDelta;
  }
  QUENNET_INLINE static Vec3 PlaceIn(const Node& node, const Vec2& parentSize) {
    const Vec2 anchor = node.parent ? Rect{-parentSize * node.parent->pivot, parentSize}.At(
                                          node.anchorMin + (node.anchorMax - node.anchorMin) * node.pivot)
                                    : Vec2(0);
    return {anchor + node.anchoredPosition, node.localZ};
  }

  Vec3 ToWorld(Vec3 local) const {
    for (int i = count - 1; i >= 0; --i) {
      const Node& node = (*this)[i];
      local = Place(i) + Turned(node.localRotation, Scaled(local, UsableScale(node.localScale)));
    }
    return local;
  }
  Vec3 FromWorld(Vec3 world) const {
    for (int i = 0; i < count; ++i) {
      const Node& node = (*this)[i];
      world = DivideOrZero(TurnedBack(node.localRotation, world - Place(i)), UsableScale(node.localScale));
    }
    return world;
  }

  int Count() const { return count; }
  const Node& operator[](int level) const {
    return *(count > kShort ? longNodes[count - 1 - level] : shortNodes[count - 1 - level]);
  }

 private:
  struct Coordinates {
    float x, y, z;
  };
  static constexpr int kShort = 32;

  Coordinates* Places() { return count > kShort ? longPlaces.data() : shortPlaces.data(); }
  Vec3 Place(int level) const {
    const Coordinates& place = count > kShort ? longPlaces[level] : shortPlaces[level];
    return {place.x, place.y, place.z};
  }

  int count = 0;
  // The node first, its parent next and so on.
  std::array<const Node*, kShort> shortNodes;
  std::vector<const Node*> longNodes;
  // The top first.
  std::array<Coordinates, kShort> shortPlaces;
  std::vector<Coordinates> longPlaces;
};

Vec2 Node::AnchorPoint() const {
  return parent ? parent->LocalRect().At(anchorMin + (anchorMax - anchorMin) * pivot) : Vec2(0);
}

Vec3 Node::LocalPosition() const { return {AnchorPoint() + anchoredPosition, localZ}; }

void Node::SetLocalPosition(Vec3 position) {
  anchoredPosition = Vec2(position) - AnchorPoint();
  localZ = position.z;
}

Vec3 Node::Position() const { return TransformPoint(Vec3(0)); }

void Node::SetPosition(Vec3 position) { SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position); }

Quat Node::Rotation() const {
  const Lineage lineage(*this, false);
  Quat rotation = lineage[0].localRotation;
  for (int i = 1; i < lineage.Count(); ++i) rotation = rotation * lineage[i].localRotation;
  return rotation;
}

void Node::SetRotation(Quat rotation) {
  localRotation = parent ? glm::conjugate(parent->Rotation()) * rotation : rotation;
}

Vec3 Node::WorldScale() const {
  const Lineage lineage(*this, false);
  Vec3 scale(1);
  for (int i = 0; i < lineage.Count(); ++i) scale = UsableScale(lineage[i].localScale) * scale;
  return scale;
}

void Node::SetParentKeepingWorld(Ref<Node> newParent) {
  const Vec3 position = Position(), scale = WorldScale();
  const Quat rotation = Rotation();
  const Vec2 size = Size();
  SetParent(newParent);
  if (HasExpired()) return;
  if (anchorMin != anchorMax) SetSize(size);
  SetPosition(position);
  SetRotation(rotation);
  const Vec3 parentScale = parent->WorldScale();
  if (parentScale.x != 0 && parentScale.y != 0) localScale = scale / parentScale;
}

Mat4 Node::LocalMatrix() const {
  Mat4 matrix = glm::mat4_cast(localRotation);
  const Vec3 scale = UsableScale(localScale);
  for (int axis = 0; axis < 3; ++axis) matrix[axis] *= scale[axis];
  matrix[3] = Vec4(LocalPosition(), 1);
  return matrix;
}

Vec3 Node::TransformPoint(Vec3 local) const { return Lineage(*this).ToWorld(local); }

Vec3 Node::TransformVector(Vec3 local) const {
  const Lineage lineage(*this, false);
  for (int i = lineage.Count() - 1; i >= 0; --i) {
    const Node& node = lineage[i];
    local = Turned(node.localRotation, Scaled(local, UsableScale(node.localScale)));
  }
  return local;
}

Vec3 Node::InverseTransformPoint(Vec3 world) const { return Lineage(*this).FromWorld(world); }

Vec3 Node::InverseTransformVector(Vec3 world) const {
  const Lineage lineage(*this, false);
  for (int i = 0; i < lineage.Count(); ++i) {
    const Node& node = lineage[i];
    world = DivideOrZero(TurnedBack(node.localRotation, world), UsableScale(node.localScale));
  }
  return world;
}

Node::LocalRay Node::RayInside(const LocalRay& inParent) const {
  if (inParent.space != parent) Fail("{} was handed a ray in another node's space", FullPath());
  const Vec3 place = Lineage::PlaceIn(*this, inParent.size);
  const Vec3 scale = UsableScale(localScale);
  return {{DivideOrZero(TurnedBack(localRotation, inParent.ray.origin - place), scale),
           DivideOrZero(TurnedBack(localRotation, inParent.ray.direction), scale)},
          scale * (parent ? inParent.worldScale : Vec3(1)),
          Lineage::SizeIn(*this, inParent.size),
          this};
}

Node::LocalRay Node::RayInside(const Ray& world) const {
  const Lineage lineage(*this, false);
  LocalRay ray{world};
  for (int i = 0; i < lineage.Count(); ++i) ray = lineage[i].RayInside(ray);
  return ray;
}

Vec2 Node::Size() const {
  if (!parent || anchorMin == anchorMax) return sizeDelta;
  return parent->Size() * (anchorMax - anchorMin) + sizeDelta;
}

Rect Node::LocalRect() const {
  const Vec2 size = Size();
  return {-size * pivot, size};
}

Rect Node::BoundsIn(const Node& space) const {
  const Rect rect = LocalRect();
  const Lineage from(*this), to(space);
  Vec2 low(std::numeric_limits<float>::max()), high = -low;
  for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
    const Vec2 point = to.FromWorld(from.ToWorld({rect.At(corner), 0}));
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  return {low, high - low};
}

}  // namespace quennet
