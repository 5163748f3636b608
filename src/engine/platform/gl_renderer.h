// Draws the scene with OpenGL ES 3.
#pragma once

#include "engine/render/draw_list.h"

namespace quennet {

/// Needs a current context, whose end frees everything that it has made.
class GlRenderer : private TextureStore {
 public:
  /// Keeps what it rasterises in `rasterFolder` for the next start, unless that is empty.
  explicit GlRenderer(const Path& rasterFolder = {});

  /// Into the bound framebuffer, with the lower left corner of the `Screen` at that pixel.
  void Draw(glm::ivec2 origin);
  /// Off screen, at the size of the `Screen`.
  Bitmap Capture();

  const DrawList& LastFrame() const { return list; }

 private:
  unsigned Create(int width, int height) override;
  void Upload(unsigned texture, int x, int y, BitmapView bitmap) override;
  void Delete(unsigned texture) override;
  void UseEffect(const DrawList::Batch& batch, Vec2 origin);
  /// Sets the stencil test for a batch, and what the program in use drops.
  void UseStencil(DrawList::Stencil stencil, unsigned program);

  std::optional<RasterCache> rasterCache;
  Atlas atlas;
  DrawList list;
  unsigned plainProgram = 0;
  /// Compiled on first use.
  unsigned effectProgram = 0;
};

}  // namespace quennet
