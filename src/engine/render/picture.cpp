/*
 * Turns pictures into pixels through cairo. Rasterize wraps a bitmap's own memory in a surface,
 * scales the canvas from units to pixels and lets the picture's Paint draw on it. A SpritePicture
 * paints by handing its SVG text to the parsed documents. ToPng wraps a bitmap in the same way to
 * encode it.
 */
#include "engine/render/picture.h"

#include <cairo.h>

#include "engine/render/sprite.h"
#include "engine/services/resources.h"

namespace quennet {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The surface borrows the bitmap's pixels, so the bitmap must outlive it and its vector must not
// be resized meanwhile.
Surface SurfaceOver(const Bitmap& bitmap, cairo_format_t format) {
  auto* bytes = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bitmap.pixels.data()));
  return {cairo_image_surface_create_for_data(bytes, format, bitmap.width, bitmap.height, bitmap.width * 4),
          &cairo_surface_destroy};
}

}  // namespace

std::string Bitmap::ToPng() const {
  std::string png;
  const auto append = [](void* output, const unsigned char* bytes, unsigned count) {
    static_cast<std::string*>(output)->append(reinterpret_cast<const char*>(bytes), count);
    return CAIRO_STATUS_SUCCESS;
  };
  // RGB24 ignores the top byte, so the PNG is opaque, and a half transparent pixel comes out
  // darkened, as if over black.
  cairo_surface_write_to_png_stream(SurfaceOver(*this, CAIRO_FORMAT_RGB24).get(), append, &png);
  return png;
}

Bitmap Picture::Rasterize(int width, int height) const {
  Bitmap bitmap{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  const Surface surface = SurfaceOver(bitmap, CAIRO_FORMAT_ARGB32);
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> canvas(cairo_create(surface.get()), &cairo_destroy);
  // A picture of 2 by 1 units at 200 by 100 pixels is scaled by 100 both ways; other proportions
  // stretch it.
  const Vec2 scale = Vec2(width, height) / Size();
  cairo_scale(canvas.get(), scale.x, scale.y);
  Paint(canvas.get());
  cairo_surface_flush(surface.get());
  return bitmap;
}

// The sprite's address serves as the key, so it means something only while that sprite lives.
uint64_t SpritePicture::Key() const { return reinterpret_cast<uintptr_t>(&sprite); }

Vec2 SpritePicture::Size() const { return sprite.bounds.size; }

std::string_view SpritePicture::Source() const { return sprite.svg; }

std::string SpritePicture::Name() const { return sprite.path; }

void SpritePicture::Paint(cairo_t* canvas) const {
  // Where there are no resources, as when art is packed, each painting parses its own.
  SvgDocuments alone(1);
  SvgDocuments& documents = Resources::Exists() ? Resources::Get().svgDocuments : alone;
  if (!documents.Render(sprite.svg, canvas, Size().x, Size().y)) WarnMissing("art of " + Name());
}

}  // namespace quennet
