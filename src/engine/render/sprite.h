// A picture: vector art that is rasterised when first drawn, at the size it is seen.
#pragma once

#include <string>
#include <string_view>

#include "engine/maths.h"

namespace quennet {

struct Sprite {
  /// `packed` is a line "x y width height left top right bottom" (the view box and the nine-slice insets, in SVG
  /// units) followed by a whole SVG document. It must outlive the sprite.
  Sprite(std::string_view path, std::string_view packed);

  bool IsSliced() const { return border != Vec4(0); }

  std::string path;
  /// The last piece of the path.
  std::string name;
  /// In units, around the pivot.
  Rect bounds;
  /// The nine-slice insets in units: left, top, right, bottom.
  Vec4 border{0};
  std::string_view svg;
};

}  // namespace quennet
