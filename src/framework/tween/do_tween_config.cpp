/*
 * Builds tweens by packing each animation into a type, two Vec3 ends, a time and an ease, then
 * turning that into a clip on a task. Builders that take a node or component go through Start,
 * which makes the task and puts it on the scaled-time list of Tweens; those that take a task only
 * lengthen its clip list. Stopping means removal from the lists, so a stopped task keeps its clips
 * and its progress. Tweens also holds one breathing task and one stage camera task, and starting
 * either stops the one held before.
 */
#include "framework/tween/do_tween_config.h"

#include "engine/render/sprite_renderer.h"
#include "engine/services/random.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/tween/tweens.h"

namespace quennet::DoTweenConfig {
namespace {

using Type = DoTweenClipType;

/// A clip without its target.
struct Motion {
  Type type;
  Vec3 from;
  Vec3 to;
  float time;
  // Builders that leave this out get an even run from start to end.
  EaseType ease = EaseType::Linear;
};

// The Values overloads fit each kind of value into the Vec3 ends of a clip. DoTweenClip::Write
// unpacks them by type, so the two must agree: a single number is read back from x.
Vec3 Values(float value) { return Vec3(value); }
Vec3 Values(Vec2 value) { return {value, 0}; }
// Alpha is dropped here, and the write keeps whatever alpha the target has at that moment.
Vec3 Values(Color color) { return {color.r, color.g, color.b}; }
// The sign travels in y. Both ends carry the same one, so interpolation leaves it unchanged: for
// mul, 2 + eased * (2 - 2) is still 2.
Vec3 Values(float number, NumberRollSign sign) { return {number, static_cast<float>(sign), 0}; }

// Hands back the same task, not a copy, so calls can be nested or repeated on one variable. The
// clip looks up its component here, when it is built, not when it starts to play.
Tween Append(const Tween& task, Ref<Node> target, const Motion& motion) {
  task->clips.Add(std::make_shared<DoTweenClip>(target, motion.from, motion.to, motion.type, motion.time, motion.ease));
  return task;
}

// The caller is passed down from the public builder, whose default argument is evaluated at the
// call site. That is how DoTweenTask::ToString can name the code that asked for the tween; a
// builder that fails to forward it would be named instead.
Tween Start(Ref<Node> target, const Motion& motion, Action endInvoke, Caller caller) {
  const Tween task = std::make_shared<DoTweenTask>(caller);
  task->endInvoke = std::move(endInvoke);
  Tweens::Instance()->taskList.Add(task);
  return Append(task, target, motion);
}

// Needs a task with at least one clip, which Start guarantees. Clips chained later follow the
// first clip's node, even when a clip in between was given another one.
Ref<Node> FirstTarget(const Tween& task) {
  if (!task) Fail("there is no tween to add a clip to");
  return task->clips[0]->transform;
}

Tween Chain(const Tween& task, const Motion& motion) { return Append(task, FirstTarget(task), motion); }

}  // namespace

// Existing may give null, and then there is nothing to stop. The real-time list is searched only
// when the scaled one did not hold the task.
void Stop(const Tween& task) {
  const Ref<Tweens> tweens = Tweens::Existing();
  if (tweens && !tweens->taskList.Remove(task)) tweens->taskList_realTime.Remove(task);
}

bool IsRunning(const Tween& task) {
  const Ref<Tweens> tweens = Tweens::Existing();
  return tweens && (tweens->taskList.Contains(task) || tweens->taskList_realTime.Contains(task));
}

// Removing the task first keeps it out of two lists at once. Its index and clip times are
// untouched, so a task that had been stopped is listed again at the point it had reached.
Tween SwitchRealTimeUpdate(Tween task) {
  if (!task) Fail("there is no tween to switch to real time");
  Stop(task);
  Tweens::Instance()->taskList_realTime.Add(task);
  return task;
}

// The ends stay empty because a delay returns from updateInfo before anything is written.
Tween DoDelay(Ref<Node> target, float time, Action endInvoke, Caller caller) {
  return Start(target, {Type::delay, {}, {}, time}, std::move(endInvoke), caller);
}

Tween DoDelay(Ref<Component> target, float time, Action endInvoke, Caller caller) {
  return DoDelay(target->node, time, std::move(endInvoke), caller);
}

Tween DoDelay(Tween task, float time) { return Chain(task, {Type::delay, {}, {}, time}); }

Tween DoUpdate(Ref<Node> target, DoTweenClip::OnUpdate invoke, float time, Action endInvoke, Caller caller) {
  // The ends are placeholders, as this type writes no property and leaves all the work to the
  // callback.
  const Tween task = Start(target, {Type::tempUpdate, Vec3(1), Vec3(1), time}, std::move(endInvoke), caller);
  // Start has no parameter for a clip callback, so it is set on the one clip just added.
  task->clips[0]->invoke = std::move(invoke);
  return task;
}

Tween DoScale(Ref<Node> target, Vec2 from, Vec2 to, float time, EaseType ease, Action endInvoke, Caller caller) {
  // Without this the node would show its old scale until the first update.
  target->localScale = Values(from);
  return Start(target, {Type::scale, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

// Leaves the node alone for now, since earlier clips may still be playing; the start value matters
// only once this clip's turn comes.
Tween DoScale(Tween task, Vec2 from, Vec2 to, float time, EaseType ease) {
  return Chain(task, {Type::scale, Values(from), Values(to), time, ease});
}

Tween DoMove(Ref<Node> target, Vec3 from, Vec3 to, float time, EaseType ease, Action endInvoke, Caller caller) {
  return Start(target, {Type::move, from, to, time, ease}, std::move(endInvoke), caller);
}

Tween DoMove(Tween task, Vec3 from, Vec3 to, float time, EaseType ease) {
  return Chain(task, {Type::move, from, to, time, ease});
}

Tween DoMoveAnchor(Ref<Node> target, Vec2 from, Vec2 to, float time, EaseType ease, Action endInvoke, Caller caller) {
  return Start(target, {Type::moveAnchor, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

Tween DoMoveAnchor(Tween task, Vec2 from, Vec2 to, float time, EaseType ease) {
  return Chain(task, {Type::moveAnchor, Values(from), Values(to), time, ease});
}

Tween DoMoveWorld(Ref<Node> target, Vec3 from, Vec3 to, float time, EaseType ease, Action endInvoke, Caller caller) {
  return Start(target, {Type::moveWorld, from, to, time, ease}, std::move(endInvoke), caller);
}

Tween DoMoveWorld(Tween task, Vec3 from, Vec3 to, float time, EaseType ease) {
  return Chain(task, {Type::moveWorld, from, to, time, ease});
}

Tween DoSizeDelta(Ref<Node> target, Vec2 from, Vec2 to, float time, EaseType ease, Action endInvoke, Caller caller) {
  return Start(target, {Type::sizeDelta, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

Tween DoSizeDelta(Tween task, Vec2 from, Vec2 to, float time, EaseType ease) {
  return Chain(task, {Type::sizeDelta, Values(from), Values(to), time, ease});
}

Tween DoRotate(Ref<Node> target, Vec3 from, Vec3 to, float time, EaseType ease, Action endInvoke, Caller caller) {
  return Start(target, {Type::rotate, from, to, time, ease}, std::move(endInvoke), caller);
}

Tween DoRotate(Tween task, Vec3 from, Vec3 to, float time, EaseType ease) {
  return Chain(task, {Type::rotate, from, to, time, ease});
}

Tween DoCanvasAlpha(Ref<CanvasGroup> target, float from, float to, float time, EaseType ease, Action endInvoke,
                    Caller caller) {
  target->alpha = from;
  // The clip is given the node, not the component, and finds a CanvasGroup on it by itself. The
  // other builders that take a component work the same way.
  return Start(target->node, {Type::canvasAlpha, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

Tween DoCanvasAlpha(Tween task, float from, float to, float time, EaseType ease) {
  return Chain(task, {Type::canvasAlpha, Values(from), Values(to), time, ease});
}

// Unlike the canvas version, this leaves the present alpha in place until the first update.
Tween DoGraphicAlpha(Ref<Graphic> target, float from, float to, float time, EaseType ease, Action endInvoke,
                     Caller caller) {
  return Start(target->node, {Type::graphicAlpha, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

Tween DoGraphicAlpha(Tween task, float from, float to, float time, EaseType ease) {
  return Chain(task, {Type::graphicAlpha, Values(from), Values(to), time, ease});
}

Tween DoGraphicAlpha(Ref<Shadow> target, float from, float to, float time, EaseType ease, Action endInvoke,
                     Caller caller) {
  // A Shadow needs its own clip type, because graphicAlpha would look for a Graphic on the node
  // and fade that.
  return Start(target->node, {Type::shadowAlpha, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

Tween DoGraphicColor(Ref<Graphic> target, Color from, Color to, float time, EaseType ease, Action endInvoke,
                     Caller caller) {
  return Start(target->node, {Type::graphicColor, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

Tween DoGraphicColor(Tween task, Color from, Color to, float time, EaseType ease) {
  return Chain(task, {Type::graphicColor, Values(from), Values(to), time, ease});
}

Tween DoSpineColor(Ref<Skeleton> target, Color from, Color to, float time, EaseType ease, Action endInvoke,
                   Caller caller) {
  return Start(target->node, {Type::spineColor, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

Tween DoSpinecColor(Tween task, Color from, Color to, float time, EaseType ease) {
  return Chain(task, {Type::spineColor, Values(from), Values(to), time, ease});
}

Tween DoSprColor(Ref<SpriteRenderer> target, Color from, Color to, float time, EaseType ease, Action endInvoke,
                 Caller caller) {
  // The sprite keeps its own alpha, in line with the later writes, which change only red, green
  // and blue.
  target->color = from.WithAlpha(target->color.a);
  return Start(target->node, {Type::sprColor, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

Tween DoSprSize(Ref<SpriteRenderer> target, Vec2 from, Vec2 to, float time, EaseType ease, Action endInvoke,
                Caller caller) {
  target->size = from;
  return Start(target->node, {Type::sprSize, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

Tween DoAlpha(Ref<SpriteRenderer> target, float from, float to, float time, EaseType ease, Action endInvoke,
              Caller caller) {
  target->SetAlpha(from);
  return Start(target->node, {Type::sprAlpha, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

Tween DoAlpha(Tween task, float from, float to, float time, EaseType ease) {
  return Chain(task, {Type::sprAlpha, Values(from), Values(to), time, ease});
}

Tween DoFillAmount(Ref<Image> target, float from, float to, float time, EaseType ease, Action endInvoke,
                   Caller caller) {
  return Start(target->node, {Type::fillAmount, Values(from), Values(to), time, ease}, std::move(endInvoke), caller);
}

Tween DoFillAmount(Tween task, float from, float to, float time, EaseType ease, Ref<Node> transformOverride) {
  // Read even when an override is given, so a null task fails in either case.
  const Ref<Node> first = FirstTarget(task);
  return Append(task, transformOverride ? transformOverride : first,
                {Type::fillAmount, Values(from), Values(to), time, ease});
}

// Takes no ease, because the colours are never blended: progress only decides when the flashing
// ends.
Tween DoFlashColor(Ref<Graphic> target, Color from, Color to, float time, Action endInvoke, Caller caller) {
  return Start(target->node, {Type::flashColor, Values(from), Values(to), time}, std::move(endInvoke), caller);
}

Tween DoFlashColor(Tween task, Color from, Color to, float time) {
  return Chain(task, {Type::flashColor, Values(from), Values(to), time});
}

Tween DoNumberRoll(Ref<Text> target, float from, float to, float time, NumberRollSign sign, Action endInvoke,
                   Caller caller) {
  return Start(target->node, {Type::numberRoll, Values(from, sign), Values(to, sign), time}, std::move(endInvoke),
               caller);
}

Tween DoNumberRoll(Tween task, float from, float to, float time, NumberRollSign sign) {
  return Chain(task, {Type::numberRoll, Values(from, sign), Values(to, sign), time});
}

// The two ends are not a start and a finish here: the first holds the range and the second the
// resting place. The ease stays linear, so with a range of 0.2 the offset can reach 0.1 halfway
// through.
Tween DoShake(Ref<Node> target, float range, Vec3 from, float time, Action endInvoke, Caller caller) {
  return Start(target, {Type::shakePos, Values(range), from, time}, std::move(endInvoke), caller);
}

Tween DoShake(Tween task, float range, Vec3 from, float time) {
  return Chain(task, {Type::shakePos, Values(range), from, time});
}

Tween DoShakeAnchor(Ref<Node> target, float range, Vec2 pos, float time, Action endInvoke, Caller caller) {
  return Start(target, {Type::shakeAnchor, Values(range), Values(pos), time}, std::move(endInvoke), caller);
}

Tween DoShakeAnchor(Tween task, float range, Vec2 pos, float time) {
  return Chain(task, {Type::shakeAnchor, Values(range), Values(pos), time});
}

Tween DoShake1(Ref<Node> target, float range, Vec3 from, float time, Action endInvoke, float frequency, EaseType ease,
               Caller caller) {
  // A random starting point in the noise keeps shakes begun together from moving in step.
  const float seed = ScreenRandom::Get().Range(0.0f, 1024.0f);
  // The first end packs range, seed and frequency into x, y and z, the order in which NoiseShake
  // reads them.
  return Start(target, {Type::shakePos1, {range, seed, frequency}, from, time, ease}, std::move(endInvoke), caller);
}

Tween DoShow(Ref<Node> target, float from, float to, float time, EaseType ease, Action endInvoke, Caller caller) {
  return DoScale(target, Vec2(from), Vec2(to), time, ease, std::move(endInvoke), caller);
}

Tween DoHide(Ref<Node> target, float time, EaseType ease, Action endInvoke, Caller caller) {
  // Starts from the scale the node has at the call, so hiding in the middle of another scale does
  // not jump.
  return DoScale(target, target->localScale, Vec2(0), time, ease, std::move(endInvoke), caller);
}

// Each half gets half the time, so 0.25 seconds become 0.125 out and 0.125 back. The given ease
// shapes the way out only. The end callback belongs to the task and so waits for both halves.
Tween DoJump(Ref<Node> target, float from, float to, float time, EaseType ease, Action endInvoke, Caller caller) {
  const Tween task = DoScale(target, Vec2(from), Vec2(to), time / 2, ease, std::move(endInvoke), caller);
  return DoScale(task, Vec2(to), Vec2(from), time / 2, EaseType::AcDecelerateStrongly);
}

Tween DoJump(Tween task, float from, float to, float time, EaseType ease) {
  DoScale(task, Vec2(from), Vec2(to), time / 2, ease);
  return DoScale(task, Vec2(to), Vec2(from), time / 2, ease);
}

// The scale at the call is the resting scale, and each round ends exactly on it, so repeats do not
// drift. From a scale of 1, the defaults grow to 1.03 in 2.5 seconds and shrink back in 2.5.
Tween DoBreath(Ref<Node> target, float amplitude, float duration) {
  const Vec3 out = target->localScale;
  const Vec3 in = out * (1 + amplitude);
  // Each round is a new task, so the returned tween stands for the first round only. To end the
  // breathing later, use DoStopBreath.
  const auto breatheAgain = [=] { DoBreath(target, amplitude, duration); };
  DoStopBreath();
  const Tween task =
      Start(target, {Type::scale, out, in, duration / 2, EaseType::AcDecelerate}, breatheAgain, Caller::current());
  Tweens::Instance()->_breathTweenTask = task;
  return Chain(task, {Type::scale, in, out, duration / 2, EaseType::AcDecelerate});
}

// Stop skips the end callback, and that breaks the chain of rounds. The scale stays wherever it
// was.
void DoStopBreath() { Stop(std::exchange(Tweens::Instance()->_breathTweenTask, nullptr)); }

Tween DoLaugh(Ref<Node> target, float moveUpAmount, float scaleAmount, float duration) {
  constexpr int kBounces = 6;
  // The rise, each of the six bounces and the fall take one beat apiece. At the default 1.5
  // seconds a beat is 0.15, and the eight together last about 1.2.
  const float beat = duration * 0.1f;
  const Vec3 low = target->LocalPosition();
  const Vec3 high = low + Vec3(0, moveUpAmount, 0);
  const Vec2 normal = target->localScale;
  const Vec2 stretched = normal + Vec2(0, scaleAmount);

  const Tween task = DoMove(target, low, high, beat, EaseType::Accelerate);
  // Clips play in turn, so all the bouncing happens at the top of the move.
  for (int bounce = 0; bounce < kBounces; ++bounce) {
    DoScale(task, normal, stretched, beat / 2, EaseType::Accelerate);
    DoScale(task, stretched, normal, beat / 2, EaseType::AcDecelerate);
  }
  return DoMove(task, high, low, beat, EaseType::AcDecelerate);
}

Tween DoMoveStageCam(Vec3 from, Vec3 to, float time, EaseType ease, Action endInvoke, Caller caller) {
  const Ref<Tweens> tweens = Tweens::Instance();
  // The replaced move ends where it is, without its end callback.
  Stop(tweens->_stageCamTweenTask);
  tweens->_stageCamTweenTask =
      Start(tweens->node, {Type::moveStageCam, from, to, time, ease}, std::move(endInvoke), caller);
  return tweens->_stageCamTweenTask;
}

Tween DoMoveStageCamRelative(Vec3 diff, float time, EaseType ease, Action endInvoke, Caller caller) {
  // Measured from where the camera is now, not from where a running move was heading: a diff of 10
  // asked for at 5 on the way to 10 leads to 15.
  const Vec3 from = Tweens::Instance()->stageCamera.position();
  return DoMoveStageCam(from, from + diff, time, ease, std::move(endInvoke), caller);
}

}  // namespace quennet::DoTweenConfig
