// A node's place in the tree, its activity and its copies.
#include "engine/scene/node.h"

#include "engine/scene/scene.h"

namespace quennet {
namespace {

// The starting node is not tested, so even `ActiveOnly` yields the components of an inactive one.
// An inactive child takes its whole branch out.
void CollectComponents(const Node& node, Search search, std::vector<Component*>& found) {
  for (const auto& component : node.RawComponents()) found.push_back(component.get());
  for (const auto& child : node.RawChildren()) {
    if (search == Search::IncludeInactive || child->IsActiveSelf()) CollectComponents(*child, search, found);
  }
}

// Pairs the fields by position, so both components must list the same fields in the same order.
// `copies` has to be complete by now: a reference whose target is not in it keeps pointing to the
// original's.
void CopyProperties(Component& from, Component& to, const CloneMap& copies) {
  Properties source, target;
  from.Describe(source);
  to.Describe(target);
  for (size_t i = 0; i < source.all.size(); ++i) source.all[i].copy(target.all[i].field, source.all[i].field, copies);
}

}  // namespace

// The parent's list owns the node. Until `RefreshActive` runs, the node counts as inactive and
// components added to it do not awaken.
Node* Node::CreateInactive(std::string name, Node& parent) {
  Node* node = parent.children.emplace_back(new Node).get();
  node->name = std::move(name);
  node->parent = &parent;
  return node;
}

Ref<Node> Node::Create(std::string name, Ref<Node> parent) {
  Node* node = CreateInactive(std::move(name), parent ? *parent : *Scene::Get().top);
  node->RefreshActive();
  return node;
}

// A node directly under a root reports none, which keeps that root out of `FullPath` too.
Ref<Node> Node::Parent() const { return parent && parent->parent ? parent : nullptr; }

// Needs a parent. The caller must put the result into a tree again and set `parent`, or the whole
// branch dies with the returned pointer.
std::unique_ptr<Node> Node::Detach() {
  const auto place = parent->children.begin() + SiblingIndex();
  std::unique_ptr<Node> self = std::move(*place);
  parent->children.erase(place);
  parent = nullptr;
  return self;
}

void Node::SetParent(Ref<Node> newParent) {
  Node& target = newParent ? *newParent : *Scene::Get().top;
  // Checked before anything moves: a node put inside its own branch would own itself and be cut
  // off from the scene.
  if (target.IsWithin(*this)) Fail("{} cannot be put under itself", FullPath());
  if (ending || &target == parent) return;
  target.children.push_back(Detach());
  parent = &target;
  RefreshActive();
}

Ref<Node> Node::Child(int index) const {
  if (index < 0 || index >= ChildCount()) Fail("{} has no child {}", FullPath(), index);
  return children[index].get();
}

List<Ref<Node>> Node::Children() const {
  List<Ref<Node>> all;
  for (const auto& child : children) all.Add(child.get());
  return all;
}

int Node::SiblingIndex() const {
  if (!parent) return 0;
  const auto& siblings = parent->children;
  return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<Node>::get) - siblings.begin());
}

// The index counts among the siblings that remain once this node is out. Of A, B, C, moving A to 2
// leaves B, C, clamps 2 to their count of 2 and gives B, C, A.
void Node::SetSiblingIndex(int index) {
  Node* owner = parent;
  if (!owner) return;
  std::unique_ptr<Node> self = Detach();
  owner->children.insert(owner->children.begin() + std::clamp(index, 0, owner->ChildCount()), std::move(self));
  parent = owner;
}

void Node::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

bool Node::IsWithin(const Node& ancestor) const { return this == &ancestor || (parent && parent->IsWithin(ancestor)); }

std::string Node::FullPath() const { return Parent() ? parent->FullPath() + "/" + name : name; }

Ref<Node> Node::Find(std::string_view path) const {
  const Ref<Node> found = TryFind(path);
  if (!found) Fail("{} has no node '{}'", FullPath(), path);
  return found;
}

// Takes one step and leaves the rest to the node it reaches: "bar/fill" looks for "bar" here, then
// for "fill" there, and the empty rest makes that last node return itself.
Ref<Node> Node::TryFind(std::string_view path) const {
  if (path.empty()) return const_cast<Node*>(this);
  const std::string_view first = path.substr(0, path.find('/'));
  const std::string_view rest = path.substr(std::min(first.size() + 1, path.size()));
  if (first == ".") return TryFind(rest);
  if (first == "..") return parent ? parent->TryFind(rest) : nullptr;
  // Siblings may share a name. When one namesake lacks the rest of the path, the next is tried.
  for (const auto& child : children) {
    if (child->name != first) continue;
    if (const Ref<Node> found = child->TryFind(rest)) return found;
  }
  return {};
}

void Node::SetActive(bool active) {
  activeSelf = active;
  RefreshActive();
}

// The whole branch is marked before any callback runs, so that each callback sees the final state.
void Node::RefreshActive() {
  // A callback may destroy components further on in the list; their handles then test false and
  // are skipped.
  std::vector<Ref<Component>> changed;
  MarkActive(changed);
  for (const Ref<Component>& component : changed) {
    if (component) component->Refresh();
  }
}

void Node::MarkActive(std::vector<Ref<Component>>& changed) {
  const bool active = activeSelf && parent && parent->activeInHierarchy;
  // An unchanged node ends the walk, since its descendants depend on what is above only through
  // this flag. Activating a node under an inactive parent thus runs no callbacks.
  if (std::exchange(activeInHierarchy, active) == active) return;
  for (const auto& component : components) changed.push_back(component.get());
  for (const auto& child : children) child->MarkActive(changed);
}

Component* Node::Add(ComponentFactory factory) {
  Component* component = components.emplace_back(factory()).get();
  // Both fields are set before `Refresh`, which reads `node` and may run `OnAwake` before `Add`
  // returns.
  component->makeAnother = factory;
  component->node = this;
  component->Refresh();
  return component;
}

void Node::FailNoComponent(const std::type_info& type, std::string_view path) const {
  Fail("{} has no {}", Find(path)->FullPath(), ReadableName(type.name()));
}

std::vector<Component*> Node::ComponentsInTree(Search search) const {
  std::vector<Component*> found;
  CollectComponents(*this, search, found);
  return found;
}

// Builds the branch and records each pair, but leaves the described properties alone: one may
// refer to an object later in the walk, which has no copy yet.
Node* Node::CopyUnder(Node& newParent, CloneMap& copies) const {
  Node* copy = CreateInactive(name, newParent);
  copies[this] = copy;
  copy->activeSelf = activeSelf;
  copy->anchoredPosition = anchoredPosition;
  copy->localZ = localZ;
  copy->localRotation = localRotation;
  copy->localScale = localScale;
  copy->sizeDelta = sizeDelta;
  copy->pivot = pivot;
  copy->anchorMin = anchorMin;
  copy->anchorMax = anchorMax;
  for (const auto& component : components) {
    Component* twin = copy->Add(component->makeAnother);
    twin->enabled = component->enabled;
    copies[component.get()] = twin;
  }
  for (const auto& child : children) child->CopyUnder(*copy, copies);
  return copy;
}

void Node::ExpireTree() {
  Expire();
  for (const auto& component : components) component->Expire();
  for (const auto& child : children) child->ExpireTree();
}

Ref<Node> Instantiate(Ref<Node> original, Ref<Node> parent) {
  // Made among the templates, where nothing awakens and where it cannot be part of the original.
  CloneMap copies;
  const Ref<Node> copy = original->CopyUnder(*Scene::Get().templates, copies);
  for (Component* component : original->ComponentsInTree(Search::IncludeInactive)) {
    CopyProperties(*component, *static_cast<Component*>(copies.at(component)), copies);
  }
  // Comes last because it may awaken the copy, and `OnAwake` must find the properties already
  // copied.
  copy->SetParent(parent);
  return copy;
}

}  // namespace quennet
