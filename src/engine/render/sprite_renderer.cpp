#include "engine/render/sprite_renderer.h"

#include "engine/render/shapes.h"
#include "engine/render/sprite.h"
#include "engine/scene/properties.h"

namespace quennet {

void SpriteRenderer::Describe(Properties& properties) {
  Graphic::Describe(properties);
  properties.Add("sprite", sprite);
  properties.Add("size", size);
  properties.Add("flipX", flipX);
  properties.Add("flipY", flipY);
}

void SpriteRenderer::Draw(Painter& painter) {
  if (!sprite || color.a <= 0) return;
  const Rect own = sprite->bounds;
  std::vector<Vertex> vertices;
  AddStretched(vertices, sprite, size == Vec2(0) ? own : Rect{own.min / own.size * size, size}, color * tint);
  for (Vertex& vertex : vertices) vertex.position *= Vec3(flipX ? -1 : 1, flipY ? -1 : 1, 1);
  painter.DrawTriangles(sprite, vertices);
}

}  // namespace quennet
