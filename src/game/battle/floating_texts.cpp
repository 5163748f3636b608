/*
 * Makes the short-lived texts and icons of the interface from two templates, vfx_tempTxt and
 * vfx_tempImg. Texts start in MakeTempFont, and each kind then adds its own chain of moves and
 * fades. The destruction of the node is tied to the end of such a chain, so callers may adjust a
 * returned label but should not keep it. Lengths given through Frames are counted in animation
 * frames, the others in seconds.
 */
#include "game/battle/floating_texts.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/effects.h"
#include "game/battle/hero_hp.h"
#include "game/battle/keyframes.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/core/ui_helpers.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_views.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

/// How far a shop's hint rises before it fades.
constexpr float kShopHintRise = 0.5f;

/// Fades a new text in as it rises to its place. Returns the fade and the move, to go on from.
std::pair<Tween, Tween> Arrive(Ref<Text> label, Vec2 at, Color color) {
  // Starts invisible and 0.74 below its place, arriving in three frames. The destruction is
  // attached here, but callers append to both tweens, and it takes effect when the fade's chain is
  // over.
  label->color = color.WithAlpha(0);
  const Tween fade = DoGraphicAlpha(label, 0, 1, Frames(3), kEaseOut, [node = label->node] { Destroy(node); });
  return {fade, KeyedMove(label->node, at - Vec2(0, 0.74f), {{3, at}}, kEaseOut)};
}

}  // namespace

void EdgeToReadAnywhere(Text& label) {
  const Color color = label.color;
  // Weighs the channels by how bright they look. Pure red gives 0.2126 and gets the pale edge;
  // yellow gives 0.9278 and keeps its own.
  const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
  if (luminance < 0.5f) GivePaleEdge(label);
}

void GivePaleEdge(Text& label) {
  constexpr Color kPaleEdge{1, 0.96f, 0.9f};
  constexpr float kPaleEdgeWidth = 0.16f;
  // An edge that is already wider keeps its width and only changes colour.
  label.outline = std::max(label.outline, kPaleEdgeWidth);
  label.outlineColor = kPaleEdge;
}

FloatingTexts::FloatingTexts(GameMain& game) : Topic(game) {
  Bind(vfx_tempTxt, "vfx_tempTxt");
  Bind(vfx_tempImg, "vfx_tempImg");
}

Ref<Text> FloatingTexts::MakeTempFont(Vec2 at, const std::string& text) {
  return SetText(game.effects->MakeNormalVfx(at, vfx_tempTxt, 0), "", text);
}

float FloatingTexts::TempFontSize() const { return vfx_tempTxt->Get<Text>()->fontSize; }

void FloatingTexts::MakeFlyFont(Vec2 at, const std::string& text, Color color) {
  const auto [fade, move] = Arrive(MakeTempFont(at, text), at, color);
  // Fade and move are extended by the same spans, 3 + 31 + 3 frames, so the text leaves as it
  // vanishes.
  DoGraphicAlpha(DoDelay(fade, Frames(31)), 1, 0, Frames(3));
  DoMove(DoDelay(move, Frames(31)), {at, 0}, {at.x, at.y + 0.35f, 0}, Frames(3));
}

void FloatingTexts::MakeFlyFontFlash(Vec2 at, const std::string& text, Color color) {
  const Ref<Text> label = MakeTempFont(at, text);
  const auto [fade, move] = Arrive(label, at, color);
  // The swelling takes 10 + 5 + 10 frames, as long as the arrival, hold and exit together (3 + 12
  // + 10).
  KeyedScale(label->node, Vec2(1), {{10, Vec2(1.5f), EaseType::Bounce}, {5, Vec2(1.5f)}, {10, Vec2(1)}}, kEaseInOut);
  DoGraphicAlpha(DoDelay(fade, Frames(12)), 1, 0, Frames(10), EaseType::Linear);
  DoMove(DoDelay(move, Frames(12)), {at, 0}, {at.x, at.y + 1.5f, 0}, Frames(10));
}

Ref<Text> FloatingTexts::MakeRuneEffectFont(Vec2 at, const std::string& text, float duration) {
  const Ref<Text> label = MakeTempFont(at - Vec2(0, 1.5f), text);
  const Ref<Node> node = label->node;
  // Both tweens must run on real time: with the time scale at 0, one left on game time would stand
  // still while the other went on.
  SwitchRealTimeUpdate(DoGraphicAlpha(label, 1, 0, duration, EaseType::Linear));
  SwitchRealTimeUpdate(
      DoMove(node, {at.x, at.y - 1.5f, 0}, {at.x, at.y - 1, 0}, duration, EaseType::Linear, [node] { Destroy(node); }));
  return label;
}

Ref<Text> FloatingTexts::MakeRuneEffectFont(const RunePtr& rune, const std::string& text, float duration) {
  const auto slot = game.runeBar->GetRuneUiItem(rune);
  return MakeRuneEffectFont(slot ? slot->transform->Position() : game.heroHp->PlayerUiPos(), text, duration);
}

void FloatingTexts::MakeRuneFontVfx(const RunePtr& rune, const std::string& text, Color color, float duration) {
  MakeRuneEffectFont(rune, text, duration)->color = color;
}

Ref<Text> FloatingTexts::MakeShopHintFont(Vec2 at, const std::string& text, Color color, float fontScale) {
  return RiseAndFade(MakeTempFont(at, text), color, fontScale);
}

Ref<Text> FloatingTexts::MakeShopHintFontBeneath(Vec2 top, const std::string& text, Color color) {
  const Ref<Text> label = MakeTempFont(top, text);
  // Leaves room for the rise and half the text's height. With `top` at 3 and a height of 0.4, the
  // centre starts at 2.3 and the upper edge at 2.5, which the rise of 0.5 brings to 3.
  label->node->SetLocalPosition({top - Vec2(0, kShopHintRise + 0.5f * label->PreferredHeight()), 0});
  // Sets the colour, which the choice of edge below depends on.
  RiseAndFade(label, color, 1);
  // What lies beneath a bar is the scene's own art, of any colour.
  EdgeToReadAnywhere(*label);
  return label;
}

Ref<Text> FloatingTexts::RiseAndFade(Ref<Text> label, Color color, float fontScale) {
  const Ref<Node> node = label->node;
  label->fontSize *= fontScale;
  label->color = color;
  // The order matters: the width is measured at the final font size, the node is brought inside
  // the screen with that width, and only then is the start of the rise read.
  node->sizeDelta.x = std::min(label->PreferredWidth(), game.roots->uiRoot->sizeDelta.x - 1);
  game.runeShopPanel->SetInsideScreen(node);

  const Vec3 from = node->LocalPosition();
  DoGraphicAlpha(DoMove(node, from, from + Vec3(0, kShopHintRise, 0), 1, kEaseOut, [node] { Destroy(node); }), 1, 0, 1);
  return label;
}

Ref<Node> FloatingTexts::MakeTempImg(Vec2 at, const Sprite* sprite) {
  const Ref<Node> icon = game.effects->MakeNormalVfx(at, vfx_tempImg, 0);
  SetSprite(icon, "icon", sprite);
  return icon;
}

void FloatingTexts::DoRuneActiveIcon(Ref<Node> icon, Vec3 from) {
  constexpr float kBackAlpha = 0.5f;
  icon->Get<Image>("bg")->SetAlpha(kBackAlpha);
  // Pops to 1.77, holds for a frame, dips to 0.91 and settles at 1, eight frames in all, before
  // the rise begins.
  KeyedScale(icon, Vec2(0), {{3, Vec2(1.77f)}, {1, Vec2(1.77f)}, {2, Vec2(0.91f)}, {2, Vec2(1)}}, EaseType::Linear,
             [icon, at = Vec2(from)] {
               // The icon may have been destroyed while it popped.
               if (!icon) return;
               KeyedMove(icon, at, {{10, at + Vec2(0, 1.74f)}, {25, at + Vec2(0, 2)}}, EaseType::Linear,
                         [icon] { Destroy(icon); });
               // Icon and background fade after the first 10 frames of the rise and end with it,
               // at frame 35.
               DoGraphicAlpha(DoDelay(icon->Find("icon"), Frames(10)), 1, 0, Frames(25), EaseType::Linear);
               DoGraphicAlpha(DoDelay(icon->Find("bg"), Frames(10)), kBackAlpha, 0, Frames(25), EaseType::Linear);
             });
}

}  // namespace quennet
