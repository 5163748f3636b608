/*
 * Turns the scene into vertices in clip space and batches that say how to draw them. `Build` lets
 * one `ListPainter` walk the world first and then each canvas; graphics of the world are collected
 * and sorted by depth, while those of a canvas are drawn as the walk meets them. Each graphic
 * calls back into the painter, which projects its vertices, asks the atlas for a region and
 * extends the last batch or starts another. These callbacks read the current graphic, transform,
 * clip, stencil and colour overrides from the painter, so those must be set before a graphic
 * draws.
 */
#include "engine/render/draw_list.h"

#include <map>

#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/ui/canvas.h"

namespace quennet {
namespace {

// In units, twice the default `orthographicSize`; a screen 1080 pixels high gives the atlas about
// 47 pixels per unit.
constexpr float kDesignHeight = 23;

// Rectangles that don't meet give a negative size, which `IsEmpty` catches: 0 to 10 and 20 to 30
// give 20 with size -10.
Rect Intersection(Rect a, Rect b) {
  const Vec2 min = glm::max(a.min, b.min);
  return {min, glm::min(a.Max(), b.Max()) - min};
}

// Negated so that a size of NaN counts as empty.
bool IsEmpty(Rect rect) { return !(rect.size.x > 0 && rect.size.y > 0); }

/// The first component of that role on the node, as `TryGet` would find it.
template <class T>
T* First(const Node& node, Component::Role role) {
  for (const auto& component : node.RawComponents()) {
    // The cast is unchecked, so callers must pair `T` with its own role. Disabled components are
    // found too, and callers test `IsEnabled` themselves.
    if (component->DrawingRole() == role) return static_cast<T*>(component.get());
  }
  return nullptr;
}

/// What a node hands down to its children.
struct Inherited {
  /// From local space to clip space.
  Mat4 transform;
  // The product of the clamped alphas of the groups above: 0.5 inside 0.5 gives 0.25.
  float alpha = 1;
  // In screen pixels; masks can only narrow it on the way down.
  Rect clip;
};

class ListPainter : public Painter {
 public:
  ListPainter(DrawList& list, Atlas& atlas) : list(list), atlas(atlas), screen(Screen::Get().Size()) {}

  void DrawWorld(const Camera& camera) {
    // While this is set, `Walk` collects graphics instead of drawing them, and pictures aren't
    // snapped to pixels.
    worldCamera = &camera;
    const Inherited start{camera.ViewProjection(), 1, {{0, 0}, screen}};
    for (const auto& root : Scene::Get().Top().RawChildren()) {
      // Only roots are tested. A root canvas without a camera is skipped here and by `Build` as
      // well, so it isn't drawn.
      if (!root->TryGet<Canvas>()) Walk(*root, start);
    }
    // Rounded, so that a graphic and its overlay at one place keep their order in the tree.
    std::ranges::stable_sort(deferred, {}, [](const Deferred& item) {
      // The w of the node's origin in clip space is its distance from a perspective camera, so
      // within a sorting order the farthest comes first: 10 gives -10000, ahead of 5 with -5000.
      // With an orthographic camera w is 1 for all, which leaves the order of the tree.
      return std::pair(item.graphic->sortingOrder, -std::round(item.state.transform[3].w * 1000));
    });
    // What is drawn nearer than a figure that lets a silhouette show hides the silhouette too, where it is solid.
    bool shown = false;
    for (const Deferred& item : deferred) {
      list.world.push_back(item.graphic);
      shown = shown || item.graphic->showsSilhouettes;
      // For a plain graphic, one that shows silhouettes and another plain one, in that order, this
      // gives None, Shows and Hides.
      stencil = item.graphic->showsSilhouettes ? DrawList::Stencil::Shows
                : shown                        ? DrawList::Stencil::Hides
                                               : DrawList::Stencil::None;
      Draw(*item.graphic, item.state);
    }
    // Over everything in the world, only where the figures that let a silhouette show are drawn. A figure that lets
    // silhouettes show through it and has one of its own shows its own last, and not over itself: it would outline
    // itself, and hide the silhouettes of those behind it.
    for (const bool ownToo : {false, true}) {
      for (const Deferred& item : deferred) {
        const Silhouette* silhouette = First<Silhouette>(*item.graphic->node, Component::Role::Silhouette);
        if (!silhouette || !silhouette->IsEnabled() || item.graphic->showsSilhouettes != ownToo) continue;
        // Set by hand, since the calls below bypass the painter's own `Draw`; that also keeps
        // shadows out of silhouettes.
        graphic = item.graphic;
        state = item.state;
        if (ownToo) {
          stencil = DrawList::Stencil::Clears;
          Guard([&] { item.graphic->Draw(*this); });
        }
        stencil = DrawList::Stencil::Silhouette;
        silhouetteColor = silhouette->color;
        silhouetteOutline = silhouette->outline;
        Guard([&] { item.graphic->Draw(*this); });
        // Otherwise the next graphic's Clears pass would take this colour.
        silhouetteColor.reset();
      }
    }
    // The canvases are drawn with the same painter, so nothing of the world's state may remain.
    silhouetteColor.reset();
    silhouetteOutline = 0;
    stencil = DrawList::Stencil::None;
    worldCamera = nullptr;
  }

  void DrawCanvas(const Canvas& canvas) { Walk(*canvas.node, {canvas.camera->ViewProjection(), 1, {{0, 0}, screen}}); }

  void DrawSprite(const Sprite& sprite, const glm::mat3& transform, Color color, bool additive) override {
    quad.clear();
    AddQuad(quad, sprite.bounds, kWholeSprite, color);
    // The matrix works in the plane of the node, so the sprite ends at local z = 0 whatever it
    // does.
    for (Vertex& vertex : quad) vertex.position = {Vec2(transform * Vec3(Vec2(vertex.position), 1)), 0};
    const SpritePicture picture(sprite);
    Add(&picture, quad, additive, /*snap=*/false);
  }

  void DrawTriangles(const Sprite* sprite, std::span<const Vertex> vertices) override {
    // Without a sprite the vertices sample a white region, so their own colours show unchanged.
    if (!sprite) return Add(nullptr, vertices, false, /*snap=*/false);
    const SpritePicture picture(*sprite);
    Add(&picture, vertices, false, /*snap=*/false);
  }

  void DrawPicture(const Picture& picture, Rect rect, Color color) override {
    quad.clear();
    AddQuad(quad, rect, kWholeSprite, color);
    Add(&picture, quad, false, /*snap=*/!worldCamera);
  }

  Quat FacingCamera() const override {
    // The node's own rotation is applied on top of this one and cancels the conjugate, which
    // leaves the camera's rotation.
    return worldCamera ? glm::conjugate(graphic->node->Rotation()) * worldCamera->node->Rotation() : Quat(1, 0, 0, 0);
  }

 private:
  struct Deferred {
    Graphic* graphic;
    Inherited state;
  };

  // `inherited` is a copy, so what a node changes reaches its descendants but not its siblings.
  void Walk(const Node& node, Inherited inherited) {
    if (!node.IsActiveSelf()) return;
    inherited.transform *= node.LocalMatrix();
    const CanvasGroup* group = First<CanvasGroup>(node, Component::Role::CanvasGroup);
    if (group && group->IsEnabled()) inherited.alpha *= Clamp01(group->alpha);
    // Alpha only shrinks further down, so nothing below could show.
    if (inherited.alpha <= 0) return;

    bool masks = false;
    for (const auto& component : node.RawComponents()) {
      if (!component->IsEnabled()) continue;
      if (component->DrawingRole() == Component::Role::Graphic) {
        auto* own = static_cast<Graphic*>(component.get());
        worldCamera ? deferred.push_back({own, inherited}) : Draw(*own, inherited);
      } else {
        masks = masks || component->DrawingRole() == Component::Role::Mask;
      }
    }
    // Applied after the node's own components, so a mask clips the children but not the graphics
    // beside it. The clip is the upright box around the projected rectangle, so a turned mask lets
    // through more than its exact shape.
    if (masks) {
      quad.clear();
      AddQuad(quad, node.LocalRect(), kWholeSprite, kWhite);
      inherited.clip = Intersection(inherited.clip, Project(inherited.transform, quad));
      if (IsEmpty(inherited.clip)) return;
    }
    for (const auto& child : node.RawChildren()) Walk(*child, inherited);
  }

  void Draw(Graphic& drawn, const Inherited& inherited) {
    graphic = &drawn;
    state = inherited;
    const Shadow* shadow = First<Shadow>(*drawn.node, Component::Role::Shadow);
    if (shadow && shadow->IsEnabled()) {
      shadowColor = shadow->effectColor;
      // Moves the origin by the shadow's distance in local space, so the offset turns and scales
      // with the node. The shadow is drawn first and so lies beneath.
      state.transform[3] = state.transform * Vec4(shadow->effectDistance, 0, 1);
      Guard([&] { drawn.Draw(*this); });
      shadowColor.reset();
      state = inherited;
    }
    Guard([&] { drawn.Draw(*this); });
  }

  // Clip x 0.5 with w 1 lands at three quarters of the width. The lower limit on w avoids a
  // division by 0, or a change of sign, for points level with or behind the camera.
  Vec2 ToScreen(Vec4 clip) const { return (Vec2(clip) / std::max(clip.w, 0.001f) + 1.f) / 2.f * screen; }

  /// Fills `projected`, and returns the box around it on the screen.
  Rect Project(const Mat4& transform, std::span<const Vertex> vertices) {
    projected.clear();
    Vec2 low(std::numeric_limits<float>::max()), high = -low;
    for (const Vertex& vertex : vertices) {
      const Vec2 point = ToScreen(projected.emplace_back(transform * Vec4(vertex.position, 1)));
      low = glm::min(low, point);
      high = glm::max(high, point);
    }
    return vertices.empty() ? Rect() : Rect{low, high - low};
  }

  /// How many screen pixels one unit of the picture covers, judged by the first triangle.
  float PixelsPerUnit(const Picture& picture, std::span<const Vertex> vertices) const {
    // Needs three vertices, and `projected` as `Project` left it for them. An edge that spans 2
    // units of the picture and 100 pixels gives 50. The larger of two edges wins, so a picture
    // stretched one way is still sharp along it; edges without extent in the picture are skipped.
    float scale = 0;
    for (int i = 0; i < 2; ++i) {
      const float units = glm::length((vertices[i + 1].uv - vertices[i].uv) * picture.Size());
      if (units > 0) scale = std::max(scale, glm::distance(ToScreen(projected[i + 1]), ToScreen(projected[i])) / units);
    }
    return scale;
  }

  /// Small print is sharp only when its pixels fall on the screen's.
  void SnapToPixels(Rect bounds) {
    // A box from 10.3 to 30.7 is 20.4 wide: it is squeezed to 20 and moved to 10, so both edges
    // fall on whole pixels. `Add` has already dropped boxes without area, so the division holds.
    const Vec2 stretch = glm::max(glm::round(bounds.size), 1.f) / bounds.size;
    for (Vec4& clip : projected) {
      const Vec2 snapped = glm::round(bounds.min) + (ToScreen(clip) - bounds.min) * stretch;
      // Multiplied by w again, because the later division by w must give the snapped place; depth
      // is kept.
      clip = {(snapped / screen * 2.f - 1.f) * clip.w, clip.z, clip.w};
    }
  }

  void Add(const Picture* picture, std::span<const Vertex> vertices, bool additive, bool snap) {
    if (vertices.size() < 3) return;
    const Rect bounds = Project(state.transform, vertices);
    // Comes before the atlas is asked, so that what can't be seen is neither rasterised nor given
    // room.
    if (IsEmpty(Intersection(bounds, state.clip))) return;
    // White is wanted from the texture of the last batch, so that plain shapes can join it.
    const Atlas::Region region = picture ? atlas.Find(*picture, PixelsPerUnit(*picture, vertices))
                                         : atlas.White(list.batches.empty() ? 0 : list.batches.back().texture);
    if (snap) SnapToPixels(bounds);

    additive = additive || graphic->material.shader == Material::Shader::Additive;
    // Must come before the vertices are added, as a new batch starts at the current end of
    // `points`.
    BatchFor(region, bounds).count += static_cast<int>(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      Color color = vertices[i].color;
      // The shadow replaces the colour but follows the vertex's transparency: 0.5 over 0.8 gives
      // 0.4.
      if (shadowColor) color = shadowColor->WithAlpha(shadowColor->a * color.a);
      if (silhouetteColor) color = silhouetteColor->WithAlpha(silhouetteColor->a * std::min(color.a, 1.f));
      const float alpha = Clamp01(color.a) * state.alpha;
      const auto byte = [alpha](float channel) {
        // Channels are multiplied by alpha and rounded: 0.5 at alpha 0.5 is 63.75 and becomes 64.
        // Negative values and NaN become 0, as converting them to a byte would be undefined or
        // arbitrary.
        return static_cast<uint8_t>(channel > 0 ? std::min(channel, 1.f) * alpha * 255 + 0.5f : 0);
      };
      const Vec2 uv = region.uv.At(vertices[i].uv);
      const Vec4 at = projected[i];
      // An additive vertex gets alpha 0. With premultiplied colours that adds light without
      // covering what lies behind, so additive and ordinary graphics can share a batch.
      list.points.push_back(
          {{at.x, at.y, at.z, at.w}, {uv.x, uv.y}, {byte(color.r), byte(color.g), byte(color.b), byte(!additive)}});
    }
  }

  /// A silhouette's, filled or as an outline of that width; it outlives the list that points at it.
  const Material& SilhouetteMaterial() const {
    // Batches keep pointers to these materials; a map never moves its elements when others are
    // added.
    static std::map<float, Material> materials;
    const auto [at, added] = materials.try_emplace(silhouetteOutline);
    if (added) {
      at->second.shader = Material::Shader::Silhouette;
      at->second.SetFloat("_Outline", silhouetteOutline);
    }
    return at->second;
  }

  DrawList::Batch& BatchFor(const Atlas::Region& region, Rect bounds) {
    const Material& material = stencil == DrawList::Stencil::Silhouette ? SilhouetteMaterial() : graphic->material;
    // Relies on the order of the enum: the shaders up to `Additive` need no material of their own
    // when drawn.
    const bool plain = material.shader <= Material::Shader::Additive && material.textureOffset == Vec2(0);
    if (plain && !list.batches.empty()) {
      DrawList::Batch& last = list.batches.back();
      // Only the last batch is considered, since joining an earlier one would change the drawing
      // order. A joined batch keeps the `uv` and `bounds` of the picture that began it.
      if (!last.effect && last.texture == region.texture && last.clip == state.clip && last.stencil == stencil)
        return last;
    }
    const int first = static_cast<int>(list.points.size());
    // For an effect the batch points at the graphic's own material, or at a shared silhouette
    // material, so the graphic must outlive the batch's use.
    return list.batches.emplace_back(
        DrawList::Batch{region.texture, state.clip, first, 0, plain ? nullptr : &material, region.uv, bounds, stencil});
  }

  DrawList& list;
  Atlas& atlas;
  const Vec2 screen;
  /// Set while the world is drawn.
  const Camera* worldCamera = nullptr;
  // Filled by `Walk` and not cleared, so a painter can draw the world only once.
  std::vector<Deferred> deferred;

  // The graphic being drawn.
  const Graphic* graphic = nullptr;
  Inherited state;
  std::optional<Color> shadowColor;
  std::optional<Color> silhouetteColor;
  float silhouetteOutline = 0;
  DrawList::Stencil stencil = DrawList::Stencil::None;
  std::vector<Vertex> quad;
  // The clip space points of the last `Project` call, which `Add` reads and snapping changes in
  // place.
  std::vector<Vec4> projected;
};

/// Breadth first, as cameras sit near the top of a large tree.
Ref<Camera> FindWorldCamera(const List<Ref<Canvas>>& canvases) {
  std::vector<const Node*> queue{&Scene::Get().Top()};
  // By index, because the loop appends to the queue, which may move its elements.
  for (size_t i = 0; i < queue.size(); ++i) {
    const Ref<Camera> camera = queue[i]->TryGet<Camera>();
    if (camera && camera->IsEnabled() && canvases.All([&](Ref<Canvas> canvas) { return canvas->camera != camera; })) {
      return camera;
    }
    for (const auto& child : queue[i]->RawChildren()) {
      if (child->IsActiveSelf()) queue.push_back(child.get());
    }
  }
  return {};
}

}  // namespace

void DrawList::Build(Atlas& atlas) {
  world.clear();
  points.clear();
  batches.clear();
  // Voids the regions of earlier frames, so it must come before anything is drawn.
  atlas.BeginFrame(Screen::Get().Size().y / kDesignHeight);

  List<Ref<Canvas>> canvases;
  for (const auto& root : Scene::Get().Top().RawChildren()) {
    const Ref<Canvas> canvas = root->TryGet<Canvas>();
    if (canvas && canvas->camera) canvases.Add(canvas);
  }
  // Needs the finished list of canvases, as a camera that one of them names can't draw the world.
  const Ref<Camera> worldCamera = FindWorldCamera(canvases);
  background = worldCamera ? worldCamera->backgroundColor : kBlack;

  ListPainter painter(*this, atlas);
  // The world goes first, so that the canvases lie over it.
  if (worldCamera) painter.DrawWorld(*worldCamera);
  for (const Ref<Canvas>& canvas : canvases) painter.DrawCanvas(*canvas);
  atlas.EndFrame();
}

}  // namespace quennet
