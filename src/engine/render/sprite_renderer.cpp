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

Rect SpriteRenderer::LocalBounds() const {
  if (!sprite) return {};
  const Rect own = sprite->bounds;
  return size == Vec2(0) ? own : Rect{own.min / own.size * size, size};
}

bool SpriteRenderer::IsHit(Vec2 local) const {
  return sprite && LocalBounds().Contains(local * Vec2(flipX ? -1 : 1, flipY ? -1 : 1));
}

void SpriteRenderer::Draw(Painter& painter) {
  if (!sprite || color.a <= 0) return;
  std::vector<Vertex> vertices;
  AddStretched(vertices, sprite, LocalBounds(), color * tint);
  for (Vertex& vertex : vertices) vertex.position *= Vec3(flipX ? -1 : 1, flipY ? -1 : 1, 1);
  painter.DrawTriangles(sprite, vertices);
}

}  // namespace quennet
