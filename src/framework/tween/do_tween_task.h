// A tween: clips, played one after another, each of which drives one property of one node.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/fwd.h"
#include "framework/tween/ease.h"

namespace quennet {

/// Cut-scene scripts use these names and numbers.
enum class DoTweenClipType {
  delay,
  scale,
  move,
  moveAnchor,
  rotate,
  sprAlpha,
  graphicAlpha,
  shakePos,
  canvasAlpha,
  graphicColor,
  sizeDelta,
  moveWorld,
  shakeAnchor,
  fillAmount,
  tempUpdate,
  flashColor,
  spineColor,
  sprColor,
  moveStageCam,
  sprSize,
  rotateL,
  numberRoll,
  shadowAlpha,
  shakePos1,
};

std::optional<DoTweenClipType> DoTweenClipTypeNamed(std::string_view name);

/// The prefix of a rolling number: nothing, "+" or "x".
enum class NumberRollSign { none, add, mul };

class DoTweenClip {
 public:
  using OnUpdate = std::function<void(DoTweenClip&)>;

  DoTweenClip(Ref<Node> target, Vec3 from, Vec3 to, DoTweenClipType type, float duration,
              EaseType ease = EaseType::Linear, OnUpdate onAfterUpdate = {});

  /// True when the time is up or the target is gone. Throws when the target lacks the component to be driven.
  bool Update(float dt);
  /// Shows that progress. False when the target is gone.
  bool updateInfo(float progress);
  void Reset() { countingTime = 0; }
  /// Not eased, and at most 1.
  float Progress() const { return countingTime >= allTime ? 1 : countingTime / allTime; }

  Ref<Node> transform;
  /// A shake has its range in `fromVal.x` and its resting place in `toVal`.
  Vec3 fromVal;
  Vec3 toVal;
  DoTweenClipType aniType;
  EaseType easeType;
  float allTime;
  /// Passes `allTime` on the last update.
  float countingTime = 0;
  std::optional<bool> flash;

  // Only the component that the type drives is set.
  Ref<SpriteRenderer> spr;
  Ref<Graphic> graphic;
  Ref<CanvasGroup> canvasGroup;
  Ref<Image> image;
  Ref<Skeleton> spine;
  Ref<Text> tmp;
  Ref<Shadow> shadow;

  /// After every write; never for a delay.
  OnUpdate invoke;

 private:
  void FindComponent();
  void Write(float eased);
  Vec3 RandomShake(float eased) const;
  Vec3 NoiseShake(float eased) const;
};

class DoTweenTask {
 public:
  explicit DoTweenTask(std::source_location caller = std::source_location::current())
      : callerFile(caller.file_name()), callerLine(static_cast<int>(caller.line())) {}

  /// Moves on by at most one clip, and is true from the update after the last clip finished.
  bool Update(float dt);
  void Reset();
  Ref<Node> GetCurrentTarget() const;
  std::string ToString() const;

  /// Runs when the task completes in one of the lists of `Tweens`.
  Action endInvoke;
  List<std::shared_ptr<DoTweenClip>> clips;
  int index = 0;
  std::string_view callerFile;
  int callerLine;
};

using Tween = std::shared_ptr<DoTweenTask>;

}  // namespace quennet
