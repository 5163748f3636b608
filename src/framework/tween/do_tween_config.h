// The tween builders: one call for each animation.
//
// A builder that takes a target starts a task in scaled time and returns it. One that takes a task adds a clip to its
// end, on the target of its first clip. A task whose target is destroyed runs out and still calls `endInvoke`.
#pragma once

#include "framework/tween/do_tween_task.h"

namespace quennet::DoTweenConfig {

using Caller = std::source_location;

inline constexpr float kTime = 0.25f;
inline constexpr EaseType kEaseOut = EaseType::DecelerateStrongly;
inline constexpr EaseType kEaseInOut = EaseType::AcDecelerateStrongly;

/// Takes the task out of its list: it stays where it is and its end callback does not run. Null is ignored.
void Stop(const Tween& task);
bool IsRunning(const Tween& task);
/// Makes the task ignore the time scale.
Tween SwitchRealTimeUpdate(Tween task);

// Time alone.

Tween DoDelay(Ref<Node> target, float time, Action endInvoke = {}, Caller caller = Caller::current());
Tween DoDelay(Ref<Component> target, float time, Action endInvoke = {}, Caller caller = Caller::current());
Tween DoDelay(Tween task, float time);
/// Calls `invoke` every frame; see `DoTweenClip::Progress`.
Tween DoUpdate(Ref<Node> target, DoTweenClip::OnUpdate invoke, float time = kTime, Action endInvoke = {},
               Caller caller = Caller::current());

// Placement and size.

/// Sets `from` at once.
Tween DoScale(Ref<Node> target, Vec2 from, Vec2 to, float time = kTime, EaseType ease = kEaseInOut,
              Action endInvoke = {}, Caller caller = Caller::current());
Tween DoScale(Tween task, Vec2 from, Vec2 to, float time = kTime, EaseType ease = kEaseInOut);
/// The local position.
Tween DoMove(Ref<Node> target, Vec3 from, Vec3 to, float time = kTime, EaseType ease = kEaseOut, Action endInvoke = {},
             Caller caller = Caller::current());
Tween DoMove(Tween task, Vec3 from, Vec3 to, float time = kTime, EaseType ease = kEaseOut);
Tween DoMoveAnchor(Ref<Node> target, Vec2 from, Vec2 to, float time = kTime, EaseType ease = kEaseOut,
                   Action endInvoke = {}, Caller caller = Caller::current());
Tween DoMoveAnchor(Tween task, Vec2 from, Vec2 to, float time = kTime, EaseType ease = kEaseOut);
Tween DoMoveWorld(Ref<Node> target, Vec3 from, Vec3 to, float time = kTime, EaseType ease = kEaseOut,
                  Action endInvoke = {}, Caller caller = Caller::current());
Tween DoMoveWorld(Tween task, Vec3 from, Vec3 to, float time = kTime, EaseType ease = kEaseOut);
Tween DoSizeDelta(Ref<Node> target, Vec2 from, Vec2 to, float time = kTime, EaseType ease = kEaseOut,
                  Action endInvoke = {}, Caller caller = Caller::current());
Tween DoSizeDelta(Tween task, Vec2 from, Vec2 to, float time = kTime, EaseType ease = kEaseOut);
/// The rotation in the world, in degrees.
Tween DoRotate(Ref<Node> target, Vec3 from, Vec3 to, float time = kTime, EaseType ease = kEaseOut,
               Action endInvoke = {}, Caller caller = Caller::current());
Tween DoRotate(Tween task, Vec3 from, Vec3 to, float time = kTime, EaseType ease = kEaseOut);

// Appearance. Of a colour, only red, green and blue count.

/// Sets `from` at once.
Tween DoCanvasAlpha(Ref<CanvasGroup> target, float from, float to, float time = kTime, EaseType ease = kEaseOut,
                    Action endInvoke = {}, Caller caller = Caller::current());
Tween DoCanvasAlpha(Tween task, float from, float to, float time = kTime, EaseType ease = kEaseOut);
Tween DoGraphicAlpha(Ref<Graphic> target, float from, float to, float time = kTime, EaseType ease = kEaseOut,
                     Action endInvoke = {}, Caller caller = Caller::current());
Tween DoGraphicAlpha(Tween task, float from, float to, float time = kTime, EaseType ease = kEaseOut);
Tween DoGraphicAlpha(Ref<Shadow> target, float from, float to, float time = kTime, EaseType ease = kEaseOut,
                     Action endInvoke = {}, Caller caller = Caller::current());
Tween DoGraphicColor(Ref<Graphic> target, Color from, Color to, float time = kTime, EaseType ease = kEaseOut,
                     Action endInvoke = {}, Caller caller = Caller::current());
Tween DoGraphicColor(Tween task, Color from, Color to, float time = kTime, EaseType ease = kEaseOut);
Tween DoSpineColor(Ref<Skeleton> target, Color from, Color to, float time = kTime, EaseType ease = kEaseOut,
                   Action endInvoke = {}, Caller caller = Caller::current());
Tween DoSpinecColor(Tween task, Color from, Color to, float time = kTime, EaseType ease = kEaseOut);
/// These three set `from` at once.
Tween DoSprColor(Ref<SpriteRenderer> target, Color from, Color to, float time = kTime, EaseType ease = kEaseOut,
                 Action endInvoke = {}, Caller caller = Caller::current());
Tween DoSprSize(Ref<SpriteRenderer> target, Vec2 from, Vec2 to, float time = kTime, EaseType ease = kEaseOut,
                Action endInvoke = {}, Caller caller = Caller::current());
Tween DoAlpha(Ref<SpriteRenderer> target, float from, float to, float time = kTime, EaseType ease = kEaseOut,
              Action endInvoke = {}, Caller caller = Caller::current());
Tween DoAlpha(Tween task, float from, float to, float time = kTime, EaseType ease = kEaseOut);
Tween DoFillAmount(Ref<Image> target, float from, float to, float time = kTime, EaseType ease = kEaseOut,
                   Action endInvoke = {}, Caller caller = Caller::current());
Tween DoFillAmount(Tween task, float from, float to, float time = kTime, EaseType ease = kEaseOut,
                   Ref<Node> transformOverride = {});
/// The two colours by turns, frame by frame, ending on `from`.
Tween DoFlashColor(Ref<Graphic> target, Color from, Color to, float time = kTime, Action endInvoke = {},
                   Caller caller = Caller::current());
Tween DoFlashColor(Tween task, Color from, Color to, float time = kTime);
Tween DoNumberRoll(Ref<Text> target, float from, float to, float time = kTime,
                   NumberRollSign sign = NumberRollSign::none, Action endInvoke = {},
                   Caller caller = Caller::current());
Tween DoNumberRoll(Tween task, float from, float to, float time = kTime, NumberRollSign sign = NumberRollSign::none);

// Shakes, which end exactly on the position given.

/// Random, growing to `range`.
Tween DoShake(Ref<Node> target, float range, Vec3 from, float time = kTime, Action endInvoke = {},
              Caller caller = Caller::current());
Tween DoShake(Tween task, float range, Vec3 from, float time = kTime);
Tween DoShakeAnchor(Ref<Node> target, float range, Vec2 pos, float time = kTime, Action endInvoke = {},
                    Caller caller = Caller::current());
Tween DoShakeAnchor(Tween task, float range, Vec2 pos, float time = kTime);
/// Smooth, dying away from `range`.
Tween DoShake1(Ref<Node> target, float range, Vec3 from, float time = kTime, Action endInvoke = {},
               float frequency = 7.9f, EaseType ease = EaseType::Decelerate, Caller caller = Caller::current());

// Gestures.

Tween DoShow(Ref<Node> target, float from = 0, float to = 1, float time = kTime, EaseType ease = kEaseOut,
             Action endInvoke = {}, Caller caller = Caller::current());
Tween DoHide(Ref<Node> target, float time = kTime, EaseType ease = kEaseOut, Action endInvoke = {},
             Caller caller = Caller::current());
/// A pulse of the scale, out and back.
Tween DoJump(Ref<Node> target, float from = 1, float to = 1.2f, float time = kTime, EaseType ease = kEaseInOut,
             Action endInvoke = {}, Caller caller = Caller::current());
Tween DoJump(Tween task, float from = 1, float to = 1.2f, float time = kTime, EaseType ease = kEaseInOut);
/// Without end, so it has no end callback. Only one node breathes at a time.
Tween DoBreath(Ref<Node> target, float amplitude = 0.03f, float duration = 5);
void DoStopBreath();
Tween DoLaugh(Ref<Node> target, float moveUpAmount = 0.2f, float scaleAmount = 0.07f, float duration = 1.5f);

// The stage camera. Each move stops the one before.

Tween DoMoveStageCam(Vec3 from, Vec3 to, float time = kTime, EaseType ease = kEaseOut, Action endInvoke = {},
                     Caller caller = Caller::current());
Tween DoMoveStageCamRelative(Vec3 diff, float time = kTime, EaseType ease = kEaseOut, Action endInvoke = {},
                             Caller caller = Caller::current());

}  // namespace quennet::DoTweenConfig
