/*
 * Builds the triangles of a picture over its node's rectangle and hands them to the painter in one
 * call. `Draw` settles the colour, the rectangle and the filled share, then one branch picks how
 * the vertices are made. The helpers keep no state: they append to the list they are given.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/shapes.h"
#include "engine/render/sprite.h"
#include "engine/scene/properties.h"

namespace quennet {
namespace {

// The smaller of the two scales wins, so the whole shape fits: 50 by 50 in 200 by 100 becomes 100
// by 100, centred. Both sides of `shape` are divisors and must not be zero.
Rect Fitted(Rect rect, Vec2 shape) {
  const Vec2 size = shape * std::min(rect.size.x / shape.x, rect.size.y / shape.y);
  return {rect.Center() - size / 2.f, size};
}

void AddTiles(std::vector<Vertex>& vertices, Rect rect, Vec2 tile, Color color) {
  constexpr float kMaxTilesPerSide = 100;
  // The floor of a hundredth of the rectangle bounds the number of quads and keeps both loops
  // advancing when a tile has no size.
  tile = glm::max(tile, rect.size / kMaxTilesPerSide);
  for (float y = 0; y < rect.size.y; y += tile.y) {
    for (float x = 0; x < rect.size.x; x += tile.x) {
      const Vec2 size = glm::min(tile, rect.size - Vec2(x, y));
      AddQuad(vertices, {rect.min + Vec2(x, y), size}, {{0, 0}, size / tile}, color);
    }
  }
}

void AddStrip(std::vector<Vertex>& vertices, Rect rect, Vec2 shape, Color color) {
  constexpr float kMaxCopies = 100;
  if (shape.x <= 0 || shape.y <= 0 || rect.size.y <= 0) return;
  const float width = std::max(shape.x / shape.y * rect.size.y, rect.size.x / kMaxCopies);
  const float middle = rect.Center().x - width / 2;
  const float right = rect.Max().x;
  // Steps back from the middle copy by whole widths until the left edge is covered. Copies 200
  // wide over 0 to 500 start at -50, 150 and 350, and the first shows only its right three
  // quarters.
  for (float x = middle - std::ceil((middle - rect.min.x) / width) * width; x < right; x += width) {
    const float from = std::max(x, rect.min.x);
    const float to = std::min(x + width, right);
    if (to <= from) continue;
    AddQuad(vertices, {{from, rect.min.y}, {to - from, rect.size.y}},
            {{(from - x) / width, 0}, {(to - from) / width, 1}}, color);
  }
}

/// A fan of eighths, so that each triangle ends on one side of the rectangle.
void AddSweep(std::vector<Vertex>& vertices, Rect rect, float amount, Color color) {
  // Scales the direction until its longer component is a half, which lands on the border of the
  // unit square: an eighth of a turn gives the corner (1, 1).
  const auto onEdge = [](float turns) {
    const float angle = turns * 2 * std::numbers::pi_v<float>;
    const Vec2 direction(std::sin(angle), std::cos(angle));
    return 0.5f + direction / (2 * std::max(std::abs(direction.x), std::abs(direction.y)));
  };
  for (float turns = 0; turns < amount; turns += 0.125f) {
    for (const Vec2& uv : {Vec2(0.5f), onEdge(turns), onEdge(std::min(turns + 0.125f, amount))}) {
      vertices.push_back({{rect.At(uv), 0}, color, uv});
    }
  }
}

}  // namespace

void Image::Describe(Properties& properties) {
  Graphic::Describe(properties);
  properties.Add("sprite", sprite);
  properties.Add("type", type, "simple filled tiled strip");
  properties.Add("fillMethod", fillMethod, "horizontal vertical radial");
  properties.Add("fillAmount", fillAmount);
  properties.Add("preserveAspect", preserveAspect);
  properties.Add("sliceScale", sliceScale);
}

void Image::Draw(Painter& painter) {
  const Color shown = color * tint;
  if (shown.a <= 0) return;
  const Rect rect = sprite && preserveAspect ? Fitted(node->LocalRect(), sprite->bounds.size) : node->LocalRect();
  const float amount = type == Type::Filled ? Clamp01(fillAmount) : 1;
  const Vec2 part = fillMethod == FillMethod::Vertical ? Vec2(1, amount) : Vec2(amount, 1);

  std::vector<Vertex> vertices;
  if (type == Type::Tiled && sprite) {
    AddTiles(vertices, rect, sprite->bounds.size * sliceScale, shown);
  } else if (type == Type::Strip && sprite) {
    AddStrip(vertices, rect, sprite->bounds.size, shown);
  } else if (type == Type::Filled && fillMethod == FillMethod::Radial) {
    // Tested before the slices, so a radial fill stretches a nine-slice sprite as one picture.
    AddSweep(vertices, rect, amount, shown);
  } else if (sprite && sprite->IsSliced()) {
    AddStretched(vertices, sprite, {rect.min, rect.size * part}, shown, sliceScale);
  } else {
    // Cutting the texture by the same share uncovers the picture instead of squeezing it: a
    // quarter filled shows its left quarter.
    AddQuad(vertices, {rect.min, rect.size * part}, {{0, 0}, part}, shown);
  }
  painter.DrawTriangles(sprite, vertices);
}

}  // namespace quennet
