// Particles and trails.
#pragma once

#include "engine/render/graphic.h"

namespace quennet {

/// Emits sprites in its node's xy plane; in the world they face the camera. `color` tints them all. A range is
/// "min max", or one number.
class ParticleSystem : public Graphic {
 public:
  ParticleSystem();
  ~ParticleSystem() override;
  void Describe(Properties& properties) override;
  void Draw(Painter& painter) override;

  /// These reach the systems on descendants too. `Stop` lets the living particles finish.
  void Play();
  void Stop();
  bool IsPlaying() const;

  const Sprite* sprite = nullptr;
  bool playOnEnable = true;
  bool loop = false;
  /// Seconds of emitting, after `delay`.
  float duration = 1;
  float delay = 0;
  /// Particles at the start of each round, and per second.
  int burst = 0;
  float rate = 0;
  /// They start within this box around the node, and fly `direction` ± `spread` / 2 degrees (90 is up).
  Vec2 area{0, 0};
  float direction = 90;
  float spread = 360;
  Vec2 lifetime{0.5f, 0.8f};
  Vec2 speed{1, 2};
  /// The width in units.
  Vec2 size{0.3f, 0.5f};
  /// Degrees at birth, and per second.
  Vec2 angle{0, 0};
  Vec2 spin{0, 0};
  /// Downwards, in units per second squared; and the share of speed lost per second.
  float gravity = 0;
  float drag = 0;
  /// Each particle gets `startColor`, or a colour between the two when `otherColor` is not clear.
  Color startColor;
  Color otherColor = kClear;
  /// Factors over a particle's life, from 0 to 1.
  Curve sizeOverLife{{{0, 1}}};
  Curve alphaOverLife{{{0.6f, 1}, {1, 0}}};
  /// Particles stay where they are when the node moves.
  bool worldSpace = false;
  bool unscaledTime = false;

 private:
  struct Swarm;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  std::unique_ptr<Swarm> swarm;
};

/// A ribbon along the path that its node has moved, narrowing and fading towards the tail. The material's "_TintColor",
/// when set, multiplies `color`.
class TrailRenderer : public Graphic {
 public:
  TrailRenderer() { raycastTarget = false; }
  void Describe(Properties& properties) override;
  void Draw(Painter& painter) override;
  void Clear() { points.clear(); }

  /// How many seconds of the path are shown.
  float time = 0.3f;
  float width = 0.3f;

 private:
  struct Point {
    Vec3 position;
    double time;
  };

  void OnLateUpdate() override;
  void OnDisable() override { Clear(); }

  std::vector<Point> points;
};

}  // namespace quennet
