// Rectangles as triangles.
#pragma once

#include "engine/render/graphic.h"

namespace quennet {

inline constexpr Rect kWholeSprite{{0, 0}, {1, 1}};

/// Adds `rect`, showing the part `uv` of the sprite.
void AddQuad(std::vector<Vertex>& vertices, Rect rect, Rect uv, Color color);

/// Adds the sprite stretched over `rect`. The corners of a nine-slice sprite keep their size times `cornerScale`, or
/// shrink evenly to fit.
void AddStretched(std::vector<Vertex>& vertices, const Sprite* sprite, Rect rect, Color color, float cornerScale = 1);

}  // namespace quennet
