// Small components for effects, sounds and developer switches.
#pragma once

#include <string>

#include "engine/scene/node.h"

namespace quennet {

/// Scrolls the picture of its node's graphic.
class UVscroll : public Component {
 public:
  void Describe(Properties& properties) override;

  /// Which of the graphics here and below, each of which has one material.
  int materialId = 0;
  float scrollSpeedX = 0.5f;
  float scrollSpeedY = 0.5f;

 private:
  void OnStart() override;
  void OnUpdate() override;

  Ref<Graphic> rend;
};

/// Destroys its node after `time` seconds.
class AutoDestory : public Component {
 public:
  void Describe(Properties& properties) override;

  float time = 0;

 private:
  void OnUpdate() override;
};

/// When the open map event ends, flies a rune into the bar.
class Vfx_EventGetRune : public Component {
 public:
  void Describe(Properties& properties) override;

  int runeId = 0;

 private:
  void OnStart() override;
};

/// Scales an effect with the screen.
class Vfx_FitScale : public Component {
 public:
  void Describe(Properties& properties) override;

  bool maxScaleOne = false;
  bool minScaleOne = false;
  /// Children that keep their place on the screen in spite of the scale.
  List<Ref<Node>> offsetList;

 private:
  void OnEnable() override;
  void OnUpdate() override;
  float Scale() const;

  /// What the offsets have been divided by so far.
  float offsetScale = 1;
};

/// Tells a world sprite's shader how the sprite is flipped and tinted.
class Visual_SpriteCtrl : public Component {
 public:
  struct TintTargetCtrls {
    float power = 1.5f;
    float range = 1;
    Vec2 endPoint{0, 0};
  };

  void Describe(Properties& properties) override;
  void ApplyVisualsTo(Ref<SpriteRenderer> renderer) const;

  bool overrideTintTargetCol = false;
  Color tintTargetColOverride = kBlack;
  bool overrideTintTargetCtrl = false;
  TintTargetCtrls tintTargetCtrlOverrides;

 private:
  void OnAwake() override;
  void OnLateUpdate() override { ApplyVisualsTo(_renderer); }

  Ref<SpriteRenderer> _renderer;
};

/// Gives the text on its node an outline colour.
class OutLineSeter : public Component {
 public:
  void Describe(Properties& properties) override;
  void Refresh();

  Color color = kBlack;

 private:
  void OnEnable() override { Refresh(); }
};

/// Plays one sound when it starts.
class SfxOneShot : public Component {
 public:
  void Describe(Properties& properties) override;

  std::string path;

 private:
  void OnStart() override;
};

/// Marks a node for server experiments, and does nothing.
class TestServer : public Component {};

/// Binds the toggle on its node to some of the battle's debug flags.
class BattleDebugConfigUguiTgl : public Component {
 public:
  void Describe(Properties& properties) override;
  void OnTgl(bool on) const;

  /// Bits of `GameConfigSo::BattleDebugFlags`.
  int flag = 0;

 private:
  void OnStart() override;
};

/// Pops its first child up, lets it rise and fade, and deactivates its node: the life of a toast.
class ToastMotion : public Component {
 public:
  /// How long a toast rests before it leaves, at the least: a short one is read at a glance.
  static constexpr float kShortestRest = 1.6f;
  /// How far it rises as it leaves.
  static constexpr float kRise = 1.2f;

  /// Rests long enough to read `text`, from now on.
  void HoldFor(std::string_view text);
  float RestSeconds() const { return restSeconds; }

 private:
  void OnEnable() override;
  void OnUpdate() override;
  void Pose();

  float age = 0;
  float restSeconds = kShortestRest;
};

}  // namespace quennet
