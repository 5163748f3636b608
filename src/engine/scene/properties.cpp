/*
 * Turns the text of scene files into values of component fields, with one `ParseProperty` overload
 * for each basic type. Plain values are parsed on the spot, while sprites, rigs, templates and
 * palette colours are looked up through `Resources`. The helpers in `property_detail` do the
 * untyped part of the header's templates for references, lists and named enums, so that those only
 * add the casts.
 */
#include "engine/scene/properties.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/scene/node.h"
#include "engine/services/resources.h"

namespace quennet {
namespace {

// For a `Vec3`, "2" gives (2, 2, 2) and "1 2 3" fills each component, but "1 2" fails.
template <class Vector>
Vector ParseVector(std::string_view text) {
  const List<std::string> words = Words(text);
  if (words.Count() != 1 && words.Count() != Vector::length()) Fail("'{}' is not {} numbers", text, Vector::length());
  Vector vector;
  for (int i = 0; i < Vector::length(); ++i) vector[i] = ParseFloat(words[words.Count() == 1 ? 0 : i]);
  return vector;
}

}  // namespace

void ParseProperty(bool& field, std::string_view text, Node&) {
  field = property_detail::NameIndex(text, "false true") == 1;
}
void ParseProperty(int& field, std::string_view text, Node&) { field = ParseInt(text); }
void ParseProperty(float& field, std::string_view text, Node&) { field = ParseFloat(text); }
void ParseProperty(std::string& field, std::string_view text, Node&) { field = text; }
void ParseProperty(Vec2& field, std::string_view text, Node&) { field = ParseVector<Vec2>(text); }
void ParseProperty(Vec3& field, std::string_view text, Node&) { field = ParseVector<Vec3>(text); }
void ParseProperty(Vec4& field, std::string_view text, Node&) { field = ParseVector<Vec4>(text); }

void ParseProperty(Color& field, std::string_view text, Node&) { field = ParseColor(text); }

// "0:0 0.5:1 1:0" makes three keys. Times may repeat but not go back, and the old keys are gone
// even when parsing fails.
void ParseProperty(Curve& field, std::string_view text, Node&) {
  field.keys.clear();
  for (const std::string& key : Words(text)) {
    const List<std::string> parts = Split(key, ':');
    if (parts.Count() != 2) Fail("'{}' is not time:value", key);
    field.keys.push_back({ParseFloat(parts[0]), ParseFloat(parts[1])});
  }
  if (!std::ranges::is_sorted(field.keys, {}, &Curve::Key::time)) Fail("the keys of '{}' are out of order", text);
}

void ParseProperty(const Sprite*& field, std::string_view text, Node&) {
  field = text.empty() ? nullptr : Resources::Get().LoadSprite(text);
}

void ParseProperty(SkeletonData*& field, std::string_view text, Node&) {
  field = text.empty() ? nullptr : Resources::Get().LoadRig(text);
}

// Hexadecimal is tried first, so a palette name that also reads as a colour is never looked up. A
// palette entry must itself be hexadecimal. "Name/0.5" replaces the alpha with 0.5; without that
// part the colour keeps its own.
Color ParseColor(std::string_view text) {
  const List<std::string> parts = Split(Trim(text), '/');
  std::optional<Color> color = Color::FromHex(parts[0]);
  if (!color) color = Color::FromHex(Resources::Get().FindText("Palette/" + parts[0]).value_or(""));
  if (!color || parts.Count() > 2) Fail("'{}' is not a colour", text);
  return parts.Count() == 2 ? color->WithAlpha(ParseFloat(parts[1])) : *color;
}

namespace property_detail {

Node* NodeAt(std::string_view text, Node& owner) {
  constexpr std::string_view kTemplate = "template:";
  if (text.empty()) return nullptr;
  if (text.starts_with(kTemplate)) return Resources::Get().LoadTemplate(text.substr(kTemplate.size())).Get();
  return owner.Find(text).Get();
}

// Null passes through as an unset reference. The node itself comes before its components, and
// among those the first match wins.
Object* ObjectOn(Node* node, bool (*isWanted)(Object*)) {
  if (!node || isWanted(node)) return node;
  for (const auto& component : node->RawComponents()) {
    if (isWanted(component.get())) return component.get();
  }
  Fail("{} lacks the component that is asked for", node->FullPath());
}

// A closing semicolon adds no item: "a; b;" gives "a" and "b".
List<std::string> ListItems(std::string_view text) {
  List<std::string> items;
  for (const std::string& item : Split(text, ';')) items.Add(Trim(item));
  if (items.Last().empty()) items.RemoveLast();
  return items;
}

// The position becomes the value: in "false true", "true" gives 1. Reordering `names` therefore
// changes what existing text means.
int NameIndex(std::string_view text, std::string_view names) {
  const int index = WordIndex(names, Trim(text));
  if (index < 0) Fail("'{}' is none of: {}", text, names);
  return index;
}

}  // namespace property_detail
}  // namespace quennet
