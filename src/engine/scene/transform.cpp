// A node's transform and rectangle.
#include "engine/scene/node.h"

namespace quennet {
namespace {

Vec3 UsableScale(Vec3 scale) { return {scale.x, scale.y, scale.z == 0 ? 1 : scale.z}; }

Vec3 DivideOrZero(Vec3 value, Vec3 divisor) {
  for (int i = 0; i < 3; ++i) value[i] = divisor[i] == 0 ? 0 : value[i] / divisor[i];
  return value;
}

}  // namespace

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

Quat Node::Rotation() const { return parent ? parent->Rotation() * localRotation : localRotation; }

void Node::SetRotation(Quat rotation) {
  localRotation = parent ? glm::conjugate(parent->Rotation()) * rotation : rotation;
}

Vec3 Node::WorldScale() const { return UsableScale(localScale) * (parent ? parent->WorldScale() : Vec3(1)); }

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

Vec3 Node::TransformPoint(Vec3 local) const {
  const Vec3 inParent = LocalPosition() + localRotation * (local * UsableScale(localScale));
  return parent ? parent->TransformPoint(inParent) : inParent;
}

Vec3 Node::TransformVector(Vec3 local) const {
  const Vec3 inParent = localRotation * (local * UsableScale(localScale));
  return parent ? parent->TransformVector(inParent) : inParent;
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
  const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  return DivideOrZero(glm::conjugate(localRotation) * (inParent - LocalPosition()), UsableScale(localScale));
}

Vec3 Node::InverseTransformVector(Vec3 world) const {
  const Vec3 inParent = parent ? parent->InverseTransformVector(world) : world;
  return DivideOrZero(glm::conjugate(localRotation) * inParent, UsableScale(localScale));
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
  Vec2 low(std::numeric_limits<float>::max()), high = -low;
  for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
    const Vec2 point = space.InverseTransformPoint(TransformPoint({rect.At(corner), 0}));
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  return {low, high - low};
}

}  // namespace quennet
