// The palette, and sheets of symbols turned into one whole SVG document for each sprite.
#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/sprite.h"
#include "pack/steps.h"
#include "pack/xml_source.h"

namespace quennet {
namespace {

using Names = std::map<std::string, std::string>;

// Stops symbols that use each other in a circle. A sprite's own children are at depth 0, so 17
// uses inside one another pass and the 18th fails.
constexpr int kMaxNesting = 16;
constexpr const char* kDesktopIcon = "Cast/portrait_1";

// A line holds a name and its colours. With "rose" and three colours, the first becomes
// rose.light, the second both rose.base and plain rose, and the third rose.shade. With one colour
// there is just the plain name.
Names ReadPalette(Packer& packer) {
  Names palette;
  Place place{packer.sources / "art/palette.txt", 0};
  for (const std::string& line : Split(ReadFile(place.file), '\n')) {
    ++place.line;
    List<std::string> tones = Words(line);
    if (tones.Empty() || tones[0].starts_with('#')) continue;
    const std::string name = tones.RemoveAt(0);
    if ((tones.Count() != 1 && tones.Count() != 3) || !tones.All(&Color::FromHex)) {
      packer.Mistake(place, "a name needs one colour or three");
    } else if (tones.Count() == 1) {
      palette[name] = tones[0];
    } else {
      palette.insert(
          {{name, tones[1]}, {name + ".light", tones[0]}, {name + ".base", tones[1]}, {name + ".shade", tones[2]}});
    }
  }
  for (const auto& [name, color] : palette) packer.Add(ResourceKind::Text, "Palette/" + name, color, place);
  return palette;
}

/// Four numbers, checked.
std::string Quadruple(pugi::xml_attribute attribute, const char* absent) {
  // Commas count as spaces, so "0,0 10,10" comes out as "0 0 10 10". An `absent` of "" gives no
  // words and fails, which makes that attribute compulsory.
  const List<std::string> words = Words(Replace(attribute.as_string(absent), ",", " "));
  if (words.Count() != 4 || !words.All(&TryParseFloat)) Fail("viewBox and data-slice take four numbers");
  return Join(words, " ");
}

// The sheet travels with the node because references such as "#id" and the places of mistakes are
// relative to it.
struct Element {
  pugi::xml_node node;
  const XmlSource* sheet;
};

// The nodes and sheet pointers own nothing and refer to the sheets that PackArt holds, so those
// must outlive the library.
struct Library {
  Names palette;
  std::map<std::string, Element> symbols;
  /// What the sheets' <defs> hold, by sheet and id.
  std::map<std::pair<const XmlSource*, std::string>, pugi::xml_node> definitions;
};

/// Writes one symbol out with everything that it uses.
class SpriteWriter {
 public:
  // A writer serves for a single sprite, since its document and the definitions gathered in it
  // build up during Write.
  SpriteWriter(Packer& packer, const Library& library) : packer(packer), library(library) {}

  // The result is a line of eight numbers, the viewBox and then the slice, followed by the SVG
  // text. A symbol must have a viewBox, while a missing slice counts as four zeros.
  std::string Write(const Element& symbol) {
    const std::string viewBox = Quadruple(symbol.node.attribute("viewBox"), "");
    if (ParseFloat(Words(viewBox)[2]) <= 0 || ParseFloat(Words(viewBox)[3]) <= 0) Fail("the viewBox is empty");
    pugi::xml_node svg = document.append_child("svg");
    SetAttribute(svg, "xmlns", "http://www.w3.org/2000/svg");
    SetAttribute(svg, "viewBox", viewBox);
    // The doubled braces are how fmt writes a single one. The palette must have a colour named
    // "ink", or `at` throws.
    svg.append_child("style").text() = fmt::format(
                                           ".ink,.thin,.hair{{stroke:{};stroke-linejoin:round;stroke-linecap:round}}"
                                           ".ink{{stroke-width:8}}.thin{{stroke-width:5}}.hair{{stroke-width:3}}",
                                           library.palette.at("ink"))
                                           .c_str();
    // Must exist before the children are copied, because copying an attribute may already add a
    // definition to it.
    defs = svg.append_child("defs");
    CopyChildren(symbol, svg, {}, 0);
    return fmt::format("{} {}\n{}", viewBox, Quadruple(symbol.node.attribute("data-slice"), "0 0 0 0"), XmlText(svg));
  }

 private:
  void CopyChildren(const Element& from, pugi::xml_node to, const Names& variables, int depth) {
    for (const pugi::xml_node child : from.node.children()) {
      // Drops comments and loose text from the output.
      if (child.type() != pugi::node_element) continue;
      packer.At(from.sheet->PlaceOf(child), [&] { Copy({child, from.sheet}, to, variables, depth); });
    }
  }

  // The order matters: attributes are written before the children, so a shape that looks up
  // through its parents for a stroke finds them complete. The opacity is moved last, when the
  // element's own attributes and children are known.
  void Copy(const Element& from, pugi::xml_node to, const Names& variables, int depth) {
    const std::string kind = from.node.name();
    if (kind == "text" || kind == "image") Fail("art has no <{}>", kind);
    // When Inline returns false, the <use> is copied like any other element, and its href then
    // brings the definition along.
    if (kind == "use" && Inline(from, to, variables, depth)) return;
    pugi::xml_node copy = to.append_child(kind.c_str());
    for (const pugi::xml_attribute attribute : from.node.attributes()) CopyAttribute(attribute, from, copy, variables);
    CopyChildren(from, copy, variables, depth);
    MoveOpacityToPaint(copy);
  }

  /// A shape that is only filled, or only stroked, looks the same with its opacity on that paint, and that spares the
  /// renderer a layer of the whole picture's size for it.
  /// A group of one shape passes its opacity on to the shape.
  static void MoveOpacityToPaint(pugi::xml_node shape) {
    // Inside a group the children may overlap, so the rule for single shapes does not hold there.
    if (std::string_view(shape.name()) == "g") return MoveOpacityIntoGroup(shape);
    const pugi::xml_attribute opacity = shape.attribute("opacity");
    if (!opacity || shape.first_child() || !Words("path circle ellipse rect polygon").Contains(shape.name())) return;
    // With one of these the opacity covers more than a single paint, or may be set elsewhere, so
    // it stays where it is.
    for (const char* own : {"style", "filter", "mask", "marker", "marker-start", "marker-mid", "marker-end"}) {
      if (shape.attribute(own)) return;
    }
    const bool strokeOnly = std::string_view(shape.attribute("fill").value()) == "none";
    // Otherwise a stroke may come from the shape or from any group around it, by attribute or by class.
    for (pugi::xml_node node = shape; !strokeOnly && node.type() == pugi::node_element; node = node.parent()) {
      // The mere presence of one is enough to leave the opacity alone, even a stroke of "none" or
      // a class without a stroke. The walk starts at the shape itself and ends above the <svg>.
      for (const char* inherited : {"stroke", "class", "style"}) {
        if (node.attribute(inherited)) return;
      }
    }
    const char* paint = strokeOnly ? "stroke-opacity" : "fill-opacity";
    const std::optional<float> alpha = TryParseFloat(opacity.value());
    const std::optional<float> paintAlpha = TryParseFloat(shape.attribute(paint).as_string("1"));
    // A value that does not parse as a number leaves the shape unchanged.
    if (!alpha || !paintAlpha) return;
    // Opacities multiply: an opacity of 0.5 on a shape with a fill-opacity of 0.4 gives a
    // fill-opacity of 0.2. The old attribute must then go, or it would count twice.
    SetAttribute(shape, paint,
                 fmt::format("{:g}", std::clamp(*alpha, 0.0f, 1.0f) * std::clamp(*paintAlpha, 0.0f, 1.0f)));
    shape.remove_attribute(opacity);
  }

  static void MoveOpacityIntoGroup(pugi::xml_node group) {
    const pugi::xml_node only = group.first_child();
    // With a second child the two could overlap, and each would show through the other if the
    // opacity were applied to them one by one.
    if (!group.attribute("opacity") || !only || only.next_sibling() || only.type() != pugi::node_element) return;
    for (const char* own : {"style", "filter", "mask", "clip-path"}) {
      if (group.attribute(own)) return;
    }
    const std::optional<float> outer = TryParseFloat(group.attribute("opacity").value());
    const std::optional<float> inner = TryParseFloat(only.attribute("opacity").as_string("1"));
    if (!outer || !inner) return;
    // The child was copied first, so its own opacity may already sit on its paint. A filled circle
    // of 0.5 in a group of 0.5 has a fill-opacity of 0.5 by now. It receives an opacity of 0.5
    // here, and the call below multiplies that into 0.25.
    SetAttribute(only, "opacity", fmt::format("{:g}", std::clamp(*outer, 0.0f, 1.0f) * std::clamp(*inner, 0.0f, 1.0f)));
    group.remove_attribute("opacity");
    MoveOpacityToPaint(only);
  }

  /// False when the <use> names no symbol but an element of the sheet, which SVG resolves itself.
  bool Inline(const Element& use, pugi::xml_node to, const Names& variables, int depth) {
    const std::string href = Fill(use.node.attribute("href").value(), variables, /*colors=*/false);
    // "#eye" means a symbol of the same sheet and gets that sheet's folder in front. Any other
    // name is taken as the full path, so it can reach other sheets.
    const auto symbol = library.symbols.find(href.starts_with('#') ? use.sheet->folder + href.substr(1) : href);
    if (symbol == library.symbols.end()) {
      if (!href.starts_with('#') || !IsDefined(use, href.substr(1))) Fail("there is no symbol {}", href);
      return false;
    }
    if (depth > kMaxNesting) Fail("{} uses itself", href);

    pugi::xml_node group = to.append_child("g");
    for (const pugi::xml_attribute attribute : use.node.attributes()) {
      // The first two have done their work once the symbol is inlined, and x and y turn into a
      // translation below.
      if (!Words("href data-with x y").Contains(attribute.name())) CopyAttribute(attribute, use, group, variables);
    }
    if (use.node.attribute("x") || use.node.attribute("y")) {
      const auto offset = [&](const char* axis) { return Fill(use.node.attribute(axis).as_string("0"), variables); };
      // The offset stands after the element's own transform, as SVG orders them. With scale(2) and
      // an x of 10 this gives "scale(2) translate(10 0)", which moves the symbol by 20.
      SetAttribute(group, "transform",
                   fmt::format("{} translate({} {})", group.attribute("transform").value(), offset("x"), offset("y")));
    }
    // The symbol sees what its user sees, plus its own settings. Those are filled from `variables`
    // and not from `inner`, so one setting cannot refer to another of the same list.
    Names inner = variables;
    for (const std::string& setting : Words(use.node.attribute("data-with").value())) {
      const List<std::string> sides = Split(setting, '=');
      if (sides.Count() != 2) Fail("'{}' is not name=value", setting);
      inner[sides[0]] = Fill(sides[1], variables, /*colors=*/false);
    }
    // The symbol brings its own sheet, so references inside it resolve where it was drawn and not
    // where it is used.
    CopyChildren(symbol->second, group, inner, depth + 1);
    MoveOpacityToPaint(group);
    return true;
  }

  bool IsDefined(const Element& user, const std::string& id) const {
    return user.sheet->Root().find_node([&](pugi::xml_node node) { return node.attribute("id").value() == id; });
  }

  void CopyAttribute(pugi::xml_attribute attribute, const Element& from, pugi::xml_node to, const Names& variables) {
    const std::string value = Fill(attribute.value(), variables);
    to.append_attribute(attribute.name()) = value.c_str();
    if (const size_t hash = value.find('#'); hash != value.npos) {
      // "url(#glow)" gives "glow". Without a bracket the length overflows to a huge number, which
      // substr cuts to the rest of the text, so "#glow" gives "glow" too. A colour such as
      // "#ff0000" also gets here, and Define ignores it when no definition has that id.
      Define(from.sheet, value.substr(hash + 1, value.find(')', hash) - hash - 1));
    }
  }

  /// Brings along the sheet's definition of that id, if it has one.
  void Define(const XmlSource* sheet, const std::string& id) {
    const auto definition = library.definitions.find({sheet, id});
    if (definition == library.definitions.end()) return;
    // The id is noted before the copy is made, so a definition that refers back to itself is not
    // copied without end.
    const auto [earlier, isNew] = defined.emplace(id, definition->second);
    if (isNew) return Copy({definition->second, sheet}, defs, {}, 0);
    // All definitions of a sprite share one set of ids, so the same id from two sheets passes only
    // when both say the same.
    if (XmlText(earlier->second) != XmlText(definition->second))
      Fail("two sheets that this sprite uses define #{}", id);
  }

  /// Without `colors`, the name of a colour stays a name, so that its other tones can still be asked for.
  std::string Fill(std::string_view text, const Names& variables, bool colors = true) const {
    return Substitute(text, [&](const std::string& name) -> std::optional<std::string> {
      // Without a dot this is the length of the name, so the whole name is looked up and nothing
      // is appended.
      const size_t dot = std::min(name.find('.'), name.size());
      const auto variable = variables.find(name.substr(0, dot));
      // With the variable skin set to "rose", the name "skin.shade" becomes "rose.shade". That
      // yields its colour, or the name itself when `colors` is false.
      const std::string meant = variable == variables.end() ? name : variable->second + name.substr(dot);
      const auto color = library.palette.find(meant);
      if (color != library.palette.end()) return colors ? color->second : meant;
      // A variable may hold something other than a colour, such as a number, and is then used as
      // it stands. A tone of it makes no sense, so a dotted name has to be in the palette.
      if (variable == variables.end() || dot < name.size()) Fail("there is no colour or variable {}", meant);
      return meant;
    });
  }

  Packer& packer;
  const Library& library;
  pugi::xml_document document;
  pugi::xml_node defs;
  // For each id already in `defs`, the node in the sheet that it was copied from.
  std::map<std::string, pugi::xml_node> defined;
};

}  // namespace

void PackArt(Packer& packer) {
  Library library{ReadPalette(packer)};
  // The library keeps pointers to these sheets, which a list leaves at their addresses. All of
  // them are indexed before any sprite is written, since a symbol may use one from a later sheet.
  const std::list<XmlSource> sheets = ReadXmlSources(packer, "art", ".svg");
  for (const XmlSource& sheet : sheets) {
    for (const pugi::xml_node symbol : sheet.Root().children("symbol")) {
      const std::string path = sheet.folder + symbol.attribute("id").value();
      const bool isNew = library.symbols.emplace(path, Element{symbol, &sheet}).second;
      if (!isNew) packer.Mistake(sheet.PlaceOf(symbol), path + " is defined twice");
    }
    for (const pugi::xml_node defs : sheet.Root().children("defs")) {
      for (const pugi::xml_node child : defs.children())
        library.definitions[{&sheet, child.attribute("id").value()}] = child;
    }
  }

  for (const auto& [path, symbol] : library.symbols) {
    // A symbol whose id begins with an underscore is a part for others to use and does not become
    // a sprite.
    if (*symbol.node.attribute("id").value() == '_') continue;
    const Place place = symbol.sheet->PlaceOf(symbol.node);
    packer.At(place,
              [&] { packer.Add(ResourceKind::Sprite, path, SpriteWriter(packer, library).Write(symbol), place); });
    if (symbol.node.attribute("data-bundle").as_bool()) packer.bundled.Add({ResourceKind::Sprite, path});
  }
  // The icon is made from the packed sprite, so without that sprite there is no icon file either.
  if (const auto icon = packer.resources.find(ResourceKey(ResourceKind::Sprite, kDesktopIcon));
      icon != packer.resources.end()) {
    packer.files["quennet.svg"] = Sprite(kDesktopIcon, icon->second).svg;
  }
}

}  // namespace quennet
