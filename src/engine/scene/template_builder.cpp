/*
 * Turns the XML of a packed template into inactive nodes under the scene's `templates`. A first
 * pass creates and places the nodes, adds their components and collects the links; a second sets
 * the component properties. `At` catches errors around small pieces of work, so a mistake costs
 * only that piece and the rest is still built.
 */
#include "engine/scene/template_builder.h"

#include "base/log.h"
#include "base/text.h"

namespace quennet {
namespace {

template <class T>
T Read(std::string_view text, Node& node) {
  T value{};
  ParseProperty(value, text, node);
  return value;
}

std::optional<Vec2> NamedPoint(std::string_view name) {
  const int index =
      Words("bottom-left bottom bottom-right left center right top-left top top-right").IndexOf(Trim(name));
  if (index < 0) return std::nullopt;
  // The names run in rows of three from the bottom up: "right" has index 5, so column 2 and row 1,
  // which halved give (1, 0.5).
  return Vec2(index % 3, index / 3) / 2.f;
}

void Anchor(Node& node, std::string_view text) {
  List<std::string> words = Words(text);
  if (const auto anchor = words.Empty() ? std::nullopt : NamedPoint(words[0])) {
    node.anchorMin = node.anchorMax = *anchor;
    words.RemoveAt(0);
  }
  if (!words.Empty()) node.anchoredPosition = Read<Vec2>(Join(words, " "), node);
}

// On a stretched axis `sizeDelta` is added to the parent's size: a width of -20 in a parent 300
// wide gives 280. The other axis keeps its anchors.
void Stretch(Node& node, std::string_view axisName) {
  const int axis = property_detail::NameIndex(axisName, "x y");
  node.anchorMin[axis] = 0;
  node.anchorMax[axis] = 1;
}

// The insets are left, top, right, bottom. With "10 20 30 40" and a centred pivot, `low` is (10,
// 40) and `high` is (30, 20), so `sizeDelta` becomes (-40, -60) and `anchoredPosition` (-10, 10).
void Fill(Node& node, std::string_view text) {
  const Vec4 insets = text == "parent" ? Vec4(0) : Read<Vec4>(text, node);
  const Vec2 low(insets.x, insets.w), high(insets.z, insets.y);
  node.anchorMin = {0, 0};
  node.anchorMax = {1, 1};
  node.sizeDelta = -low - high;
  node.anchoredPosition = low + node.sizeDelta * node.pivot;
}

/// Reads up to three numbers; `one` says what a single number means, and a missing z is `z`.
Vec3 ReadTriple(std::string_view text, Node& node, Vec3 one, float z) {
  // As called below, a `pos` of "5" gives (5, 5, 5), a `rot` of "90" turns about z alone, and a
  // `scale` of "2 3" gives (2, 3, 1).
  switch (Words(text).Count()) {
    case 1: return Read<float>(text, node) * one;
    case 2: return {Read<Vec2>(text, node), z};
    default: return Read<Vec3>(text, node);
  }
}

/// In the order in which they build on one another.
void Place(pugi::xml_node element, Node& node) {
  const auto with = [&](const char* name, const auto& apply) {
    if (const pugi::xml_attribute attribute = element.attribute(name)) apply(std::string_view(attribute.value()));
  };
  with("pivot", [&](auto text) { node.pivot = NamedPoint(text) ? *NamedPoint(text) : Read<Vec2>(text, node); });
  with("size", [&](auto text) { node.sizeDelta = Read<Vec2>(text, node); });
  with("at", [&](auto text) { Anchor(node, text); });
  with("stretch", [&](auto text) { Stretch(node, text); });
  with("fill", [&](auto text) { Fill(node, text); });
  // `SetLocalPosition` subtracts the anchor point, which depends on the pivot, the anchors and the
  // parent's size, so this must follow the steps above. It replaces any offset that `at` or `fill`
  // has set.
  with("pos", [&](auto text) { node.SetLocalPosition(ReadTriple(text, node, Vec3(1), 0)); });
  with("rot", [&](auto text) { node.localRotation = Euler(ReadTriple(text, node, {0, 0, 1}, 0)); });
  with("scale", [&](auto text) { node.localScale = ReadTriple(text, node, Vec3(1), 1); });
  with("active", [&](auto text) { node.SetActive(Read<bool>(text, node)); });
}

}  // namespace

Ref<Node> TemplateBuilder::Build(std::string_view source, const std::function<void(Ref<Node>)>& onCreated) {
  // The elements kept in `components` point into this document, so the list must be used up before
  // `Build` returns.
  pugi::xml_document document;
  if (!document.load_buffer(source.data(), source.size())) Fail("a template is damaged");
  Node* root = CreateNode(document.first_child(), *Scene::Get().templates);
  if (onCreated) onCreated(root);
  // Properties come last, as they may refer to any node or component of the tree.
  for (const auto& [element, component] : std::exchange(components, {})) SetProperties(element, *component);
  return root;
}

Node* TemplateBuilder::CreateNode(pugi::xml_node element, Node& parent) {
  Node* node = Node::CreateInactive(element.attribute("name").value(), parent);
  At(element, [&] { Place(element, *node); });
  // One attribute may give several names. The text "." is a path to the node itself, which `Bind`
  // later parses from that node.
  for (const std::string& name : Words(element.attribute("ref").value())) links.Add({name, {node, "."}});

  for (const pugi::xml_node child : element.children()) {
    const std::string kind = child.name();
    if (kind == "node") {
      CreateNode(child, *node);
    } else if (kind == "value") {
      links.Add({child.attribute("name").value(), {node, child.child_value()}});
    } else {
      At(child, [&] {
        const ComponentFactory factory = Scene::Get().componentTypes.factories.GetOr(kind);
        if (!factory) Fail("there is no component named {}", kind);
        components.Add({child, node->Add(factory)});
      });
    }
  }
  return node;
}

void TemplateBuilder::SetProperties(pugi::xml_node element, Component& component) {
  Properties properties;
  component.Describe(properties);
  for (const pugi::xml_attribute attribute : element.attributes()) {
    const std::string_view name = attribute.name();
    if (name == "from") continue;
    // Each attribute has its own `At`, so a bad value leaves the other properties to be set.
    At(element, [&] {
      if (name == "enabled") return component.SetEnabled(Read<bool>(attribute.value(), *component.node));
      const auto property = std::ranges::find(properties.all, name, &Properties::Property::name);
      if (property == properties.all.end()) Fail("{} has no property {}", element.name(), name);
      property->parse(*property, attribute.value(), *component.node);
    });
  }
}

void TemplateBuilder::At(pugi::xml_node element, const Action& work) {
  try {
    work();
  } catch (const Error& error) {
    while (element && !element.attribute("from")) element = element.parent();
    // If no ancestor has the attribute either, `element` is null by now, and pugixml yields an
    // empty place.
    const std::string_view place = element.attribute("from").value();
    onMistake ? onMistake(place, error.what()) : Log::Error("{}: {}", place, error.what());
  }
}

}  // namespace quennet
