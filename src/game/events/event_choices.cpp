#include "game/events/event_choices.h"

#include "engine/scene/scene.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/floating_texts.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/tuning.h"
#include "game/core/ui_helpers.h"
#include "game/events/event_flow.h"
#include "game/events/event_view.h"
#include "game/events/keyframes.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;
using Side = EventChoices::Side;

constexpr Side kSides[] = {Side::Left, Side::Right, Side::Middle};
constexpr float kRowY = -7;
constexpr float kBelowScreenY = -13;
/// From the middle of the screen to that of a side button.
constexpr float kSideX = 3;
constexpr float kSlideTime = 8 * AniFrameTime;
/// A choice whose words need more lines, such as a long one with its price under it, grows down by as much as this to
/// hold them at their size: the row has that room above the bottom of the screen, and none below the box above it.
constexpr float kMostGrowth = 1.4f;
/// The room that a choice of more than one line keeps above and below its lines, inside its words' box, so that they
/// keep clear of its rim and of the highlight along its top.
constexpr float kGrownRim = 0.3f;
/// How far a choice's words stand in from the sides of its face, whose ends are rounded; a name that may not break, as
/// "Очередной босс", may come as near as the button template's own inset rather than shrink.
constexpr float kWordsInset = 0.6f;
constexpr float kLeastWordsInset = 0.4f;

float DirectionOf(Side side) { return side == Side::Left ? -1.f : side == Side::Right ? 1.f : 0.f; }

}  // namespace

EventChoices::EventChoices(GameMain& game) : Topic(game) {
  Bind(event_btn_left, "event_btn_left");
  Bind(event_btn_right, "event_btn_right");
  Bind(event_btn_mid, "event_btn_mid");
}

Ref<Button> EventChoices::ButtonAt(Side side) const {
  return side == Side::Left ? event_btn_left : side == Side::Right ? event_btn_right : event_btn_mid;
}

float EventChoices::Scale() const { return game.screenFit->CappedScale(); }

Vec3 EventChoices::ShownPos(Side side) const { return {DirectionOf(side) * kSideX * Scale(), kRowY, 0}; }

Vec3 EventChoices::HiddenPos(Side side, float scale) const {
  if (side == Side::Middle) return {0, kBelowScreenY, 0};
  return {DirectionOf(side) * (game.roots->uiRoot->Size().x / 2 + kSideX * scale), kRowY, 0};
}

void EventChoices::HideAll() {
  for (const Side side : kSides) Hide(side);
}

void EventChoices::Hide(Side side) {
  ButtonAt(side)->node->SetActive(false);
  ButtonAt(side)->node->SetScale(Scale());
}

void EventChoices::Offer(Side side, const EventSelectBtnInfo& info) {
  game.events->event_clickable = false;
  game.eventView->ShowMarker(false);

  const Ref<Button> button = ButtonAt(side);
  button->interactable = false;
  button->onClick.Set([=, this] { ClickSelectBtn(side, info); });
  SetText(button->node, "tmp", info.name);
  FitHeight(*button->node);
  ownHeights[static_cast<size_t>(side)] = button->node->sizeDelta.y;
  Show(button->node, "moneyBlock", !info.CheckSatisfyReq(game.run->dungeonMoney));
  button->node->SetActive(true);
  EvenHeights();
  button->node->SetLocalPosition(HiddenPos(side, Scale()));
  DoMove(button->node, HiddenPos(side, Scale()), ShownPos(side), kSlideTime, EaseType::Overshoot,
         [=] { button->interactable = true; });
}

// Its two sides hold the next choice's and its top the box's: it grows only downwards, its top and the place it slides
// to staying where they are, and only as far as the row has room.
void EventChoices::FitHeight(Node& button) {
  if (!designedHeight) designedHeight = button.sizeDelta.y;
  button.sizeDelta.y = *designedHeight;
  button.pivot.y = 0.5f;
  const Text& words = *button.Get<Text>("tmp");
  // Judged as tall as the choice may grow, so that only a line too long for the width counts.
  button.sizeDelta.y = *designedHeight + kMostGrowth;
  words.node->sizeDelta.x = -2 * kWordsInset;
  if (const float inset = words.ShownSize(); inset < words.fontSize) {
    words.node->sizeDelta.x = -2 * kLeastWordsInset;
    if (words.ShownSize() <= inset) words.node->sizeDelta.x = -2 * kWordsInset;
  }
  button.sizeDelta.y = *designedHeight;
  // Its lines keep a rim above and below them, as its one line has at the designed height: two lines that only just
  // fit stood on its top rim ("Buy the rune" over its price), and it grows for them as for more.
  const float lacking = words.PreferredHeight() + 2 * kGrownRim - words.node->Size().y;
  button.sizeDelta.y += std::clamp(lacking, 0.f, kMostGrowth);
  button.pivot.y = 1 - *designedHeight / 2 / button.sizeDelta.y;
}

// The choices of one row stand as tall as the tallest of them: a choice grown for its lines beside one of a line read
// as two sizes of button.
void EventChoices::EvenHeights() {
  float tallest = 0;
  for (const Side side : kSides) {
    if (ButtonAt(side)->node->IsActiveSelf()) tallest = std::max(tallest, ownHeights[static_cast<size_t>(side)]);
  }
  if (!designedHeight || tallest <= 0) return;
  for (const Side side : kSides) {
    Node& button = *ButtonAt(side)->node;
    if (!button.IsActiveSelf()) continue;
    button.sizeDelta.y = tallest;
    button.pivot.y = 1 - *designedHeight / 2 / tallest;
  }
}

void EventChoices::ClickSelectBtn(Side side, const EventSelectBtnInfo& info) {
  if (!info.CheckSatisfyReq(game.run->dungeonMoney)) return Refuse(ButtonAt(side));
  chosen = true;
  game.sound->PlayClick();
  for (const Side each : kSides) {
    ButtonAt(each)->interactable = false;
    if (each != side) SlideAway(each);
  }

  const Ref<Node> pressed = ButtonAt(side)->node;
  const float scale = Scale();
  PopScale(pressed, {scale, 1.35f * scale, 1.11f * scale, 1.16f * scale}, [=, this] {
    DoMove(pressed, pressed->LocalPosition(), HiddenPos(side, 1), kTime, kEaseOut, [=, this] {
      Hide(side);
      Follow(info);
    });
  });
}

// A choice that costs more coins than the hero carries says so, in the shops' words, as it shakes: the shading alone
// read as a button that does nothing.
void EventChoices::Refuse(Ref<Button> button) {
  button->interactable = false;
  // Beneath it, over the strip above the purse: above, the words would cover its own and the box's.
  const Node& face = *button->node;
  const Vec3 bottom = face.TransformPoint({face.LocalRect().At({0.5f, 0}), 0});
  game.floatingTexts->MakeShopHintFontBeneath(Vec2(bottom), Tr("shop_moneyNeed"), kRed);
  PlaySfx(game.sound->sfx_ui_purchase_fail);
  DoShake(button->node, 0.25f, button->node->LocalPosition(), kTime, [=, this] { button->interactable = !chosen; });
}

void EventChoices::SlideAway(Side side) {
  const bool middle = side == Side::Middle;
  DoMove(ButtonAt(side)->node, ShownPos(side), HiddenPos(side, Scale()), middle ? kSlideTime : kTime,
         middle ? EaseType::Overshoot : kEaseOut, [=, this] { Hide(side); });
}

void EventChoices::Follow(const EventSelectBtnInfo& info) {
  chosen = false;
  if (info.func == EventSelectBtnInfo::Func::继续) {
    game.run->AddMoney(-info.reqNum);
  } else {
    game.events->JumpBefore(info.reqItemId);
  }
  game.events->EventNext();
}

}  // namespace quennet
