// Makes nodes from a packed template, in which styles, includes and short forms have all been written out.
#pragma once

#include <pugixml.hpp>

#include "engine/scene/scene.h"

namespace quennet {

class TemplateBuilder {
 public:
  /// Hears of a mistake, with the "file:line" that the packer left in the element's `from` attribute.
  using MistakeHandler = std::function<void(std::string_view place, std::string_view reason)>;

  /// Without a handler, a mistake is logged as an error. Either way the rest is built.
  explicit TemplateBuilder(MistakeHandler onMistake = {}) : onMistake(std::move(onMistake)) {}

  /// The tree, outside the scene. `onCreated` gets the root before any property is read, so that templates can refer to
  /// one another.
  Ref<Node> Build(std::string_view source, const std::function<void(Ref<Node>)>& onCreated = {});

  /// The template's `ref` nodes and values.
  List<std::pair<std::string, Scene::Link>> links;

 private:
  Node* CreateNode(pugi::xml_node element, Node& parent);
  void SetProperties(pugi::xml_node element, Component& component);
  void At(pugi::xml_node element, const Action& work);

  MistakeHandler onMistake;
  List<std::pair<pugi::xml_node, Component*>> components;
};

}  // namespace quennet
