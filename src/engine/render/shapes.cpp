/*
 * Appends the triangles of a rectangle to the caller's list, two for each quad, and splits a
 * sliced sprite into three by three quads so that its corners need not stretch with its middle.
 */
#include "engine/render/shapes.h"

#include "engine/render/sprite.h"

namespace quennet {

void AddQuad(std::vector<Vertex>& vertices, Rect rect, Rect uv, Color color) {
  // A sliced sprite with no inset on some side yields cells without width or height, which add
  // nothing.
  if (rect.size.x == 0 || rect.size.y == 0) return;
  for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 0), Vec2(1, 1), Vec2(0, 1)}) {
    vertices.push_back({{rect.At(corner), 0}, color, uv.At(corner)});
  }
}

void AddStretched(std::vector<Vertex>& vertices, const Sprite* sprite, Rect rect, Color color, float cornerScale) {
  if (!sprite || !sprite->IsSliced()) return AddQuad(vertices, rect, kWholeSprite, color);
  if (rect.size.x <= 0 || rect.size.y <= 0) return;

  // The border runs left, top, right, bottom; these are its lower left and upper right pairs, as y
  // points up here.
  const Vec2 low(sprite->border.x, sprite->border.w), high(sprite->border.z, sprite->border.y);
  // How many times the opposite insets fit into the rectangle; the lower limit avoids dividing by
  // zero.
  const Vec2 room = rect.size / glm::max(low + high, 0.001f);
  // A bar that runs empty squeezes sideways only; a low box keeps its corners round.
  Vec2 scale(std::min(cornerScale, room.y));
  // With insets of 1 all round and a cornerScale of 1, a box 1 wide and 4 high has room (0.5, 2)
  // and gets scale (0.5, 1). One 4 wide and 1 high gets (0.5, 0.5).
  scale.x = std::min(scale.x, room.x);

  const Vec2 edges[] = {rect.min, rect.min + low * scale, rect.Max() - high * scale, rect.Max()};
  const Vec2 uvs[] = {{0, 0}, low / sprite->bounds.size, 1.f - high / sprite->bounds.size, {1, 1}};
  const auto cell = [](const Vec2* lines, int x, int y) {
    const Vec2 min(lines[x].x, lines[y].y);
    return Rect{min, Vec2(lines[x + 1].x, lines[y + 1].y) - min};
  };
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) AddQuad(vertices, cell(edges, x, y), cell(uvs, x, y), color);
  }
}

}  // namespace quennet
