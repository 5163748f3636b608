/*
 * Keeps the one scene going: it moves built templates in under `top`, calls the components frame
 * by frame, and takes nodes and components out again. Callbacks may create or destroy things, so
 * lists are swapped out or walked by index, and a `Ref` is tested before use. Destruction has two
 * steps: an object first ends and expires, then waits in `remains` until `EndFrame` frees it.
 */
#include "engine/scene/scene.h"

#include "base/log.h"
#include "engine/scene/template_builder.h"
#include "engine/services/resources.h"
#include "engine/services/time.h"

namespace quennet {

Scene::Scene() : top(new Node), templates(new Node) { top->activeInHierarchy = true; }

Scene::~Scene() {
  // Everything hears of the end while everything else is still there.
  for (const Ref<Component>& component : FindAll<Component>()) {
    if (component) component->End();
  }
  for (HostedRoutine& hosted : std::exchange(routines, {})) hosted.routine.Stop();
  top->ExpireTree();
  templates->ExpireTree();
  remains.clear();
  top.reset();
}

namespace {

void CountTree(const Node& node, int& nodes, int& components) {
  ++nodes;
  components += static_cast<int>(node.RawComponents().size());
  for (int i = 0; i < node.ChildCount(); ++i) CountTree(*node.Child(i), nodes, components);
}

}  // namespace

Scene::Census Scene::Count() const {
  Census census;
  // `CountTree` counts the node it is given, so the invisible parents are included and an empty
  // scene reports 1 node.
  CountTree(*top, census.nodes, census.components);
  CountTree(*templates, census.templateNodes, census.templateComponents);
  census.routines = static_cast<int>(routines.size());
  census.doomed = static_cast<int>(doomedNodes.size());
  return census;
}

void Scene::Load(std::string_view templatePath) {
  const auto source = Resources::Get().archive.Find(ResourceKey(ResourceKind::Template, templatePath));
  if (!source) Fail("there is no scene {}", templatePath);
  TemplateBuilder builder;
  const Ref<Node> loaded = builder.Build(*source);
  for (auto& [name, link] : builder.links) links.insert_or_assign(name, std::move(link));

  for (const Ref<Node>& root : loaded->Children()) {
    // The roots move while still inactive, with the parent pointer set by hand; nothing awakens
    // until all of them stand under `top`.
    top->children.push_back(root->Detach());
    root->parent = top.get();
  }
  std::vector<Ref<Component>> awakened;
  for (const auto& root : top->children) root->MarkActive(awakened);
  for (const Ref<Component>& component : awakened) {
    if (component) component->Refresh();
  }
}

const Scene::Link& Scene::FindLink(std::string_view name) const {
  const auto link = links.find(name);
  if (link == links.end()) Fail("the scene has no ref or value named '{}'", name);
  return link->second;
}

void Scene::StartNewComponents() {
  // `OnStart` may bring in new components, which land in the emptied list; repeating until none is
  // left starts them in this same pass.
  while (!unstarted.empty()) {
    for (const Ref<Component>& component : std::exchange(unstarted, {})) {
      if (!component || !component->running || std::exchange(component->started, true)) continue;
      Guard([&] { component->OnStart(); });
    }
  }
}

void Scene::Update() {
  StartNewComponents();
  std::erase_if(updated, [](const Ref<Component>& component) {
    if (component) component->listed = component->running && (component->updates || component->lateUpdates);
    return !component || !component->listed;
  });
  // The count is taken beforehand, so components added by a callback wait for the next pass, and
  // an index survives a reallocation of the vector.
  for (size_t i = 0, count = updated.size(); i < count; ++i) {
    Component* component = updated[i].Get();
    if (component && component->running && component->started) Guard([&] { component->OnUpdate(); });
  }
  AdvanceRoutines();
}

void Scene::LateUpdate() {
  StartNewComponents();
  for (size_t i = 0, count = updated.size(); i < count; ++i) {
    Component* component = updated[i].Get();
    if (component && component->running && component->started) Guard([&] { component->OnLateUpdate(); });
  }
}

void Scene::AdvanceRoutines() {
  for (size_t i = 0, count = routines.size(); i < count; ++i) {
    // The lambda holds its own copy of the handle, as a routine may start another and so move the
    // elements of `routines`.
    Guard([routine = routines[i].routine]() mutable { routine.Advance(); });
  }
  std::erase_if(routines, [](const HostedRoutine& hosted) { return hosted.routine.IsDone(); });
}

void Scene::EndFrame() {
  frameEnding = true;
  AdvanceRoutines();
  frameEnding = false;

  // The list is swapped out, so a component doomed by one of these calls waits for the next frame,
  // unlike the nodes below.
  for (const Ref<Component>& component : std::exchange(doomedComponents, {})) {
    if (component) Remove(*component);
  }
  // By index: a node's end may doom others, which go in this frame too.
  const double now = Time::Get().time;
  for (size_t i = 0; i < doomedNodes.size(); ++i) {
    if (doomedNodes[i].node && doomedNodes[i].time <= now) Remove(*doomedNodes[i].node);
  }
  std::erase_if(doomedNodes, [](const Doomed& doomed) { return !doomed.node; });
  std::exchange(remains, {}).clear();
}

void Scene::Remove(Node& node) {
  // A node may be doomed twice or destroyed again from its own callbacks; only the first call does
  // the work.
  if (std::exchange(node.ending, true)) return;
  // A callback may add to the branch; repeat until all that is in it has ended.
  const auto isAlive = [](const Ref<Component>& component) { return component && !component->ending; };
  for (List<Ref<Component>> alive; !(alive = node.AllInTree<Component>().Where(isAlive)).Empty();) {
    for (const Ref<Component>& component : alive) {
      if (component) component->End();
    }
  }
  if (node.HasExpired()) return;  // A callback destroyed an ancestor.
  node.ExpireTree();
  remains.push_back(node.Detach());
}

void Scene::Remove(Component& component) {
  component.End();
  // `End` may have destroyed the whole node, whose branch then owns this component in `remains`.
  if (!component.node) return;
  component.Expire();
  auto& siblings = component.node->components;
  const auto place = std::ranges::find(siblings, &component, &std::unique_ptr<Component>::get);
  remains.push_back(std::move(*place));
  siblings.erase(place);
}

void Destroy(Ref<Node> node) { DestroyAfter(node, 0); }

void Destroy(Ref<Component> component) {
  if (component) Scene::Get().doomedComponents.push_back(component);
}

void DestroyAfter(Ref<Node> node, float seconds) {
  // The due time is absolute: 2 seconds asked for at time 10 are stored as 12, and the first
  // `EndFrame` at 12 or later removes the node.
  if (node) Scene::Get().doomedNodes.push_back({node, Time::Get().time + seconds});
}

void DestroyNow(Ref<Node> node) {
  if (node) Scene::Get().Remove(*node);
}

}  // namespace quennet
