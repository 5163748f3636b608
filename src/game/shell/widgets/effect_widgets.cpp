/*
 * Drives small visual, sound and toggle behaviours from the engine's start, enable and update
 * callbacks. The components share no state with one another; several read game-wide objects such
 * as the screen fit, the event flow and the debug flags. Scrolling, scaling and toast poses are
 * worked out afresh from the current time, screen or age, while the self-destroying timer counts
 * its own field down. Public methods such as the toast's hold and the outline's refresh let other
 * code change a component between callbacks.
 */
#include "game/shell/widgets/effect_widgets.h"

#include <algorithm>

#include "base/text.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/time.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "framework/resources/game_config_so.h"
#include "framework/tween/ease.h"
#include "game/core/game_main.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/events/event_flow.h"
#include "game/events/event_view.h"
#include "game/runes/rune_bar.h"

namespace quennet {

void UVscroll::Describe(Properties& properties) {
  properties.Add("materialId", materialId);
  properties.Add("scrollSpeedX", scrollSpeedX);
  properties.Add("scrollSpeedY", scrollSpeedY);
}

// The index counts through the graphics of the whole subtree, so adding or reordering graphics
// below this node can change which one scrolls.
void UVscroll::OnStart() { rend = node->AllInTree<Graphic>()[materialId]; }

void UVscroll::OnUpdate() {
  // Taken from absolute time instead of being accumulated: a speed of 0.5 gives an offset of 1.5
  // after 3 seconds. Changing the speed while running therefore makes the picture jump.
  rend->material.textureOffset = Vec2(scrollSpeedX, scrollSpeedY) * static_cast<float>(Time::Get().time);
}

void AutoDestory::Describe(Properties& properties) { properties.Add("time", time); }

void AutoDestory::OnUpdate() {
  // The public field is itself the countdown, so other code can prolong the node's life by raising
  // it. Left at 0, it destroys the node on the first update.
  time -= Time::Get().deltaTime;
  if (time <= 0) Destroy(node);
}

void Vfx_EventGetRune::Describe(Properties& properties) { properties.Add("runeId", runeId); }

void Vfx_EventGetRune::OnStart() {
  // Decided once, at the start: if the event view is not showing by then, no rune will fly for
  // this effect.
  if (!Game().eventView->root_event->IsActiveInHierarchy()) return;
  Action& onEventEnd = Game().events->OnEventEnd;
  // Wraps the earlier callback so that it still runs, and runs first. The rune id is copied, so
  // the callback does not need this component to be alive when the event ends.
  onEventEnd = [earlier = onEventEnd, id = runeId] {
    Invoke(earlier);
    Game().runeBar->MakeFlyRuneVfx({0, 0, 0}, id, RuneType::通用饰品);
  };
}

void Vfx_FitScale::Describe(Properties& properties) {
  properties.Add("maxScaleOne", maxScaleOne);
  properties.Add("minScaleOne", minScaleOne);
  properties.Add("offsetList", offsetList);
}

float Vfx_FitScale::Scale() const {
  // A node of the starting scene may awaken before the controller.
  float scale = GameMain::instance && Game().screenFit ? Game().screenFit->ScreenScale() : 1;
  // With both limits set, the result is exactly 1 on every screen.
  if (maxScaleOne) scale = std::min(scale, 1.f);
  if (minScaleOne) scale = std::max(scale, 1.f);
  return scale;
}

void Vfx_FitScale::OnEnable() {
  OnUpdate();
  const float scale = Scale();
  // Keeps offset times scale constant by undoing the last division before making the new one. An
  // offset of 100 becomes 50 at scale 2, then 50 * 2 / 4 = 25 at scale 4, and appears at 100 both
  // times.
  for (const Ref<Node>& child : offsetList) {
    if (child) child->SetLocalPosition(child->LocalPosition() * offsetScale / scale);
  }
  // Must change together with the positions above, or the next enabling would correct them by the
  // wrong ratio.
  offsetScale = scale;
}

void Vfx_FitScale::OnUpdate() { node->SetScale(Scale()); }

void Visual_SpriteCtrl::Describe(Properties& properties) {
  properties.Add("overrideTintTargetCol", overrideTintTargetCol);
  properties.Add("tintTargetColOverride", tintTargetColOverride);
  properties.Add("overrideTintTargetCtrl", overrideTintTargetCtrl);
  properties.Add("power", tintTargetCtrlOverrides.power);
  properties.Add("range", tintTargetCtrlOverrides.range);
  properties.Add("endPoint", tintTargetCtrlOverrides.endPoint);
}

// A node without a sprite renderer is allowed: the null is caught each time the visuals are
// applied.
void Visual_SpriteCtrl::OnAwake() { _renderer = node->TryGet<SpriteRenderer>(); }

void Visual_SpriteCtrl::ApplyVisualsTo(Ref<SpriteRenderer> renderer) const {
  if (!renderer || !renderer->sprite) return;
  Material& material = renderer->material;
  // To its shader, every sprite is a whole texture: the atlas is the renderer's own affair.
  material.SetVector("_UvSts", {0, 0, 1, 1});
  const Vec2 flipped(renderer->flipX, renderer->flipY);
  // The first two numbers are signs and the last two are flags: flipped in x only gives (-1, 1, 1,
  // 0).
  material.SetVector("_SpriteFlip", {1.f - 2.f * flipped, flipped});
  // Clearing an override flag later only stops the writing; the material keeps the last value it
  // was given.
  if (overrideTintTargetCol) material.SetColor("_TintBlendTgtCol", tintTargetColOverride);
  if (overrideTintTargetCtrl) {
    const auto& [power, range, endPoint] = tintTargetCtrlOverrides;
    material.SetVector("_TintBlendCtrls", {power, range, endPoint});
  }
}

void OutLineSeter::Describe(Properties& properties) { properties.Add("color", color); }

// The colour is copied into the text, so code that changes it on an enabled node must call this
// again.
void OutLineSeter::Refresh() { node->Get<Text>()->outlineColor = color; }

void SfxOneShot::Describe(Properties& properties) { properties.Add("path", path); }

void SfxOneShot::OnStart() { PlaySfx(path); }

void BattleDebugConfigUguiTgl::Describe(Properties& properties) { properties.Add("flag", flag); }

void BattleDebugConfigUguiTgl::OnStart() {
  const Ref<Toggle> toggle = node->Get<Toggle>();
  // Shows the stored flag without raising the change event, so opening the panel writes nothing
  // back to the configuration.
  toggle->SetOnWithoutNotify(GameConfigSo::Instance()->HasDebugFlag(static_cast<GameConfigSo::BattleDebugFlags>(flag)));
  toggle->onValueChanged.Add([self = Ref(this)](bool on) { self->OnTgl(on); });
}

void BattleDebugConfigUguiTgl::OnTgl(bool on) const {
  GameConfigSo::Instance()->SetDebugFlag(static_cast<GameConfigSo::BattleDebugFlags>(flag), on);
}

void ToastMotion::HoldFor(std::string_view text) {
  // About as long as it takes to read it, on top of a short look.
  constexpr float kLook = 1.0f;
  constexpr float kPerLetter = 0.04f;
  constexpr float kLongest = 5.0f;
  // Counts decoded characters, not bytes. Ten letters come to 1.4 seconds and are raised to 1.6,
  // thirty rest for 2.2, and a hundred or more stay at 5.
  restSeconds = std::clamp(kLook + kPerLetter * static_cast<float>(DecodeUtf8(text).size()), kShortestRest, kLongest);
  age = 0;
  Pose();
}

void ToastMotion::OnEnable() {
  // Lets a toast be reused: its age starts again, but the rest time from the last hold is kept.
  age = 0;
  Pose();
}

void ToastMotion::OnUpdate() {
  // Unscaled time keeps the toast moving when the game's time is slowed or stopped.
  age += Time::Get().unscaledDeltaTime;
  Pose();
}

void ToastMotion::Pose() {
  constexpr float kPopSeconds = 0.2f;
  constexpr float kLeaveSeconds = 0.4f;

  // Stays 0 through the pop and the rest. With a rest of 1.6 seconds, leaving starts at age 1.8,
  // is half done at 2.0 and ends at 2.2.
  const float leaving = Clamp01((age - kPopSeconds - restSeconds) / kLeaveSeconds);
  const Ref<Node> bubble = node->Child(0);
  bubble->SetScale(Ease(EaseType::Overshoot, Clamp01(age / kPopSeconds)));
  bubble->anchoredPosition.y = kRise * Ease(EaseType::Accelerate, leaving);
  node->Get<CanvasGroup>()->alpha = 1 - leaving;
  if (leaving >= 1) node->SetActive(false);
}

}  // namespace quennet
