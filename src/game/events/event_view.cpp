#include "game/events/event_view.h"

#include "engine/scene/scene.h"
#include "engine/services/resources.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/resources/res_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/sound.h"
#include "game/core/tuning.h"
#include "game/data/localization.h"
#include "game/events/event_flow.h"
#include "game/events/event_gift.h"
#include "game/events/event_portrait.h"
#include "game/events/keyframes.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

constexpr float kFrame = AniFrameTime;
constexpr float kShadeTime = 13 * kFrame;
constexpr float kWipeTime = 14 * kFrame;
constexpr float kQuickFade = 5 * kFrame;
constexpr float kBoxY = -2.4f;
/// What the name's strip takes from the top of the lines' room in the box, beyond the margin of a plain box.
constexpr float kNameStripRoom = 0.75f;
/// Between the box and each side of a window narrower than the designed one, as there.
constexpr float kBoxSideRoom = 0.7f;
/// As far as the box grows upwards for a long line, over the speaker's feet; what is longer shrinks to fit.
constexpr float kMostGrowth = 1.6f;
/// Half the width of the marker's arrow as drawn, its triangle and outline, at the marker's full size.
constexpr float kArrowHalfWidth = 0.32f;
/// Between the lines' end and the arrow.
constexpr float kArrowRoom = 0.2f;

void FadeTo(Ref<Graphic> graphic, float alpha, Action onEnd = {}) {
  DoGraphicAlpha(graphic, graphic->color.a, alpha, kQuickFade, kEaseOut, std::move(onEnd));
}

}  // namespace

EventView::EventView(GameMain& game) : Topic(game) {
  Bind(root_event, "root_event");
  Bind(event_bgImg, "event_bgImg");
  Bind(event_bgShade, "event_bgShade");
  Bind(event_info_bg, "event_info_bg");
  Bind(event_info_dialogBoneFollow, "event_info_bg");
  Bind(event_tmp_name, "event_tmp_name");
  Bind(event_tmp_info, "event_tmp_info");
  Bind(event_hintClick, "event_hintClick");
  Bind(event_btn_click, "event_btn_click");
  Bind(event_loveRoot, "event_loveRoot");
  Bind(event_full_root, "event_full_root");
  Bind(event_full_bg, "event_full_bg");
  Bind(event_full_tmp, "event_full_tmp");
}

Ref<Node> EventView::BoxHolder() const { return event_info_bg->node->Parent(); }

void EventView::FitToWidth(float screenWidth, float scale) {
  Node& box = *event_info_bg->node;
  if (!boxDesign) boxDesign = Vec3(box.sizeDelta, box.pivot.y);
  markerScale = scale;
  Node& name = *event_tmp_name->node;
  if (!nameWidthDesign) nameWidthDesign = name.sizeDelta.x;
  box.sizeDelta.x = std::min(boxDesign->x, screenWidth - 2 * kBoxSideRoom);
  // The name's strip is as much narrower as the box.
  name.sizeDelta.x = *nameWidthDesign + box.sizeDelta.x - boxDesign->x;
  FitMarker();
  FitBoxToLines();
}

void EventView::FitMarker() {
  const Node& box = *event_info_bg->node;
  if (!markerDesign) markerDesign = event_hintClick->LocalPosition();
  if (!boxDesign) boxDesign = Vec3(box.sizeDelta, box.pivot.y);
  // Its distances from the box's side and foot shrink with it; the foot stays where it was drawn, however tall the box.
  const float fromSide = (boxDesign->x / 2 - markerDesign->x) * markerScale;
  const float foot = kBoxY - boxDesign->y * boxDesign->z;
  const bool fromTheRight = game.localization->localizationType == LocalizationType::ar;
  const float x = box.sizeDelta.x / 2 - fromSide;
  event_hintClick->SetLocalPosition({fromTheRight ? -x : x, foot + (markerDesign->y - foot) * markerScale, 0});

  // The lines end where the marker stands, and keep its arrow's width and a gap from it.
  Node& lines = *event_tmp_info->node->Parent();
  if (!linesSidesDesign) {
    const float left = lines.anchoredPosition.x - lines.sizeDelta.x * lines.pivot.x;
    linesSidesDesign = Vec2(left, -lines.sizeDelta.x - left);
  }
  const float clear = std::max(linesSidesDesign->y, fromSide + kArrowHalfWidth * markerScale + kArrowRoom);
  const float left = fromTheRight ? clear : linesSidesDesign->x;
  const float right = fromTheRight ? linesSidesDesign->x : clear;
  lines.sizeDelta.x = -left - right;
  lines.anchoredPosition.x = left + lines.sizeDelta.x * lines.pivot.x;
}

void EventView::FitBoxToLines() {
  Node& box = *event_info_bg->node;
  if (!boxDesign) boxDesign = Vec3(box.sizeDelta, box.pivot.y);
  box.sizeDelta.y = boxDesign->y;
  box.pivot.y = boxDesign->z;
  const Text& words = *event_tmp_info;
  const float lacking = words.PreferredHeight() - words.node->Size().y;
  if (lacking <= 0) return;
  // Its foot keeps its place over the choices.
  box.sizeDelta.y += std::min(lacking, kMostGrowth);
  box.pivot.y = boxDesign->y * boxDesign->z / box.sizeDelta.y;
}

void EventView::FitBackdrop(float screenHeight) {
  Node& backdrop = *event_bgImg->node;
  if (!backdropDesign) backdropDesign = backdrop.sizeDelta.y;
  // Its copies stand side by side as high as it is, so a taller backdrop keeps its shape and still fills the width.
  backdrop.sizeDelta.y = std::max(*backdropDesign, screenHeight);
}

void EventView::RefreshRibbon() {
  const bool named = !itemShown && !event_tmp_name->text.empty();
  event_info_bg->sprite = Resources::Get().LoadSprite(named ? "Event/dialogue_box" : "Event/dialogue_box_plain");
  // The plain box has no strip for a name at its top: the lines take that room, and a long one keeps its size.
  Node& lines = *event_tmp_info->node->Parent();
  if (!linesDesign) linesDesign = Vec2(lines.anchoredPosition.y, lines.sizeDelta.y);
  const float gained = named ? 0 : kNameStripRoom;
  lines.sizeDelta.y = linesDesign->y + gained;
  lines.anchoredPosition.y = linesDesign->x + gained * (1 - lines.pivot.y);
  FitBoxToLines();
}

void EventView::FadeInBlank(Action onEnd) {
  event_DialogActive = event_waitingDialogActive = inFullBlack = itemShown = false;
  event_bg_temp = nullptr;
  root_event->SetActive(true);
  for (const Ref<Node>& node : {event_hintClick, event_loveRoot, event_full_root}) node->SetActive(false);
  BindBoxToBone("");
  BoxHolder()->SetLocalPosition({0, kBoxY, 0});
  event_tmp_info->text.clear();
  event_tmp_name->SetAlpha(0);
  event_tmp_info->SetAlpha(0);
  for (const Ref<Image>& image : {event_info_bg, game.eventPortrait->event_charaImg, event_bgImg, event_bgShade}) {
    image->color = kWhite.WithAlpha(0);
  }
  DoCanvasAlpha(root_event->Get<CanvasGroup>(), 0, 1, kTime, kEaseOut, std::move(onEnd));
}

void EventView::SpreadShade(Action onEnd) {
  SetShade(true);
  DoScale(event_bgShade->node, {1.4f, 1}, {1, 1}, kShadeTime, EaseType::Linear, std::move(onEnd));
}

void EventView::FadeOutAll(Action onEnd) {
  ShowMarker(false);
  FadeTo(event_tmp_name, 0);
  FadeTo(event_tmp_info, 0, [=, this] {
    game.eventGift->FadeOutCard(kQuickFade);
    ShowDialog(false, [=, this] { FadeOutPictures(onEnd); });
  });
}

void EventView::FadeOutPictures(Action onEnd) {
  FadeTo(game.eventPortrait->event_charaImg, 0);
  if (event_bg_temp) {
    FadeTo(event_bg_temp, 0);
    event_bgImg->SetAlpha(0);
  } else {
    FadeTo(event_bgImg, 0);
  }
  DoCanvasAlpha(root_event->Get<CanvasGroup>(), 1, 0, kTime, kEaseOut, [=, this] {
    root_event->SetActive(false);
    Invoke(onEnd);
  });
}

void EventView::ShowDialog(bool show, Action onEnd) {
  if (std::exchange(event_DialogActive, show) == show) return Invoke(onEnd);
  if (!show) ShowMarker(false);

  // The box shows between "_From" and "_To": opening moves the second across, and closing the first after it.
  const Ref<Image> box = event_info_bg;
  const float start = -box->material.GetFloat("_Offset");
  box->color = kWhite;
  box->material.SetFloat("_From", start);
  box->material.SetFloat("_To", show ? start : 1);
  const auto wipe = [=](const DoTweenClip& clip) {
    box->material.SetFloat(show ? "_To" : "_From", Lerp(start, 1.f, Ease(EaseType::AcDecelerate, clip.Progress())));
  };
  DoUpdate(box->node, wipe, kWipeTime, std::move(onEnd));
}

void EventView::SetDialogActive(bool active) {
  ShowDialog(active);
  if (!active) return FadeTexts(0);
  event_tmp_name->SetAlpha(0);
  event_tmp_info->SetAlpha(0);
  event_waitingDialogActive = true;
  DoDelay(game.node, kWipeTime, [this] {
    event_waitingDialogActive = false;
    FadeTexts(1);
  });
}

void EventView::FadeTexts(float to) {
  FadeTo(event_tmp_name, to);
  FadeTo(event_tmp_info, to);
}

void EventView::ShowEventInfo(const std::string& info) {
  game.events->event_clickable = false;
  DoDelay(game.node, 0.25f, [this] { game.events->event_clickable = true; });
  // A line always waits for a tap, and taps only count while the marker shows.
  ShowMarker(true);
  if (inFullBlack) {
    event_full_tmp->text = info;
    DoGraphicAlpha(event_full_tmp, 0, 1, 0.15f);
    return;
  }

  event_tmp_info->text = info;
  FitBoxToLines();
  if (!eventTabMoving) {
    game.sound->PlayClick();
    game.eventPortrait->OnLineShown();
    BounceBox();
  }
  // The arrow pops inside the marker, which keeps the scale that a narrow window gives it.
  PopScale(event_hintClick->Find("arrow"), kTapPop);
  if (!event_DialogActive || event_waitingDialogActive) return;
  DoGraphicAlpha(event_tmp_info, 0, 1, kQuickFade);
  DoMoveAnchor(event_tmp_info->node, {2, 0}, {0, 0}, 7 * kFrame, EaseType::Overshoot);
}

void EventView::BounceBox() {
  const Vec2 rest{0, kBoxY}, high{0, -2.15f}, low{0, -2.525f};
  const Tween bounce = DoMoveAnchor(BoxHolder(), rest, high, 2 * kFrame);
  DoMoveAnchor(bounce, high, low, 2 * kFrame);
  DoMoveAnchor(bounce, low, rest, 2 * kFrame);
}

void EventView::ShowMarker(bool show) {
  // The language may have changed since the last line.
  if (show) FitMarker();
  event_hintClick->SetActive(show);
}

void EventView::MoveBoxForItem(bool down) {
  const Vec3 high{0, 0.5f, 0}, low{0, -3.5f, 0};
  eventTabMoving = true;
  itemShown = down;
  // The name fades out on its strip, which the lines take over only once it has gone: the item's first line shows at
  // once, and the fading name stood over it.
  if (!down) RefreshRibbon();
  DoMove(BoxHolder(), down ? high : low, down ? low : high, kTime, kEaseOut, [this] { eventTabMoving = false; });
  DoGraphicAlpha(event_tmp_name, down ? 1 : 0, down ? 0 : 1, kTime, kEaseOut, [this] { RefreshRibbon(); });
  if (down) FadeTo(event_bgImg, 0);
}

void EventView::BindBoxToBone(const std::string& bone) {
  event_info_bg->node->SetLocalPosition(Vec3(0));
  event_info_bg->node->localRotation = Euler(Vec3(0));
  event_info_dialogBoneFollow->boneName = bone;
  event_info_dialogBoneFollow->SetEnabled(!bone.empty());
  event_info_dialogBoneFollow->Initialize();
}

void EventView::SetBackground(const std::string& suffix) {
  event_bgImg->sprite = ResMgr::Instance()->LoadSprite("EventBG_" + suffix);
  DoGraphicAlpha(event_bgImg, 0, 1, 1);
}

void EventView::SetShade(bool on) {
  DoGraphicAlpha(event_bgShade, on ? 0 : 1, on ? 1 : 0, kShadeTime, EaseType::Linear);
}

void EventView::SetBlackPage(bool on) {
  inFullBlack = on;
  if (on) {
    const bool atStart = game.events->nowEventIndex == 0;
    event_full_root->SetActive(true);
    event_full_tmp->text.clear();
    event_full_bg->SetAlpha(atStart ? 1 : 0);
    if (!atStart) DoGraphicAlpha(event_full_bg, 0, 1, 1);
    return;
  }

  game.events->eventDelaying = true;
  DoGraphicAlpha(event_full_tmp, 1, 0, kTime, EaseType::Linear);
  DoGraphicAlpha(event_full_bg, 1, 0, 1, EaseType::Linear, [this] {
    event_full_root->SetActive(false);
    game.events->AwaitTap();
  });
}

void EventView::AddLove() {
  const Ref<Node> heart = event_loveRoot->Find("ctn");
  const Ref<Image> fill = heart->Get<Image>("val");
  event_loveRoot->SetActive(true);
  fill->fillAmount = 0;
  for (const Ref<Image>& image : heart->AllInTree<Image>()) DoGraphicAlpha(image, 0, 1, 3 * kFrame);

  const Action burst = [=, this] {
    PlaySfx("event:/Event/event_1/event_1_bubble");
    PopScale(heart, {1, 1.41f, 0.91f, 1}, [=, this] { DoDelay(heart, 0.25f, [this] { DismissLoveBar(); }); });
  };
  const Vec3 top{0, 0.16f, 0};
  const Tween rise =
      DoMove(heart, {0, -1, 0}, top, 3 * kFrame, kEaseOut, [=] { DoFillAmount(fill, 0, 1, kTime, kEaseOut, burst); });
  DoMove(rise, top, Vec3(0), 3 * kFrame);
}

void EventView::DismissLoveBar() {
  const Ref<Node> heart = event_loveRoot->Find("ctn");
  DoMove(heart, Vec3(0), {0, 0.84f, 0}, 8 * kFrame);
  for (const Ref<Image>& image : heart->AllInTree<Image>()) DoGraphicAlpha(image, 1, 0, 8 * kFrame);
}

}  // namespace quennet
