// The objects of the scene: nodes in a tree, each with a transform, a rectangle and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/fwd.h"
#include "engine/scene/routine.h"

namespace quennet {

/// Behaviour attached to a node. An exception ends the one callback it arose in and is logged.
class Component : public Object {
 public:
  /// Lists the fields that scene files set and cloning copies; other fields start afresh in a clone. An override calls
  /// its base's first.
  virtual void Describe(Properties&) {}

  /// What drawing makes of a component. Drawing asks it of every component in each frame, which is much quicker
  /// than casting each.
  enum class Role : uint8_t { None, Graphic, Mask, CanvasGroup, Shadow, Silhouette };
  virtual Role DrawingRole() const { return Role::None; }

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool enabled);
  /// Enabled, on a node that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  /// Runs the routine to its first wait, then on after each frame's updates, until it ends or the node is deactivated
  /// or destroyed. On an inactive node it only logs a warning.
  Routine StartRoutine(Routine routine);
  void StopAllRoutines();

  Ref<Node> node;

 protected:
  /// Once, when the node is first active; the whole tree that it came with exists by then.
  virtual void OnAwake() {}
  virtual void OnEnable() {}
  /// Once, before the first update and after every awakening of that moment.
  virtual void OnStart() {}
  /// Overrides of these two do not call them.
  virtual void OnUpdate() { updates = false; }
  virtual void OnLateUpdate() { lateUpdates = false; }
  /// Also before destruction.
  virtual void OnDisable() {}
  /// Only after `OnAwake`.
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class Scene;

  void Refresh();
  void End();

  std::unique_ptr<Component> (*makeAnother)() = nullptr;
  bool enabled = true;
  bool awake = false;
  bool running = false;
  bool started = false;
  bool ending = false;
  bool listed = false;
  bool updates = true;
  bool lateUpdates = true;
};

using ComponentFactory = std::unique_ptr<Component> (*)();

template <class T>
std::unique_ptr<Component> MakeComponent() {
  return std::make_unique<T>();
}

enum class Search { ActiveOnly, IncludeInactive };

/// Every node has a rectangle, placed by anchors in its parent's. In the world all sizes are zero, which makes the
/// anchored position the local one. A z scale of 0 counts as 1.
class Node final : public Object {
 public:
  /// An active, empty node; without a parent, at the top of the scene.
  static Ref<Node> Create(std::string name, Ref<Node> parent = {});

  // The tree.

  /// Empty at the top of the scene.
  Ref<Node> Parent() const;
  /// Becomes the parent's last child, keeping its local placement.
  void SetParent(Ref<Node> parent);
  void SetParentKeepingWorld(Ref<Node> parent);
  int ChildCount() const { return static_cast<int>(children.size()); }
  Ref<Node> Child(int index) const;
  /// A copy of the list, safe to walk while the tree changes.
  List<Ref<Node>> Children() const;
  int SiblingIndex() const;
  /// Later siblings draw on top. The index is clamped.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsWithin(const Node& ancestor) const;
  /// "uiRoot/Shop/title".
  std::string FullPath() const;

  /// The node at a path such as "bar/fill" or "../title", active or not. `Find` throws when there is none.
  Ref<Node> Find(std::string_view path) const;
  Ref<Node> TryFind(std::string_view path) const;

  bool IsActiveSelf() const { return activeSelf; }
  bool IsActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool active);

  // Components.

  template <class T>
  Ref<T> Add() {
    return static_cast<T*>(Add(&MakeComponent<T>));
  }
  Component* Add(ComponentFactory factory);
  /// The first `T` here, or on the node at `path`. `Get` throws when there is none.
  template <class T>
  Ref<T> Get(std::string_view path = {}) const {
    const Ref<T> found = Find(path)->TryGet<T>();
    if (!found) FailNoComponent(typeid(T), path);
    return found;
  }
  template <class T>
  Ref<T> TryGet() const {
    for (const auto& component : components) {
      if (T* found = dynamic_cast<T*>(component.get())) return found;
    }
    return {};
  }
  template <class T>
  Ref<T> GetOrAdd() {
    const Ref<T> found = TryGet<T>();
    return found ? found : Add<T>();
  }
  /// Every `T` here and below, depth first. `Search::ActiveOnly` leaves out inactive descendants.
  template <class T>
  List<Ref<T>> AllInTree(Search search = Search::IncludeInactive) const {
    List<Ref<T>> all;
    for (Component* component : ComponentsInTree(search)) {
      if (T* found = dynamic_cast<T*>(component)) all.Add(found);
    }
    return all;
  }
  template <class T>
  Ref<T> FirstInTree(Search search = Search::IncludeInactive) const {
    const List<Ref<T>> all = AllInTree<T>(search);
    return all.Empty() ? Ref<T>() : all[0];
  }
  /// The nearest `T` here or above, or none.
  template <class T>
  Ref<T> FirstInParents() const {
    const Ref<T> found = TryGet<T>();
    return found || !parent ? found : parent->FirstInParents<T>();
  }

  // The transform. `localScale`, `localRotation` and `anchoredPosition` are fields, below.

  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 position);
  Vec3 Position() const;
  void SetPosition(Vec3 position);
  Quat Rotation() const;
  void SetRotation(Quat rotation);
  Vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetScale(float scale) { localScale = {scale, scale, 1}; }
  /// The scale in the world, ignoring skew.
  Vec3 WorldScale() const;
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }

  Mat4 LocalMatrix() const;
  /// From local space to the world and back. An axis scaled to nothing comes back as 0.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 TransformVector(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 InverseTransformVector(Vec3 world) const;

  /// A ray in a node's local space, with what its children need to carry it on into theirs.
  struct LocalRay {
    Ray ray;
    /// The node's `WorldScale()` and `Size()`.
    Vec3 worldScale{1};
    Vec2 size{0};
    /// Whose space it is in; none for the world.
    const Node* space = nullptr;
  };
  /// A ray of the world in this node's space: `InverseTransformPoint` of its origin and `InverseTransformVector` of its
  /// direction, to the last bit.
  LocalRay RayInside(const Ray& world) const;
  /// The same, from the ray in the parent's space (in the world's, at the top of the scene), for one level's work: a
  /// walk down the tree pays for each node once.
  LocalRay RayInside(const LocalRay& inParent) const;

  // The rectangle.

  /// The span between the anchors plus `sizeDelta`.
  Vec2 Size() const;
  /// Sets `sizeDelta` so that the rectangle has that size.
  void SetSize(Vec2 size) { sizeDelta += size - Size(); }
  /// In local space, where the pivot is the origin.
  Rect LocalRect() const;
  /// The box around this rectangle in another node's local space.
  Rect BoundsIn(const Node& space) const;

  /// For the engine's own walks, which do not change the tree.
  const std::vector<std::unique_ptr<Node>>& RawChildren() const { return children; }
  const std::vector<std::unique_ptr<Component>>& RawComponents() const { return components; }

  std::string name;
  /// The pivot's offset from the anchors.
  Vec2 anchoredPosition{0, 0};
  float localZ = 0;
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1, 1, 1};
  Vec2 sizeDelta{0, 0};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};

 private:
  friend class Scene;
  friend class TemplateBuilder;
  friend Ref<Node> Instantiate(Ref<Node> original, Ref<Node> parent);

  class Lineage;

  Node() = default;
  static Node* CreateInactive(std::string name, Node& parent);
  [[noreturn]] void FailNoComponent(const std::type_info& type, std::string_view path) const;
  std::vector<Component*> ComponentsInTree(Search search) const;
  Vec2 AnchorPoint() const;
  std::unique_ptr<Node> Detach();
  void RefreshActive();
  void MarkActive(std::vector<Ref<Component>>& changed);
  Node* CopyUnder(Node& parent, std::map<const Object*, Object*>& copies) const;
  void ExpireTree();

  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  std::vector<std::unique_ptr<Component>> components;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool ending = false;
};

/// A copy of a template or of any node, with the same name, local placement and activity, as the parent's last child.
/// Listeners are not copied.
Ref<Node> Instantiate(Ref<Node> original, Ref<Node> parent = {});

/// At the end of the frame; until then the object is there as before. An empty handle is ignored.
void Destroy(Ref<Node> node);
void Destroy(Ref<Component> component);
/// After that much scaled time.
void DestroyAfter(Ref<Node> node, float seconds);
void DestroyNow(Ref<Node> node);

}  // namespace quennet
