/*
 * Draws a sprite in the world and tells whether a point falls on a visible part of it. Draw and
 * IsHit both start from LocalBounds, which leaves flips out: Draw mirrors the vertices, while
 * IsHit mirrors the point. The hit test reads the alpha from a small raster of the sprite, kept
 * until a test finds another sprite set.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "base/numbers.h"

#include "engine/render/shapes.h"
#include "engine/render/sprite.h"
#include "engine/scene/properties.h"

namespace quennet {
namespace {

/// Enough to tell a figure from the gaps around it.
constexpr float kHitMaskPixelsPerUnit = 24;
constexpr int kLargestHitMask = 256;
/// Fainter than this is a gap.
constexpr uint32_t kOpaqueAlpha = 0x40;

// 2 units give 48 pixels, and from about 10.7 units on the side stays at 256. The lower limit
// keeps a thin sprite from getting an empty bitmap.
int HitMaskSide(float units) { return std::clamp(CeilToInt(units * kHitMaskPixelsPerUnit), 1, kLargestHitMask); }

}  // namespace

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
  // Scales the box about the pivot: bounds of 2 by 4 that start at (-1, 0), drawn at 4 by 4, start
  // at (-2, 0).
  return size == Vec2(0) ? own : Rect{own.min / own.size * size, size};
}

bool SpriteRenderer::IsHit(Vec2 local) const {
  const Rect drawn = LocalBounds();
  // Mirroring is its own inverse, so the factors that Draw uses also undo it.
  const Vec2 unflipped = local * Vec2(flipX ? -1 : 1, flipY ? -1 : 1);
  if (!sprite || !drawn.Contains(unflipped)) return false;
  if (hitMaskSprite != sprite) {
    hitMask = SpritePicture(*sprite).Rasterize(HitMaskSide(sprite->bounds.size.x), HitMaskSide(sprite->bounds.size.y));
    hitMaskSprite = sprite;
  }
  // The bitmap's rows run from the top.
  const Vec2 fraction = (unflipped - drawn.min) / drawn.size;
  // A fraction of 1 would give an index one past the last pixel, hence the limit.
  const int x = std::min(TruncateToInt(fraction.x * static_cast<float>(hitMask.width)), hitMask.width - 1);
  const int y = std::min(TruncateToInt((1 - fraction.y) * static_cast<float>(hitMask.height)), hitMask.height - 1);
  // The top byte of a pixel is its alpha.
  return hitMask.pixels[static_cast<size_t>(y) * hitMask.width + x] >> 24 >= kOpaqueAlpha;
}

void SpriteRenderer::Draw(Painter& painter) {
  if (!sprite || color.a <= 0) return;
  std::vector<Vertex> vertices;
  AddStretched(vertices, sprite, LocalBounds(), color * tint);
  // Mirrors about the pivot, which is the origin; a single flip also reverses the winding of the
  // triangles.
  for (Vertex& vertex : vertices) vertex.position *= Vec3(flipX ? -1 : 1, flipY ? -1 : 1, 1);
  painter.DrawTriangles(sprite, vertices);
}

}  // namespace quennet
