// The base of everything that is seen, and what it draws with.
#pragma once

#include <span>

#include "engine/scene/node.h"

namespace quennet {

/// A shader and its values. In a scene: `Image.shader="sceneWipe" Image.values="_Scale=0; _Black=0"`.
struct Material {
  enum class Shader { Normal, Additive, SceneWipe, DialogueWipe, TintBlend, Silhouette };

  /// An unset value is 0. A float is the x of its vector.
  Vec4 GetVector(const std::string& name) const { return values.GetOr(name, Vec4(0)); }
  float GetFloat(const std::string& name) const { return GetVector(name).x; }
  void SetVector(const std::string& name, Vec4 value) { values.Set(name, value); }
  void SetFloat(const std::string& name, float value) { SetVector(name, {value, 0, 0, 0}); }
  void SetColor(const std::string& name, Color c) { SetVector(name, {c.r, c.g, c.b, c.a}); }

  Shader shader = Shader::Normal;
  Dictionary<std::string, Vec4> values;
  /// Scrolls the picture, which wraps around; 1 is its whole size.
  Vec2 textureOffset{0, 0};
};

class Picture;

struct Vertex {
  Vec3 position;
  Color color;
  /// A fraction of the sprite, from its lower left corner.
  Vec2 uv;
};

/// Takes shapes in the local space of the graphic being drawn, and applies its material and its groups' alpha and
/// masks.
class Painter {
 public:
  virtual ~Painter() = default;

  /// The sprite at its own size around its pivot, moved by a 2D transform.
  virtual void DrawSprite(const Sprite& sprite, const glm::mat3& transform, Color color, bool additive) = 0;
  /// Three vertices for each triangle; without a sprite, in plain colour.
  virtual void DrawTriangles(const Sprite* sprite, std::span<const Vertex> vertices) = 0;
  /// A picture that the graphic rasterises itself, over `rect`.
  virtual void DrawPicture(const Picture& picture, Rect rect, Color color) = 0;
  /// Turns the local xy plane to face the camera; no turn in the interface.
  virtual Quat FacingCamera() const = 0;
};

/// Under a `Canvas`, graphics draw in tree order and can be tapped. Elsewhere the stage camera draws them by
/// `sortingOrder`, then from far to near.
class Graphic : public Component {
 public:
  void Describe(Properties& properties) override;
  Role DrawingRole() const override { return Role::Graphic; }

  /// The default fills the node's rectangle.
  virtual void Draw(Painter& painter);
  /// Whether a tap at that point of local space is this graphic's; by default, inside the node's rectangle.
  virtual bool IsHit(Vec2 local) const;

  void SetAlpha(float alpha) { color.a = alpha; }

  Color color;
  /// Multiplies `color`; controls darken their graphic through it.
  Color tint;
  /// On by default for images and plain graphics only.
  bool raycastTarget = true;
  int sortingOrder = 0;
  Material material;
  /// In the world: where this graphic's art is drawn, a silhouette drawn later may show.
  bool showsSilhouettes = false;
};

/// Draws the graphic of its node once more beneath it, offset and in one colour.
class Shadow : public Component {
 public:
  void Describe(Properties& properties) override;
  Role DrawingRole() const override { return Role::Shadow; }

  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{0, -0.1f};
};

/// In the world, draws the graphic of its node once more after everything else, in one colour, only where the art of
/// a graphic that shows silhouettes was drawn: a figure standing behind others can still be found.
class Silhouette : public Component {
 public:
  void Describe(Properties& properties) override;
  Role DrawingRole() const override { return Role::Silhouette; }

  Color color{1, 1, 1, 0.5f};
  /// Above 0, only a band this many pixels wide along the edges of each piece of its art shows, so that what lets it
  /// show keeps its own picture within and reads as standing in front.
  float outline = 0;
};

}  // namespace quennet
