// A sprite in the world.
#pragma once

#include "engine/render/graphic.h"
#include "engine/render/picture.h"

namespace quennet {

class SpriteRenderer : public Graphic {
 public:
  SpriteRenderer() { raycastTarget = false; }
  void Describe(Properties& properties) override;
  void Draw(Painter& painter) override;
  /// The rectangle of the sprite, in the node's own units and before any flip; empty without a sprite.
  Rect LocalBounds() const;
  /// On a part of the drawn sprite that is not transparent. The first test rasterises a small copy of it.
  bool IsHit(Vec2 local) const override;

  /// Without one nothing is drawn.
  const Sprite* sprite = nullptr;
  /// The drawn size; zero is the sprite's own.
  Vec2 size{0, 0};
  bool flipX = false;
  bool flipY = false;

 private:
  mutable Bitmap hitMask;
  mutable const Sprite* hitMaskSprite = nullptr;
};

}  // namespace quennet
