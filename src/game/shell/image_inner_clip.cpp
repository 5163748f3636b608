#include "game/shell/image_inner_clip.h"

#include <array>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/properties.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/core/game_main.h"
#include "game/shell/tutorial.h"

namespace quennet {
namespace {

/// Clockwise from the lower left.
const std::array<Vec2, 4> kCorners = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
/// Corners 0 to 3 are the outer rectangle's and 4 to 7 the hole's.
constexpr std::array kFrameTriangles = {0, 1, 4, 1, 4, 5, 1, 5, 2, 2, 5, 6, 2, 6, 3, 6, 3, 7, 4, 7, 3, 0, 4, 3};

}  // namespace

void ImageInnerClip::Describe(Properties& properties) {
  Graphic::Describe(properties);
  properties.Add("innerTrans", innerTrans);
  properties.Add("innerTransFrame", innerTransFrame);
}

void ImageInnerClip::Draw(Painter& painter) {
  if (!innerTrans) return Graphic::Draw(painter);
  const std::array rectangles = {node->LocalRect(), Hole()};
  std::vector<Vertex> vertices;
  for (const size_t corner : kFrameTriangles) {
    const Vec2 position = rectangles.at(corner / kCorners.size()).At(kCorners.at(corner % kCorners.size()));
    vertices.push_back({Vec3(position, 0), color, {}});
  }
  painter.DrawTriangles(nullptr, vertices);
}

bool ImageInnerClip::IsHit(Vec2 local) const {
  const bool holeIsOpen = innerTrans && !(innerTransFrame && innerTransFrame->raycastTarget);
  return Graphic::IsHit(local) && !(holeIsOpen && Hole().Contains(local));
}

void ImageInnerClip::OnUpdate() {
  const Input& input = Input::Get();
  if (!innerTrans || !input.WentDown()) return;
  Tutorial& tutorial = *Game().tutorial;
  // A tap anywhere on a highlight's shade ends it; other spotlights end only at a tap in their hole.
  const bool highlight = tutorial._lastTutorial == TutorialType::高亮UI;
  if (!raycastTarget) return;
  const Node& area = highlight ? *node : *innerTrans;
  const Vec2 pointer = input.pointerPosition;
  if (CanvasCameraOf(*node).RectContainsScreenPoint(area, pointer)) return tutorial.DoNextTutorial();
  // The mask keeps the tap from what lies beneath, but the player sees that it was refused.
  tutorial.RefuseTap(pointer);
}

void ImageInnerClip::OnLateUpdate() {
  if (!innerTransFrame) return;
  const Ref<Node> frame = innerTransFrame->node;
  frame->SetActive(static_cast<bool>(innerTrans));
  if (!innerTrans) return;
  const Rect hole = Hole();
  innerTransFrame->color = color;
  frame->anchoredPosition = hole.Center();
  frame->sizeDelta = hole.size;
}

}  // namespace quennet
