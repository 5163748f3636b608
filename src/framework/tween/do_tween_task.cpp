/*
 * Plays a task's clips one at a time and writes each clip's current value to its target. A task
 * update advances the clip at its index; the clip adds the time, eases its progress, writes the
 * property for its type and then runs its callback. Components are looked up once, when the clip
 * is built. A missing target ends a clip early, so a task always moves on to its end.
 */
#include "framework/tween/do_tween_task.h"

#include <cmath>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/random.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/enum_names.h"
#include "framework/tween/tweens.h"

namespace quennet {
namespace {

using enum DoTweenClipType;

// In the order of the enum, since position alone ties a name to its value. A new type goes at the
// same place in both.
constexpr std::string_view kTypeNames[] = {"delay",      "scale",        "move",        "moveAnchor",   "rotate",
                                           "sprAlpha",   "graphicAlpha", "shakePos",    "canvasAlpha",  "graphicColor",
                                           "sizeDelta",  "moveWorld",    "shakeAnchor", "fillAmount",   "tempUpdate",
                                           "flashColor", "spineColor",   "sprColor",    "moveStageCam", "sprSize",
                                           "rotateL",    "numberRoll",   "shadowAlpha", "shakePos1"};

// Keeping the alpha lets a colour clip run beside a fade without undoing it.
void SetRgb(Graphic& graphic, Vec3 rgb) { graphic.color = {rgb.r, rgb.g, rgb.b, graphic.color.a}; }

// Shows one decimal only when it is not zero after rounding: 12.34 gives 12.3, while 2.98 rounds
// to 30 tenths and gives 3.
std::string RollingNumber(float value, NumberRollSign sign) {
  const std::string prefix = sign == NumberRollSign::mul ? "x" : sign == NumberRollSign::add ? "+" : "";
  const int64_t tenths = TruncateToInt64(Round(value * 10));
  return prefix + (tenths % 10 == 0 ? std::to_string(tenths / 10) : Format("{0:0.0}", value));
}

}  // namespace

std::optional<DoTweenClipType> DoTweenClipTypeNamed(std::string_view name) {
  return MemberNamed<DoTweenClipType>(kTypeNames, name);
}

DoTweenClip::DoTweenClip(Ref<Node> target, Vec3 from, Vec3 to, DoTweenClipType type, float duration, EaseType ease,
                         OnUpdate onAfterUpdate)
    : transform(target),
      fromVal(from),
      toVal(to),
      aniType(type),
      easeType(ease),
      allTime(duration),
      invoke(std::move(onAfterUpdate)) {
  // Write flips this before use, so the first frame shows fromVal and the second toVal.
  if (type == flashColor) flash = true;
  if (transform) FindComponent();
}

void DoTweenClip::FindComponent() {
  switch (aniType) {
    case sprAlpha:
    case sprColor:
    case sprSize: spr = transform->TryGet<SpriteRenderer>(); break;
    case graphicAlpha:
    case graphicColor:
    case flashColor: graphic = transform->TryGet<Graphic>(); break;
    case canvasAlpha: canvasGroup = transform->TryGet<CanvasGroup>(); break;
    case fillAmount: image = transform->TryGet<Image>(); break;
    case spineColor: spine = transform->TryGet<Skeleton>(); break;
    case numberRoll: tmp = transform->TryGet<Text>(); break;
    case shadowAlpha: shadow = transform->TryGet<Shadow>(); break;
    // The remaining types drive the node itself, the stage camera or nothing, and need no
    // component.
    default: break;
  }
}

bool DoTweenClip::Update(float dt) {
  countingTime += dt;
  const bool timeIsUp = countingTime >= allTime;
  // The value is written even when the time is up, so the last update shows progress 1. A duration
  // of 0 finishes on its first update.
  return !updateInfo(Progress()) || timeIsUp;
}

bool DoTweenClip::updateInfo(float progress) {
  // Checked before the delay, so a delay also ends early when its target is gone.
  if (!transform) return false;
  if (aniType == delay) return true;
  Write(Ease(easeType, Clamp01(progress)));
  // A copy, as the callback may replace itself.
  if (invoke) OnUpdate{invoke}(*this);
  return true;
}

void DoTweenClip::Write(float eased) {
  // At the end toVal is taken as it is, because the sum could miss it by a rounding error.
  const Vec3 value = eased == 1 ? toVal : fromVal + eased * (toVal - fromVal);
  switch (aniType) {
    case scale: transform->localScale = {value.x, value.y, 1}; break;
    case move: transform->SetLocalPosition(value); break;
    case moveAnchor: transform->anchoredPosition = value; break;
    case moveWorld: transform->SetPosition(value); break;
    case rotate: transform->SetRotation(Euler(value)); break;
    case rotateL: transform->localRotation = Euler(value); break;
    case sizeDelta: transform->sizeDelta = value; break;
    case shakePos: transform->SetLocalPosition(RandomShake(eased)); break;
    case shakeAnchor: transform->anchoredPosition = RandomShake(eased); break;
    case shakePos1: transform->SetLocalPosition(NoiseShake(eased)); break;
    case sprAlpha: spr->SetAlpha(value.x); break;
    case sprColor: SetRgb(*spr, value); break;
    case sprSize: spr->size = value; break;
    case graphicAlpha: graphic->SetAlpha(value.x); break;
    case graphicColor: SetRgb(*graphic, value); break;
    case canvasAlpha: canvasGroup->alpha = value.x; break;
    case fillAmount: image->fillAmount = value.x; break;
    case spineColor: SetRgb(*spine, value); break;
    case shadowAlpha: shadow->effectColor.a = value.x; break;
    case numberRoll: tmp->text = RollingNumber(value.x, static_cast<NumberRollSign>(RoundToInt(value.y))); break;
    case moveStageCam: Tweens::Instance()->stageCamera.setPosition(value); break;
    case flashColor:
      if (flash) flash = !*flash;
      // The test on eased makes the flashing end on fromVal, whichever turn it was.
      SetRgb(*graphic, eased < 1 && flash == true ? toVal : fromVal);
      break;
    case delay:
    case tempUpdate: break;
  }
}

/// Grows to the full range, then snaps back.
Vec3 DoTweenClip::RandomShake(float eased) const {
  // A new random point on every write. With a range of 0.2 and eased at 0.5, the offset stays
  // within 0.1, and z keeps its resting value.
  return eased >= 1 ? toVal : toVal + Vec3(eased * fromVal.x * ScreenRandom::Get().InsideUnitCircle(), 0);
}

/// Starts at the full range and dies away.
Vec3 DoTweenClip::NoiseShake(float eased) const {
  if (eased >= 1) return toVal;
  const float range = fromVal.x;
  const float seed = fromVal.y;
  const float frequency = fromVal.z;
  // Follows the clip's elapsed time, not its progress, so a longer shake has more swings, not
  // slower ones.
  const float s = seed + frequency * countingTime;
  // Different offsets give x and y separate paths through the noise.
  const Vec2 noise(PerlinNoise(s, s + 5.17f), PerlinNoise(s, s + 47.69f));
  // Noise from 0 to 1 is spread over -1 to 1 and then faded: range 0.2, noise 0.75 and eased 0.5
  // give 0.2 * 0.5 * 0.5 = 0.05.
  return toVal + Vec3(range * (2.0f * noise - 1.0f) * (1 - eased), 0);
}

bool DoTweenTask::Update(float dt) {
  if (!clips.HasIndex(index)) return true;
  const auto clip = clips[index];  // Its callback may change the list.
  // Time left over is not handed on. With steps of 0.06, a clip of 0.1 seconds ends at 0.12 and
  // the next starts from 0.
  if (clip->Update(dt)) ++index;
  return false;
}

// Rewinds the times only; the properties already written stay until the clips play again.
void DoTweenTask::Reset() {
  index = 0;
  for (const auto& clip : clips) clip->Reset();
}

Ref<Node> DoTweenTask::GetCurrentTarget() const { return clips.HasIndex(index) ? clips[index]->transform : nullptr; }

// The index counts from 0 and equals the clip count once all have played, when the name is empty.
std::string DoTweenTask::ToString() const {
  const Ref<Node> target = GetCurrentTarget();
  return fmt::format("[{}/{}]{}[{}:{}]", index, clips.Count(), target ? target->name : "", callerFile, callerLine);
}

}  // namespace quennet
