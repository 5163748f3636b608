/*
 * Describes to the scene which fields of the graphic components can be set, and gives a plain
 * graphic its default drawing and hit test. ParseProperty turns text into the dictionary that a
 * Material looks its values up in. Draw and IsHit both work from the node's local rectangle, so
 * the area that is filled is also the area that is tapped.
 */
#include "engine/render/graphic.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/shapes.h"
#include "engine/scene/properties.h"

namespace quennet {

/// "name=1; other=0 0 1 1; tint=#ff0000".
static void ParseProperty(Dictionary<std::string, Vec4>& values, std::string_view text, Node&) {
  for (const std::string& item : property_detail::ListItems(text)) {
    const List<std::string> sides = Split(item, '=');
    if (sides.Count() != 2) Fail("'{}' is not name=value", item);
    // Set to zero before the words are read, so components that the text leaves out stay 0:
    // "_Scale=2" gives {2, 0, 0, 0}.
    Vec4& value = values.Set(Trim(sides[0]), Vec4(0));
    const List<std::string> words = Words(sides[1]);
    // A first word that is not a number makes the whole right side a colour.
    if (!TryParseFloat(words[0])) {
      const Color color = ParseColor(sides[1]);
      value = {color.r, color.g, color.b, color.a};
      continue;
    }
    // Words after the fourth are ignored.
    for (int i = 0; i < std::min(words.Count(), 4); ++i) value[i] = ParseFloat(words[i]);
  }
}

void Graphic::Describe(Properties& properties) {
  properties.Add("color", color);
  properties.Add("raycastTarget", raycastTarget);
  properties.Add("sortingOrder", sortingOrder);
  properties.Add("showsSilhouettes", showsSilhouettes);
  properties.Add("shader", material.shader, "normal additive sceneWipe dialogueWipe tintBlend silhouette");
  properties.Add("values", material.values);
}

void Graphic::Draw(Painter& painter) {
  std::vector<Vertex> vertices;
  AddQuad(vertices, node->LocalRect(), kWholeSprite, color * tint);
  painter.DrawTriangles(nullptr, vertices);
}

bool Graphic::IsHit(Vec2 local) const { return node->LocalRect().Contains(local); }

void Shadow::Describe(Properties& properties) {
  properties.Add("effectColor", effectColor);
  properties.Add("effectDistance", effectDistance);
}

void Silhouette::Describe(Properties& properties) {
  properties.Add("color", color);
  properties.Add("outline", outline);
}

}  // namespace quennet
