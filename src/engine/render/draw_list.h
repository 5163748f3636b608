// A frame as triangles, ready for the graphics card.
#pragma once

#include "engine/render/atlas.h"
#include "engine/render/graphic.h"

namespace quennet {

struct DrawList {
  struct Point {
    /// In clip space.
    float position[4];
    float uv[2];
    /// Multiplied by the alpha, which is itself 0 for what adds light.
    uint8_t color[4];
  };

  /// How a batch meets the silhouettes.
  enum class Stencil : uint8_t {
    None,
    /// Drawn, and where its art is drawn a silhouette may show.
    Shows,
    /// Drawn after one that shows, and where its art is drawn no silhouette shows.
    Hides,
    /// A silhouette: drawn only where that was marked, each pixel once.
    Silhouette,
    /// Not drawn: where its art is solid, no silhouette drawn after it shows.
    Clears,
  };

  struct Batch {
    unsigned texture = 0;
    /// In screen pixels.
    Rect clip;
    int first = 0;
    int count = 0;
    /// Set when the material needs a shader of its own, which then also gets the picture's place in the texture and
    /// on the screen.
    const Material* effect = nullptr;
    Rect uvBounds;
    Rect screenBounds;
    Stencil stencil = Stencil::None;
  };

  /// Replaces the content with the scene as its cameras see it: the world, then the canvases.
  void Build(Atlas& atlas);

  Color background;
  /// What the world camera drew, first to last: good until the scene next changes.
  std::vector<const Graphic*> world;
  std::vector<Point> points;
  std::vector<Batch> batches;
};

}  // namespace quennet
