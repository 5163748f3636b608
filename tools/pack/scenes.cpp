// Scenes and templates, with their styles, includes and short forms written out.
#include <set>

#include "base/dictionary.h"
#include "base/error.h"
#include "base/text.h"
#include "engine/audio/sound_event.h"
#include "pack/steps.h"
#include "pack/xml_source.h"

namespace quennet {
namespace {

using Attributes = Dictionary<std::string, std::string>;

// Ends the recursion when styles or templates include each other in a circle.
constexpr int kMaxNesting = 40;

// A form that ends in a dot switches the component itself: `button="true"` becomes "Button." with
// the value "true", and "false" keeps the component from being written.
const Attributes kShortForms = {{"image", "Image.sprite"},
                                {"text", "Text.text"},
                                {"rig", "Skeleton.rig"},
                                {"skin", "Skeleton.skin"},
                                {"animation", "Skeleton.animation"},
                                {"sprite", "SpriteRenderer.sprite"},
                                {"button", "Button."},
                                {"group", "CanvasGroup."},
                                {"mask", "Mask."}};
/// These belong to whichever graphic the node turns out to have.
const Attributes kGraphicForms = {{"color", "color"}, {"order", "sortingOrder"}, {"raycast", "raycastTarget"}};
// The order decides which graphic takes `color` when a node has several: with an Image and a Text,
// it is the Image.
const List<std::string> kGraphics = Words("Image Text SpriteRenderer Skeleton ParticleSystem TrailRenderer");
const List<std::string> kNodeAttributes = Words("name ref active at size pivot fill stretch pos rot scale");

struct Element {
  Place Where() const { return source->PlaceOf(node); }

  pugi::xml_node node;
  const XmlSource* source = nullptr;
};

/// A node being put together. Its components are attributes too: "Type." for being there, "Type.property" for the rest.
struct Draft {
  void Override(const Attributes& layer) {
    // Ways to place a node exclude each other, so a layer that picks one drops what an earlier
    // layer chose. This runs before the layer's own values are set, so a `fill` in the same layer
    // stays.
    if (layer.Contains("at") || layer.Contains("size") || layer.Contains("stretch")) attributes.Remove("fill");
    if (layer.Contains("at") || layer.Contains("fill")) attributes.Remove("pos");
    for (const auto& [key, value] : layer) {
      const std::string name = kShortForms.GetOr(key, key);
      attributes.Remove(name);  // So that the later of `color` and `Image.color` wins.
      attributes.Set(name, value);
    }
  }

  // Walks down by the `name` of the children, so "Panel/Title" is the child Title of the child
  // Panel. Where names repeat, the first is taken. The reference points into a vector, and adding
  // a sibling may leave it dangling.
  Draft& At(const std::string& path) {
    Draft* draft = this;
    for (const std::string& name : Split(path, '/')) {
      const auto child = std::ranges::find(draft->children, name, [](Draft& d) { return d.attributes.GetOr("name"); });
      if (child == draft->children.end()) Fail("there is no node {} to set", path);
      draft = &*child;
    }
    return *draft;
  }

  Place place;
  Attributes attributes;
  Attributes values;
  std::vector<Draft> children;
};

// Turns an element into a tree of drafts with nothing left to look up. `styles` and `templates`
// must be complete before `Expand`, since each may name others. An element's layers are laid over
// its included template if it is a `use`, and then its children are applied in order.
class SceneExpander {
 public:
  explicit SceneExpander(Packer& packer) : packer(packer) {}

  /// A template on its own, where parameters without a default are empty.
  Draft Expand(const Element& element) {
    Attributes parameters;
    for (const auto& [name, value] : Declared(element)) parameters.Set(name, value.value_or(""));
    return ExpandNode(element, parameters, 0);
  }

  Dictionary<std::string, Element> styles;
  Dictionary<std::string, Element> templates;

 private:
  // For "title size=20", `title` has no value and must be given, while `size` falls back to "20".
  // "size=" declares an empty default, which is not the same as none.
  static Dictionary<std::string, std::optional<std::string>> Declared(const Element& element) {
    Dictionary<std::string, std::optional<std::string>> declared;
    for (const std::string& word : Words(element.node.attribute("params").value())) {
      const size_t equals = word.find('=');
      declared.Set(word.substr(0, equals), equals == word.npos ? std::nullopt : std::optional(word.substr(equals + 1)));
    }
    return declared;
  }

  static std::string Fill(std::string_view text, const Attributes& parameters) {
    return Substitute(text, [&](const std::string& name) {
      return parameters.Contains(name) ? std::optional(parameters[name]) : std::nullopt;
    });
  }

  /// The element's attributes: those of each style, then its own.
  List<Attributes> Layers(pugi::xml_node element, const Attributes& parameters, int depth = 0) const {
    List<Attributes> layers;
    for (const std::string& name : Words(Fill(element.attribute("style").value(), parameters))) {
      if (!styles.Contains(name)) Fail("there is no style {}", name);
      if (depth > kMaxNesting) Fail("the style {} includes itself", name);
      // A style's own styles come before it, so the style wins over them. It is filled without
      // parameters, so it cannot use those of the element that names it.
      layers.AddRange(Layers(styles[name].node, {}, depth + 1));
      // The name of a style is only what it is found by, and must not become the node's. `Last` is
      // there even for an empty style, as each call adds the element's own layer at the end.
      layers.Last().Remove("name");
    }
    Attributes own;
    for (const pugi::xml_attribute attribute : element.attributes())
      own.Set(attribute.name(), Fill(attribute.value(), parameters));
    // These steer the packer. Left in, they would be refused as unknown attributes when the node
    // is written.
    for (const char* directive : {"style", "params", "template", "bundle", "path"}) own.Remove(directive);
    layers.Add(std::move(own));
    return layers;
  }

  Draft ExpandNode(const Element& element, const Attributes& parameters, int depth) {
    List<Attributes> layers = Layers(element.node, parameters);
    Draft draft;
    if (std::string_view(element.node.name()) == "use") {
      // Must come before `Change`, since it takes the parameters out of `layers`; what remains is
      // set on the node.
      draft = Include(Fill(element.node.attribute("template").value(), parameters), layers, depth);
    }
    // Set after the include, so that a mistake in the node points to the `use` and not to the
    // template.
    draft.place = element.Where();
    Change(draft, element, layers, parameters, depth);
    return draft;
  }

  /// Takes the template's parameters out of `layers`.
  Draft Include(const std::string& path, List<Attributes>& layers, int depth) {
    if (!templates.Contains(path)) Fail("there is no template {}", path);
    if (depth > kMaxNesting) Fail("the template {} includes itself", path);
    Attributes parameters;
    for (auto [name, value] : Declared(templates[path])) {
      for (Attributes& layer : layers) {
        // The loop runs through every layer, so the last to give the parameter wins and the
        // element itself beats its styles. With the parameters "title size=20" and a `use` that
        // gives title="Shop" and at="0 0", the template gets "Shop" and "20", and `at` stays for
        // the node.
        if (layer.Contains(name)) value = layer[name];
        layer.Remove(name);
      }
      if (!value) Fail("{} needs its parameter {}", path, name);
      parameters.Set(name, *value);
    }
    // The template sees only its own parameters, not those of the element that includes it.
    return ExpandNode(templates[path], parameters, depth + 1);
  }

  void Change(Draft& draft, const Element& element, const List<Attributes>& layers, const Attributes& parameters,
              int depth) {
    for (const Attributes& layer : layers) draft.Override(layer);
    for (const pugi::xml_node node : element.node.children()) {
      const Element child{node, element.source};
      // Each child is guarded by itself, so a bad one is reported and its siblings are still
      // expanded.
      packer.At(child.Where(), [&] { AddChild(draft, child, parameters, depth); });
    }
  }

  void AddChild(Draft& draft, const Element& child, const Attributes& parameters, int depth) {
    const std::string kind = child.node.name();
    if (kind == "node" || kind == "use") {
      // `depth` is passed on unchanged, as it counts included templates and not how deep the nodes
      // lie.
      draft.children.push_back(ExpandNode(child, parameters, depth));
    } else if (kind == "set") {
      // Finds only nodes that are already in the draft, so a `set` must follow the node that it
      // changes. Nodes from an included template are there from the start.
      Draft& target = draft.At(Fill(child.node.attribute("path").value(), parameters));
      Change(target, child, Layers(child.node, parameters), parameters, depth);
    } else if (kind == "value") {
      draft.values.Set(child.node.attribute("name").value(), Fill(child.node.child_value(), parameters));
    } else if (kind.empty()) {
      // pugixml gives text nodes an empty name.
      Fail("stray text");
    } else {
      // A child `<Image sprite="a">` becomes "Image." = "true" and "Image.sprite" = "a", the same
      // form that attributes take, so a later layer can override either kind.
      Attributes properties{{kind + ".", "true"}};
      for (const pugi::xml_attribute property : child.node.attributes()) {
        properties.Set(kind + "." + property.name(), Fill(property.value(), parameters));
      }
      draft.Override(properties);
    }
  }

  Packer& packer;
};

// Writes one expanded template as XML. Its document and `links` belong to that template alone, so
// each needs a new writer.
class TemplateWriter {
 public:
  explicit TemplateWriter(Packer& packer) : packer(packer) {}

  std::string Write(const Draft& root) {
    WriteNode(root, document);
    return XmlText(document.first_child());
  }

  /// The names given by `ref` and <value>, with their places.
  List<std::pair<std::string, Place>> links;

 private:
  void WriteNode(const Draft& draft, pugi::xml_node parent) {
    pugi::xml_node node = parent.append_child("node");
    SetAttribute(node, "from", draft.place.Text());
    packer.At(draft.place, [&] { WriteAttributes(draft, node); });
    for (const std::string& name : Words(draft.attributes.GetOr("ref"))) links.Add({name, draft.place});
    for (const auto& [name, text] : draft.values) {
      pugi::xml_node value = node.append_child("value");
      SetAttribute(value, "name", name);
      value.text() = text.c_str();
      links.Add({name, draft.place});
      RequireSounds(text, draft.place);
    }
    for (const Draft& child : draft.children) WriteNode(child, node);
  }

  void WriteAttributes(const Draft& draft, pugi::xml_node node) {
    // All components are made before any property is set, as `color` and its like need to see
    // which graphics the node has. A property is enough to create its component: "Image.color"
    // makes an Image without "Image.", unless that is "false".
    for (const auto& [key, value] : draft.attributes) {
      const std::string type = key.substr(0, key.find('.'));
      if (type == key || draft.attributes.GetOr(type + ".") == "false" || node.child(type.c_str())) continue;
      node.append_child(type.c_str());
    }
    for (const auto& [key, value] : draft.attributes) {
      if (const size_t dot = key.find('.'); dot != key.npos) {
        // A key that ends in its dot only says that the component is there, and has no property to
        // set.
        if (dot + 1 < key.size()) SetAttribute(node.child(key.substr(0, dot).c_str()), key.c_str() + dot + 1, value);
      } else if (kGraphicForms.Contains(key)) {
        SetAttribute(GraphicOf(node, key), kGraphicForms[key].c_str(), value);
      } else if (kNodeAttributes.Contains(key)) {
        SetAttribute(node, key.c_str(), value);
      } else {
        Fail("a node has no attribute {}", key);
      }
    }
    Localize(node, draft.place);
  }

  /// A value may name sound events, alone or in a list split by `;`.
  void RequireSounds(const std::string& text, const Place& place) {
    for (const std::string& item : Split(text, ';')) {
      const List<std::string> words = Words(item);
      // An item of several words is taken as plain text, even if it starts with the prefix.
      if (words.Count() == 1 && words[0].starts_with(kEventPrefix))
        packer.Require(ResourceKind::Sound, words[0], place);
    }
  }

  static pugi::xml_node GraphicOf(pugi::xml_node node, const std::string& asker) {
    for (const std::string& type : kGraphics) {
      if (const pugi::xml_node graphic = node.child(type.c_str())) return graphic;
    }
    if (!node.first_child()) Fail("there is no graphic here to take {}", asker);
    // With none of the known graphics, the first component takes the value.
    return node.first_child();
  }

  void Localize(pugi::xml_node node, const Place& place) {
    const std::string text = node.child("Text").attribute("text").value();
    // The text "@menu_play" is a key: it is removed from Text and "menu_play" goes to LocalTmp,
    // which is added if the node has none. A node without a Text gives an empty string here and is
    // left alone.
    if (!text.starts_with('@')) return;
    packer.RequireText(text.substr(1), place);
    node.child("Text").remove_attribute("text");
    SetAttribute(node.child("LocalTmp") ? node.child("LocalTmp") : node.append_child("LocalTmp"), "key",
                 text.substr(1));
  }

  Packer& packer;
  pugi::xml_document document;
};

void CheckLinksAreUnique(Packer& packer, const List<std::pair<std::string, Place>>& links) {
  std::set<std::string> seen;
  for (const auto& [name, place] : links) {
    if (!seen.insert(name).second) packer.Mistake(place, "the scene already has a ref or value named " + name);
  }
}

}  // namespace

void PackScenes(Packer& packer) {
  const std::list<XmlSource> sources = ReadXmlSources(packer, "scenes", ".xml");
  SceneExpander expander(packer);
  for (const XmlSource& source : sources) {
    for (const pugi::xml_node node : source.Root().children()) {
      const std::string kind = node.name();
      // Styles share one set of names across all folders, while a template's name starts with its
      // folder.
      const std::string name = (kind == "style" ? "" : source.folder) + node.attribute("name").value();
      auto& named = kind == "style" ? expander.styles : expander.templates;
      if (kind != "style" && kind != "node" && kind != "use") {
        packer.Mistake(source.PlaceOf(node), "expected <style>, <node> or <use>");
      } else if (named.Contains(name)) {
        // The first definition is kept, so later uses of the name refer to that one.
        packer.Mistake(source.PlaceOf(node), fmt::format("{} is defined at {} too", name, named[name].Where().Text()));
      } else {
        named.Set(name, {node, &source});
      }
    }
  }

  // Starts once all the sources are read, so a template may use styles and templates from any
  // file, whatever the order.
  for (const auto& [path, element] : expander.templates) {
    packer.At(element.Where(), [&] {
      TemplateWriter writer(packer);
      packer.Add(ResourceKind::Template, path, writer.Write(expander.Expand(element)), element.Where());
      // The links are known only after `Write`, which collects them from the whole tree, included
      // templates too.
      CheckLinksAreUnique(packer, writer.links);
      if (element.node.attribute("bundle").as_bool()) packer.bundled.Add({ResourceKind::Template, path});
    });
  }
}

}  // namespace quennet
