// The one scene: its nodes, their frame callbacks and routines, and the names that scene files give to things.
#pragma once

#include <map>

#include "engine/scene/node.h"
#include "engine/scene/properties.h"
#include "engine/service.h"

namespace quennet {

/// The component types that scene files may name.
class ComponentTypes {
 public:
  template <class T>
  void Add(std::string name) {
    factories.Set(name, &MakeComponent<T>);
  }

  Dictionary<std::string, ComponentFactory> factories;
};

class Scene : public Service<Scene> {
 public:
  /// A `ref` node or a `<value>` of a scene file.
  struct Link {
    Ref<Node> node;
    std::string text;
  };

  Scene();
  /// Destroys every node, with its callbacks.
  ~Scene();

  /// Adds the children of that template to the top of the scene, so that all exist before any awakens.
  void Load(std::string_view templatePath);

  List<Ref<Node>> Roots() const { return top->Children(); }
  /// By full path, or none.
  Ref<Node> TryFind(std::string_view path) const { return top->TryFind(path); }
  /// Templates are not searched.
  template <class T>
  List<Ref<T>> FindAll(Search search = Search::IncludeInactive) const {
    return top->AllInTree<T>(search);
  }
  /// The invisible parent of the roots.
  const Node& Top() const { return *top; }

  const Link& FindLink(std::string_view name) const;

  /// The steps of a frame, in the order in which the engine runs them.
  void Update();
  void LateUpdate();
  void EndFrame();
  /// Routines that wait for the end of the frame may run now.
  bool IsFrameEnding() const { return frameEnding; }

  /// What the scene holds, for finding leaks.
  struct Census {
    /// In the scene.
    int nodes = 0;
    int components = 0;
    /// Of the loaded templates, which are a cache.
    int templateNodes = 0;
    int templateComponents = 0;
    int routines = 0;
    /// Waiting for their time to be destroyed.
    int doomed = 0;
  };
  Census Count() const;

  ComponentTypes componentTypes;

 private:
  friend class Component;
  friend class Node;
  friend class TemplateBuilder;
  friend Ref<Node> Instantiate(Ref<Node> original, Ref<Node> parent);
  friend void Destroy(Ref<Component> component);
  friend void DestroyAfter(Ref<Node> node, float seconds);
  friend void DestroyNow(Ref<Node> node);

  struct HostedRoutine {
    Ref<Component> host;
    Routine routine;
  };
  struct Doomed {
    Ref<Node> node;
    double time;
  };

  void StartNewComponents();
  void AdvanceRoutines();
  void Remove(Node& node);
  void Remove(Component& component);

  std::unique_ptr<Node> top;
  /// The never active parent of the loaded templates.
  std::unique_ptr<Node> templates;
  std::map<std::string, Link, std::less<>> links;
  std::vector<Ref<Component>> unstarted;
  std::vector<Ref<Component>> updated;
  std::vector<HostedRoutine> routines;
  std::vector<Doomed> doomedNodes;
  std::vector<Ref<Component>> doomedComponents;
  /// Destroyed objects keep their memory until the frame ends, as one of their methods may still be running.
  std::vector<std::unique_ptr<Object>> remains;
  bool frameEnding = false;
};

/// Sets `field` from the scene: a handle to the node marked `ref="name"` (or to its component), anything else from the
/// `<value>` of that name. Throws when the scene has neither.
template <class T>
void Bind(T& field, std::string_view name) {
  const Scene::Link& link = Scene::Get().FindLink(name);
  ParseProperty(field, link.text, *link.node);
}

}  // namespace quennet
