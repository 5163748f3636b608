// A picture over a node's rectangle.
#pragma once

#include "engine/render/graphic.h"

namespace quennet {

class Image : public Graphic {
 public:
  /// `Simple` keeps the corners of a nine-slice sprite, and so does a horizontal or vertical fill. `Strip` sets copies
  /// of the sprite side by side, each as high as the rectangle and in its own shape, one of them in the middle: a
  /// scene drawn for a narrow screen so reaches the sides of a wide one without being stretched.
  enum class Type { Simple, Filled, Tiled, Strip };
  /// Fills grow from the left, from the bottom, and clockwise from the top.
  enum class FillMethod { Horizontal, Vertical, Radial };

  void Describe(Properties& properties) override;
  void Draw(Painter& painter) override;

  /// Without one, a plain rectangle.
  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  bool preserveAspect = false;
  /// Scales the corners of a nine-slice sprite and the tiles of a tiled one.
  float sliceScale = 1;
};

}  // namespace quennet
