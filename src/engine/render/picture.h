// Pixels, and things that can be turned into them at any scale.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/maths.h"

using cairo_t = struct _cairo;

namespace quennet {

struct Sprite;

/// The pixels of a `Bitmap`, or of the same form, held by something else.
struct BitmapView {
  int width = 0;
  int height = 0;
  std::span<const uint32_t> pixels;
};

/// Rows from the top; each pixel is 0xAARRGGBB with the colour multiplied by the alpha.
struct Bitmap {
  std::string ToPng() const;
  /// So that whatever takes a view takes a bitmap.
  operator BitmapView() const { return {width, height, pixels}; }

  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

class Picture {
 public:
  virtual ~Picture() = default;

  /// Equal for pictures that look the same.
  virtual uint64_t Key() const = 0;
  /// In units.
  virtual Vec2 Size() const = 0;
  /// Paints in units, with the origin at the top left and y pointing down.
  virtual void Paint(cairo_t* canvas) const = 0;
  /// What the picture is painted from, when that and `Size()` alone decide its pixels; a `RasterCache` keeps only
  /// pictures that have one.
  virtual std::string_view Source() const { return {}; }
  /// What a warning calls it.
  virtual std::string Name() const { return {}; }

  Bitmap Rasterize(int width, int height) const;
};

class SpritePicture : public Picture {
 public:
  explicit SpritePicture(const Sprite& sprite) : sprite(sprite) {}

  uint64_t Key() const override;
  Vec2 Size() const override;
  void Paint(cairo_t* canvas) const override;
  std::string_view Source() const override;
  std::string Name() const override;

 private:
  const Sprite& sprite;
};

}  // namespace quennet
