// The tutorial's course, and the overlay that all steps share. What each step points at is in tutorial_steps.cpp.
#include "game/shell/tutorial.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/services/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/card_widgets.h"
#include "game/battle/enemy_view.h"
#include "game/battle/hero_hp.h"
#include "game/battle/mid_bar.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/map/map_hero.h"
#include "game/shell/image_inner_clip.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

constexpr float kMaskAlpha = 0.7f;
constexpr float kDarkCatcherAlpha = 0.698f;
constexpr float kClearCatcherAlpha = 0.002f;
constexpr float kCatcherFadeSeconds = 0.35f;

/// In seconds at the normal speed.
struct BoxTiming {
  float textDelay;
  float textFade;
  float resize;
  EaseType resizeEase;
};

constexpr BoxTiming kBoxShowing{0.15f, 0.25f, 0.64f, EaseType::Overshoot};
constexpr BoxTiming kBoxHiding{0.02f, 0.15f, 0.3f, EaseType::AcDecelerate};
constexpr float kSlowBoxFactor = 3;
constexpr float kClosedBoxHeight = 0.02f;

// Where the lesson's box goes. Lengths are in units.
/// As wide as on the designed screen, however wide this one is.
constexpr float kBoxMaxWidth = 11.3f;
/// From the edge of the screen or of the panels, and between the box's sides and its text.
constexpr float kBoxInset = 0.6f;
/// Above and below the text, 2.5 in all; the mark that asks for a tap sits in the room below.
constexpr float kTextTopPad = 1;
constexpr float kTextBottomPad = 1.5f;
/// Its centre where nothing else decides it.
constexpr float kBoxRestY = -5.2f;
/// How far the box moves at a time as it looks for its place over a panel, and how much more the words that it would
/// hide weigh than a control.
constexpr float kBoxStep = 0.25f;
constexpr float kWordsWeight = 4;
/// Far more than any words: the hero stays in sight wherever some place leaves him.
constexpr float kFigureWeight = 1000;
/// The share of a shop's keeper or her visitor that the box hides before it would rather hide some of the offers.
constexpr float kMostOfAFigure = 0.5f;
/// A figure's pieces hold a little empty room around what they show, which the box may cover.
constexpr float kFigureSlack = 0.25f;
constexpr float kIdleRise = 0.3f;
/// The least, of their size, that the words shrink to so that the box leaves the panel in sight: they shrink in steps
/// of 7 %, and where 0.8 of their size would just fit, the step that fits may be the fourth.
constexpr float kLeastShrink = 0.74f;
/// How finely the box measures a gap that holds it.
constexpr float kFineStep = 0.05f;
/// How far a figure moves, in the world, before the box looks for its place again.
constexpr float kFigureMoved = 0.05f;
/// How far a box that stands against something keeps from it.
constexpr float kFlush = 0.02f;
/// In a fight it goes between the hero's bar and the hand, clear of both.
constexpr float kBelowHeroBar = 0.2f;
constexpr float kHandCardHalfHeight = 1.25f;
constexpr float kAboveHand = 0.1f;
constexpr float kLeastFightBoxHeight = 2.5f;
/// A text too long for that room even at its least size, in a narrow window or a long language, first takes a box that
/// reaches nearer the screen's sides, with its words nearer the box's, and keeps above and below its words only the
/// room that the mark asking for a tap needs, rather than reach down over the hand.
constexpr float kTightInset = 0.3f;
constexpr float kTightTextInset = 0.45f;
constexpr float kTightTopPad = 0.5f;
constexpr float kTightBottomPad = 1.2f;
/// Elsewhere a wide screen has room beside the panels, which keep within this width at its centre.
constexpr float kPanelColumnWidth = 16.5f;
constexpr float kLeastSideBoxWidth = 5.5f;
constexpr float kContinueMarkSeconds = 0.15f;
/// A tap that the step refuses: the card shakes where it lies, dimmed as it is, for long enough to be seen; the hand
/// draws back this far (in units), further than its own pressing moves it, and presses on again; and the step's words
/// flush red and fade back to their own colour.
constexpr float kRefusedCardShake = 0.4f;
constexpr float kRefusedCardShakeSeconds = 0.5f;
constexpr float kHandNudge = 1.4f;
constexpr float kHandNudgeSeconds = 0.5f;
constexpr float kRefusedWordsSeconds = 0.7f;
constexpr float kRefusedHintSeconds = 1.2f;
constexpr Color kRefusedWords{1, 90 / 255.f, 75 / 255.f};

/// The hero, or the keeper of a shop, as a panel shows him.
bool IsFigureOfTheScreen(const Skeleton& figure) {
  const SkeletonData* rig = figure.Rig();
  return rig &&
         (rig->name.starts_with("Character_") || rig->name.starts_with("Hero_") || rig->name.starts_with("Keeper_"));
}

/// How much a figure of a shop's scene weighs that the box may stand over, where it would otherwise hide what the
/// lesson speaks of: the keeper, who speaks it, and the hero as her visitor, whom the box hides after her; none for
/// the hero on a screen of his own, who stays in sight as the words do.
float SceneryWeight(const Skeleton& figure) {
  const std::string& rig = figure.Rig()->name;
  return rig.starts_with("Keeper_") ? 1.f : rig.starts_with("Hero_") ? 2.f : 0.f;
}

/// Within a panel: what stays in sight as the hero does, his name on its plate among it.
constexpr std::array<std::string_view, 5> kKeptBesideHero = {"profile/stars", "ctn_lv/progress", "ctn_lv/btn_lvUp",
                                                             "activateBtn", "stage/name"};
/// From the screen's sides, for a box kept tight over a panel.
constexpr float kTightPanelInset = 0.5f;
/// The room that a box kept tight leaves around what the next step points at.
constexpr float kTightBandRoom = 0.2f;
/// Far more than any words, and less than the hero: where the box must hide one or the other, it hides them.
constexpr float kKeptWeight = 100;

/// The first active node at that path from `root` or from any active node below it.
Ref<Node> ActiveAt(const Node& root, const std::string& path) {
  if (const Ref<Node> found = root.TryFind(path); found && found->IsActiveInHierarchy()) return found;
  for (const Ref<Node>& child : root.Children()) {
    if (const Ref<Node> found = child->IsActiveSelf() ? ActiveAt(*child, path) : nullptr) return found;
  }
  return nullptr;
}

/// How many moments of a figure's loop, as it stands in its idle, it is measured at.
constexpr int kLoopLooks = 8;

/// These steps cover the screen with the click catcher; all others use the spotlight.
bool UsesCatcher(TutorialType type) {
  using enum TutorialType;
  return type == 全屏文字 || type == 背底文字 || type == 慢速背底文字 || type == 黑屏背底文字 || type == 屏蔽操作;
}

}  // namespace

// A box placed by one moment of a figure's idle would have his ears rise into it as the idle raises them.
Rect FigureThroughItsLoop(const Camera& camera, Skeleton& figure) {
  Rect seen = FigureOnScreen(camera, figure);
  const std::shared_ptr<TrackEntry> playing = figure.Current();
  if (!playing || !playing->loop || playing->duration <= 0 || seen.size.x <= 0) return seen;
  const float time = playing->time, mix = playing->mixDuration;
  playing->mixDuration = 0;
  for (int look = 0; look < kLoopLooks; ++look) {
    playing->time = playing->duration * static_cast<float>(look) / kLoopLooks;
    const Rect now = FigureOnScreen(camera, figure);
    if (now.size.x <= 0) continue;
    const Vec2 low = glm::min(seen.min, now.min), high = glm::max(seen.Max(), now.Max());
    seen = {low, high - low};
  }
  playing->time = time;
  playing->mixDuration = mix;
  return seen;
}

TutorialType ParseTutorialType(const std::string& field) {
  const List<std::string> names = {"选牌",     "出牌",         "换牌",     "全屏文字", "手牌区",
                                   "背底文字", "慢速背底文字", "英雄角色", "场景物品", "黑屏背底文字",
                                   "屏蔽操作", "点按UI",       "高亮UI"};
  if (const std::optional<int> number = TryParseInt(field)) return static_cast<TutorialType>(*number);
  if (!names.Contains(field)) Log::Error("教程类型认不出：[{}]", field);
  return static_cast<TutorialType>(names.IndexOf(field) + 1);
}

void Tutorial::InitTutorial() {
  const Ref<Node> uiRoot = game.roots->uiRoot;
  root_tutorial = uiRoot->Find("TutorialHint");
  tutorial_clip = root_tutorial->FirstInTree<ImageInnerClip>();
  tutorial_tapHint = root_tutorial->Find("spine");
  tutorial_fullClick = root_tutorial->Get<Image>("fullClick");
  tutorial_fullClickTmp = root_tutorial->Get<Text>("fullClick/tmp");
  tutorial_highlightTmp = root_tutorial->Get<Text>("highlightTmp");
  tutorial_highlightBg = root_tutorial->Find("highlightBg");
  tutorial_textWithBg_bg = uiRoot->Get<Image>("tutorial_textWithBg");
  tutorial_textWithBg = uiRoot->Get<Text>("tutorial_textWithBg/tmp");
  tutorial_textWithBg_cp = uiRoot->Get<Graphic>("tutorial_textWithBg/cp");

  OnClick(root_tutorial, "fullClick", [this] {
    if (!tutorial_clip->node->IsActiveInHierarchy() && _lastTutorial != TutorialType::屏蔽操作) DoNextTutorial();
  });
}

void Tutorial::Update(float unscaledDeltaTime) {
  // A window of a new shape moves what a step points at, and its hand and label follow.
  if (Screen::Get().Size() != placedForScreen && IsTutorialOpen() && placeStep) KeepPlacing(placeStep);
  if (textBoxPlacedFor && game.roots->uiRoot->sizeDelta != *textBoxPlacedFor) RefitTextBox();
  if (textBoxPlacedFor) FollowFigures();
  if (tutorial_blockInputDuration <= 0) return;
  tutorial_blockInputDuration = std::max(tutorial_blockInputDuration - unscaledDeltaTime, 0.f);
  if (tutorial_blockInputDuration == 0 && _lastTutorial == TutorialType::屏蔽操作) DoNextTutorial();
}

bool Tutorial::IsTutorialOpen() const { return root_tutorial && root_tutorial->IsActiveInHierarchy(); }

Ref<Node> Tutorial::OpenTextBox() const {
  if (!textBoxPlacedFor || !tutorial_textWithBg_bg) return {};
  const Ref<Node> box = tutorial_textWithBg_bg->node;
  return box->IsActiveInHierarchy() ? box : Ref<Node>();
}

void Tutorial::SetTutorialCanFullClick(bool toClickable) { tutorial_fullClick->raycastTarget = toClickable; }

void Tutorial::RefuseTap(Vec2 screenPoint) {
  using enum TutorialType;
  if (_lastTutorial != 选牌 && _lastTutorial != 出牌 && _lastTutorial != 换牌) return;
  const Camera& camera = CanvasCameraOf(*tutorial_clip->node);
  const RunState& run = *game.run;
  for (const int id : run.card_inHand) {
    CardItemUI* view = game.cardViews->GetHandCardItemWithId(id);
    if (!view || run.card_played.Contains(id) || !view->transform->IsActiveInHierarchy()) continue;
    const Ref<Node> area = view->transform->Find("fit/clickArea");
    if (!area || !camera.RectContainsScreenPoint(*area, screenPoint)) continue;
    // A card still on its way to its place in the hand goes on there.
    const bool atRest = glm::distance(Vec2(view->transform->LocalPosition()), view->toPos) < kRefusedCardShake;
    if (atRest) DoShake(view->transform, kRefusedCardShake, Vec3(view->toPos, 0), kRefusedCardShakeSeconds);
    PlaySfx(game.sound->sfx_ui_purchase_fail);
    if (_lastTutorial == 选牌) SayThisCardFirst();
    break;
  }
  if (tutorial_highlightTmp->node->IsActiveInHierarchy()) {
    if (!labelColor) labelColor = tutorial_highlightTmp->color;
    Stop(std::exchange(labelFlush, nullptr));
    labelFlush =
        SwitchRealTimeUpdate(DoGraphicColor(tutorial_highlightTmp, kRefusedWords.WithAlpha(labelColor->a), *labelColor,
                                            kRefusedWordsSeconds, EaseType::Linear, [this] { labelFlush = nullptr; }));
  }
  if (!tutorial_tapHint->IsActiveInHierarchy()) return;
  // The hand draws back the way it reaches in, from below and from its side, and presses on again.
  if (handNudge) {
    Stop(handNudge);
    tutorial_tapHint->SetLocalPosition(handNudgeRest);
  }
  handNudgeRest = tutorial_tapHint->LocalPosition();
  const float side = tutorial_tapHint->localScale.x < 0 ? -1.f : 1.f;
  const Vec3 back = handNudgeRest + Vec3(side * kHandNudge, -kHandNudge, 0);
  handNudge = SwitchRealTimeUpdate(DoMove(tutorial_tapHint, back, handNudgeRest, kHandNudgeSeconds, EaseType::Overshoot,
                                          [this] { handNudge = nullptr; }));
}

// The shake alone does not say why a card was refused, least of all one that the lesson asks for a moment later: for a
// while the words above the card that it points at say to tap that one first.
void Tutorial::SayThisCardFirst() {
  if (!tutorial_highlightTmp->node->IsActiveInHierarchy()) return;
  if (!stepWords) stepWords = tutorial_highlightTmp->text;
  Stop(std::exchange(refusedHint, nullptr));
  tutorial_highlightTmp->text = Tr("tut_thisOneFirst");
  if (placeStep) placeStep();
  refusedHint = SwitchRealTimeUpdate(DoDelay(game.node, kRefusedHintSeconds, [this, step = _lastTutorialIdx] {
    refusedHint = nullptr;
    const std::optional<std::string> words = std::exchange(stepWords, std::nullopt);
    if (step != _lastTutorialIdx || !words) return;
    tutorial_highlightTmp->text = *words;
    if (placeStep) placeStep();
  }));
}

void Tutorial::OpenTutorialHighlight(bool open, const std::string& info) {
  root_tutorial->SetActive(open);
  if (open) {
    TutorialIndex = 0;
    TutorialList = Split(info, '#');
    return DoTutorial();
  }
  // Nothing of a closed tutorial may go on: neither the rest of its steps nor a running block.
  TutorialIndex = TutorialList.Count();
  tutorial_blockInputDuration = 0;
  activate_tutorial_textWithBg(false, "", _lastTutorial == TutorialType::慢速背底文字);
  tutorial_clip->node->SetActive(false);
  tutorial_clip->innerTrans = nullptr;
  tutorial_highlightTmp->node->SetActive(false);
  tutorial_highlightBg->SetActive(false);
  tutorial_tapHint->SetActive(false);
  onClosed.Invoke();
}

float Tutorial::LabelWordsHeight() const {
  const float units = tutorial_highlightTmp->node->WorldScale().y / game.roots->uiRoot->WorldScale().y;
  return tutorial_highlightTmp->PreferredHeight() * units;
}

float Tutorial::TightBoxHeight() const {
  const Ref<Node> label = tutorial_textWithBg->node;
  const Vec2 size = label->sizeDelta;
  const float width = std::min(game.roots->uiRoot->Size().x - 2 * kTightPanelInset, kPanelColumnWidth);
  label->sizeDelta = {width - 2 * kTightTextInset, 0};
  const float height = tutorial_textWithBg->PreferredHeight() + kTightTopPad + kTightBottomPad;
  label->sizeDelta = size;
  return height;
}

void Tutorial::DoNextTutorial() {
  Log::Info("F{}: DoNextTutorial when {}/{}", Time::Get().frameCount, TutorialIndex, TutorialList.Count());
  const int step = _lastTutorialIdx;
  if (TutorialIndex < TutorialList.Count() && _lastTutorialClicked < step) PerformPendingClick();
  // The click may have opened another tutorial, whose first step must not be skipped.
  if (_lastTutorialIdx != step) return;

  if (++TutorialIndex < TutorialList.Count()) {
    DoTutorial();
  } else {
    OpenTutorialHighlight(false);
  }
}

void Tutorial::PerformPendingClick() {
  Ref<Button> button;
  switch (_lastTutorial) {
    case TutorialType::选牌:
      if (const CardItemUI* card = CardViewAt(tutorial_cardSelectionIdx)) Invoke(card->btn->onPointDown);
      return;
    case TutorialType::出牌: button = game.midBar->btn_playCard; break;
    case TutorialType::换牌: button = game.midBar->btn_changeCard; break;
    case TutorialType::点按UI: button = std::exchange(_lastTutorialUIBtn, nullptr); break;
    default: return;
  }
  _lastTutorialClicked = _lastTutorialIdx;
  if (button) button->onClick.Invoke();
}

void Tutorial::DoTutorial() {
  const std::string step = TutorialList[TutorialIndex];
  Log::Info("F{} DoTutorial: [{}", Time::Get().frameCount, step);
  const Fields fields = Split(step, '$');
  _lastTutorial = ParseTutorialType(fields[0]);
  ++_lastTutorialIdx;

  PrepareOverlay(_lastTutorial);
  if (RunStep(_lastTutorial, fields)) return;
  // With nothing to point at, the overlay would lock the player out for good.
  Log::Warning("The tutorial step [{}] cannot be shown and is skipped", step);
  _lastTutorialClicked = _lastTutorialIdx;
  DoNextTutorial();
}

void Tutorial::PrepareOverlay(TutorialType type) {
  const bool spotlight = !UsesCatcher(type);
  // A highlight only shows the way: its shade, the lit hole too, keeps every tap from what lies beneath, and a tap
  // anywhere on it moves the lesson on and does no more. The player then taps what it showed himself.
  tutorial_clip->node->SetActive(spotlight);
  tutorial_clip->raycastTarget = spotlight;
  tutorial_clip->innerTransFrame->raycastTarget = spotlight;
  tutorial_clip->SetAlpha(type == TutorialType::英雄角色 ? 0 : kMaskAlpha);
  tutorial_tapHint->SetActive(spotlight);
  tutorial_highlightTmp->node->SetActive(false);
  tutorial_highlightBg->SetActive(false);
  tutorial_fullClickTmp->text = "";
  placeStep = nullptr;
  // The hand goes where the new step points, not back to where the last one pointed.
  Stop(std::exchange(handNudge, nullptr));

  const bool dark = type == TutorialType::全屏文字 || type == TutorialType::黑屏背底文字;
  activate_tutorial_fulLClick(!spotlight, dark ? kDarkCatcherAlpha : kClearCatcherAlpha);
  if (type != TutorialType::背底文字 && type != TutorialType::慢速背底文字) activate_tutorial_textWithBg(false);
}

void Tutorial::activate_tutorial_fulLClick(bool toActive, float activateAlpha) {
  const Ref<Node> catcher = tutorial_fullClick->node;
  if (!toActive && !catcher->IsActiveSelf()) return;
  catcher->SetActive(true);
  // While it fades away it must not swallow the tap that the next step lets through.
  catcher->Get<CanvasGroup>()->blocksRaycasts = toActive;

  const float from = toActive ? 0 : tutorial_fullClick->color.a;
  const float to = toActive ? activateAlpha : 0;
  Log::Info("tutorial_fullClick: {} {}", from, to);
  Stop(_dtt_tutorial_fullClickFade);
  tutorial_fullClick->SetAlpha(from);
  _dtt_tutorial_fullClickFade =
      SwitchRealTimeUpdate(DoGraphicAlpha(tutorial_fullClick, from, to, kCatcherFadeSeconds,
                                          EaseType::AcDecelerateWeakly, [=] { catcher->SetActive(toActive); }));
}

void Tutorial::activate_tutorial_textWithBg(bool toActive, const std::string& text, bool slow) {
  const Ref<Node> box = tutorial_textWithBg_bg->node;
  if (!toActive && !box->IsActiveSelf()) return;
  if (toActive) {
    box->SetActive(true);
    tutorial_textWithBg->text = text;
  }
  Stop(_dtt_tutorial_textWithBg);
  Stop(_dtt_tutorial_textWithBg_bg);
  const BoxTiming timing = toActive ? kBoxShowing : kBoxHiding;
  const float factor = slow ? kSlowBoxFactor : 1;

  const Tween fade = DoDelay(tutorial_textWithBg->node, factor * timing.textDelay);
  DoGraphicAlpha(fade, tutorial_textWithBg->color.a, toActive ? 1 : 0, factor * timing.textFade);
  fade->clips.Last()->invoke = [this](DoTweenClip&) { tutorial_textWithBg_cp->SetAlpha(tutorial_textWithBg->color.a); };
  _dtt_tutorial_textWithBg = SwitchRealTimeUpdate(fade);

  const Ref<Node> mark = tutorial_textWithBg_cp->node;
  mark->SetActive(false);
  const auto onResized = [this, box, mark, toActive] {
    box->SetActive(toActive);
    if (!toActive || !tutorial_fullClick->raycastTarget) return;
    mark->SetActive(true);
    SwitchRealTimeUpdate(DoScale(mark, {0, 0}, {1, 1}, kContinueMarkSeconds, EaseType::Anticipate));
  };
  const float height = toActive ? PlaceTextBox() : kClosedBoxHeight;
  textBoxPlacedFor = toActive ? std::optional(game.roots->uiRoot->sizeDelta) : std::nullopt;
  const Vec2 size{box->sizeDelta.x, height};
  _dtt_tutorial_textWithBg_bg = SwitchRealTimeUpdate(
      DoSizeDelta(box, box->sizeDelta, size, factor * timing.resize, timing.resizeEase, onResized));
  _dtt_tutorial_textWithBg_bg->clips[0]->invoke = [this](DoTweenClip& clip) {
    if (boxMost && clip.transform) clip.transform->sizeDelta.y = std::min(clip.transform->sizeDelta.y, *boxMost);
  };
}

// A window of a new shape lays the story's box out again at once, at the size it has come to, with its words.
void Tutorial::RefitTextBox() {
  const Ref<Node> box = tutorial_textWithBg_bg->node;
  if (!box->IsActiveInHierarchy()) return;
  textBoxPlacedFor = game.roots->uiRoot->sizeDelta;
  Stop(_dtt_tutorial_textWithBg_bg);
  box->sizeDelta.y = PlaceTextBox();
  const Ref<Node> mark = tutorial_textWithBg_cp->node;
  if (!tutorial_fullClick->raycastTarget || mark->IsActiveSelf()) return;
  mark->SetActive(true);
  mark->SetScale(1);
}

// A figure may still be on its way in when the box opens, as the hero who slides onto the stage of the run's set-up:
// the box takes its place again once he has moved, and goes on growing to the height of that place.
void Tutorial::FollowFigures() {
  const Ref<Node> box = tutorial_textWithBg_bg->node;
  const bool moved = figuresPlacedBy.Any([](const std::pair<Ref<Node>, Vec3>& figure) {
    return figure.first && glm::distance(figure.first->Position(), figure.second) > kFigureMoved;
  });
  if (!moved || !box->IsActiveInHierarchy()) return;
  const float height = PlaceTextBox();
  if (IsRunning(_dtt_tutorial_textWithBg_bg) && !_dtt_tutorial_textWithBg_bg->clips.Empty()) {
    _dtt_tutorial_textWithBg_bg->clips[0]->toVal.y = height;
  } else {
    box->sizeDelta.y = height;
  }
}

float Tutorial::PlaceTextBox() {
  const SceneRoots& roots = *game.roots;
  const Node& screen = *roots.uiRoot;
  const auto heightOnScreen = [&](const Node& node, float fraction) {
    return screen.InverseTransformPoint(node.TransformPoint({node.LocalRect().At({0.5f, fraction}), 0})).y;
  };
  const Ref<Node> box = tutorial_textWithBg_bg->node;
  const Ref<Node> label = tutorial_textWithBg->node;
  const float screenWidth = screen.Size().x;
  float width = std::min(screenWidth - 2 * kBoxInset, kBoxMaxWidth);
  Vec2 centre{0, kBoxRestY};
  figuresPlacedBy.Clear();
  std::optional<Vec2> fightRoom;  // its top, and its height
  std::optional<Vec2> roomOverEnemy;

  // A shop that opens over the fight's stage hides its screen.
  const bool panelOpen =
      roots.popPanelRoot->Children().Any([](const Ref<Node>& panel) { return panel->IsActiveSelf(); });
  if (roots.stage_fight && roots.battleCtn->IsActiveInHierarchy() && !panelOpen) {
    // Before the first cards are dealt (the story that opens the journey), the box still keeps below the hero, where
    // his bar stands, and may reach down to the screen's foot.
    const bool handShown = !game.run->card_inHand.Empty();
    game.heroHp->RefreshPlayerHpBarPos();
    // The bar's heart hangs a little below it.
    const Node& bar = *game.heroHp->slider_playerHp->node;
    const Ref<Node> heart = bar.TryFind("heart");
    const float top =
        std::min(heightOnScreen(bar, 0), heart ? heightOnScreen(*heart, 0) : heightOnScreen(bar, 0)) - kBelowHeroBar;
    const float bottom = handShown
                             ? heightOnScreen(*game.cardViews->cardItemRootPos, 0.5f) + kHandCardHalfHeight + kAboveHand
                             : screen.LocalRect().min.y + kBoxInset;
    if (top - bottom >= kLeastFightBoxHeight) fightRoom = Vec2(top, top - bottom);
    // Between the enemy's bar and the hero's head: where a text too long for the room under the hero goes, over the
    // enemy rather than over the hand that the lesson speaks of.
    const Ref<Skeleton> figure = game.mapHero->map_player_spine();
    const Rect hero = figure ? FigureOnScreen(*roots.stageCam, *figure) : Rect{};
    const Ref<Node> enemyBar = game.enemy->slider_enemyHp ? game.enemy->slider_enemyHp->node : Ref<Node>();
    if (hero.size.y > 0 && enemyBar && enemyBar->IsActiveInHierarchy()) {
      const float headTop = (hero.Max().y / Screen::Get().Size().y - 0.5f) * screen.Size().y + kIdleRise;
      const float underBar = heightOnScreen(*enemyBar, 0) - kBelowHeroBar;
      if (underBar - headTop >= kLeastFightBoxHeight) roomOverEnemy = Vec2(underBar, underBar - headTop);
    }
  } else {
    const float room = (screenWidth - kPanelColumnWidth) / 2;
    if (const float sideWidth = std::min(room - 2 * kBoxInset, kBoxMaxWidth); sideWidth >= kLeastSideBoxWidth) {
      width = sideWidth;
      centre = {-(kPanelColumnWidth + room) / 2, 0};
    }
  }

  box->sizeDelta.x = width;
  label->sizeDelta = {width - 2 * kBoxInset, 0};
  float pads = 0;
  const auto padWords = [&](float top, float bottom) {
    label->anchoredPosition.y = (bottom - top) / 2;
    pads = top + bottom;
  };
  padWords(kTextTopPad, kTextBottomPad);
  float height = tutorial_textWithBg->PreferredHeight() + pads;
  const Rect shown = screen.LocalRect();
  const float lowest = shown.min.y + kBoxInset;
  const float highest = shown.Max().y - kBoxInset;
  // Shrinks the text to a box of that height, unless it cannot shrink enough.
  const auto fitTo = [&](float room) {
    label->sizeDelta.y = room - pads;
    if (tutorial_textWithBg->Overflows()) {
      label->sizeDelta.y = 0;
      return false;
    }
    height = room;
    return true;
  };
  if (fightRoom) {
    // A text too tall for the room shrinks within it, in a wider box with tighter room around its words where it must;
    // one that cannot shrink enough even so reaches down over the hand, no further than the screen's foot, and leaves
    // the hero's bar in sight.
    if (height > fightRoom->y && !fitTo(fightRoom->y)) {
      width = std::min(screenWidth - 2 * kTightInset, kPanelColumnWidth);
      box->sizeDelta.x = width;
      label->sizeDelta.x = width - 2 * kTightTextInset;
      padWords(kTightTopPad, kTightBottomPad);
      height = tutorial_textWithBg->PreferredHeight() + pads;
    }
    if (height > fightRoom->y && !fitTo(fightRoom->y)) {
      if (roomOverEnemy && (height <= roomOverEnemy->y || fitTo(roomOverEnemy->y))) {
        fightRoom = roomOverEnemy;
      } else {
        const float downToFoot = fightRoom->x - lowest;
        if (height > downToFoot) fitTo(downToFoot);
      }
    }
    centre.y = fightRoom->x - height / 2;
  }
  // The words often speak of what the next step points at ("these slots"): in the middle of the screen, the box
  // stands above that, or else below it, where it has the room, rather than over it.
  const Ref<Node> spokenOf = fightRoom || centre.x != 0 ? nullptr : NextStepsElement();
  // Over a panel, the box stands where it hides the least of the panel's words and controls, as over its picture,
  // rather than over the offers or the slots that the lesson speaks of; never over what the next step points at.
  Ref<Node> panel = spokenOf;
  while (panel && panel->Parent() && panel->Parent() != roots.uiRoot && panel->Parent() != roots.popPanelRoot)
    panel = panel->Parent();
  if (!panel && !fightRoom && centre.x == 0) {
    for (const Ref<Node>& child : roots.popPanelRoot->Children()) {
      if (child->IsActiveSelf()) panel = child;
    }
  }
  // A panel hears of a box that stands over it, and of one that stands over none, beside it or over a fight: room that
  // it made for the box at another shape of window is then given back.
  onBoxOver.Invoke(panel, height);
  bool placedOverPanel = false;
  if (panel && height < highest - lowest) {
    // Each rectangle, its lowest and highest points on the screen and across, with its weight.
    struct Shown {
      Rect rect;
      float weight;
    };
    List<Shown> shownRects;
    const auto addRect = [&](const Rect& rect, float weight) {
      if (rect.size.x > 0 && rect.size.y > 0) shownRects.Add({rect, weight});
    };
    const auto add = [&](const Node& node, float weight) { addRect(node.BoundsIn(screen), weight); };
    // Words count where their lines are drawn, not the whole of their rectangle: a name's plate leaves room around it.
    for (const Ref<Text>& text : panel->AllInTree<Text>(Search::ActiveOnly)) {
      if (!text->IsEnabled() || text->text.empty() || text->color.a <= 0) continue;
      const Rect lines = text->ShownRect();
      Vec2 low(std::numeric_limits<float>::max()), high = -low;
      for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        const Vec2 point(screen.InverseTransformPoint(text->node->TransformPoint({lines.At(corner), 0})));
        low = glm::min(low, point);
        high = glm::max(high, point);
      }
      addRect({low, high - low}, kWordsWeight);
    }
    // What takes a tap and is drawn as a control: a button, a slot of the rune bar; not a figure of the scene. It
    // counts where its pictures are drawn, its own or those within it, as a slot's frame.
    for (const Ref<Component>& component : panel->AllInTree<Component>(Search::ActiveOnly)) {
      const bool takesTaps = component->IsEnabled() && dynamic_cast<const PressHandler*>(component.Get());
      if (!takesTaps || component->node->Size().y >= panel->Size().y / 2) continue;
      for (const Ref<Image>& face : component->node->AllInTree<Image>(Search::ActiveOnly)) {
        if (face->IsEnabled() && face->sprite && face->color.a >= 0.5f) add(*face->node, 1);
      }
    }
    // The hero in his hall or as he sets off stays in sight before any words: the lesson speaks to him, or of what he
    // holds. The figures of a shop's scene give way to the panel's words and controls, which are what the keeper
    // speaks of and what the player taps next, and are hidden as little as may be; but not the most of either, where
    // the box can stand over some of the panel instead (the owl's lesson on runes over one of her offers, on a window
    // whose room over them only the whole of her scene would give it).
    List<std::pair<Rect, float>> scenery;
    List<Rect> heroes;
    for (const Ref<Skeleton>& figure : panel->AllInTree<Skeleton>(Search::ActiveOnly)) {
      if (!IsFigureOfTheScreen(*figure)) continue;
      figuresPlacedBy.Add({figure->node, figure->node->Position()});
      const Rect drawn = FigureThroughItsLoop(*roots.uiCam, *figure);
      const Vec2 pixels = Screen::Get().Size();
      const Vec2 low = (drawn.min / pixels - 0.5f) * screen.Size() + kFigureSlack,
                 high = (drawn.Max() / pixels - 0.5f) * screen.Size() - kFigureSlack;
      if (drawn.size.x <= 0 || drawn.size.y <= 0) continue;
      if (const float weight = SceneryWeight(*figure); weight > 0) {
        scenery.Add({{low, high - low}, weight});
      } else {
        // His idle lifts his ears a little above where they stand as the box takes its place.
        const Rect hero{low, high - low + Vec2(0, kIdleRise)};
        addRect(hero, kFigureWeight);
        heroes.Add(hero);
      }
    }
    // Beside the hero, his stars and his level, which his hall's lessons go on to speak of, and the button that sets
    // him off on his run stay in sight before any words.
    List<Rect> keptBeside;
    for (const std::string_view path : kKeptBesideHero) {
      if (const Ref<Node> kept = ActiveAt(*panel, std::string(path))) {
        const Rect rect = kept->BoundsIn(screen);
        addRect(rect, kKeptWeight);
        if (rect.size.x > 0 && rect.size.y > 0) keptBeside.Add(rect);
      }
    }
    // What the next step points at stays in sight whatever the box would hide instead, with some room around it.
    float bandRoom = kBoxInset;
    const auto bandOf = [&]() -> std::optional<Vec2> {
      if (!spokenOf) return std::nullopt;
      return Vec2(heightOnScreen(*spokenOf, 0) - bandRoom, heightOnScreen(*spokenOf, 1) + bandRoom);
    };
    const auto placedAt = [&](float y, float tall) {
      return Rect{Vec2(centre.x - width / 2, y - tall / 2), Vec2(width, tall)};
    };
    const auto overlap = [](const Rect& a, const Rect& b) {
      const Vec2 size = glm::min(a.Max(), b.Max()) - glm::max(a.min, b.min);
      return size.x > 0 && size.y > 0 ? size.x * size.y : 0.f;
    };
    const auto hidden = [&](float y, float tall) {
      float area = 0;
      for (const Shown& shown : shownRects) area += shown.weight * overlap(placedAt(y, tall), shown.rect);
      return area;
    };
    const auto sceneryHidden = [&](float y, float tall) {
      float area = 0;
      for (const auto& [rect, weight] : scenery) area += weight * overlap(placedAt(y, tall), rect);
      return area;
    };
    // The place that hides the least at that height, then the least of the shop's scene, nearest the box's usual place:
    // steps down the screen, and the places that stand flush against what shows, where a gap just holds the box.
    const auto bestPlace = [&](float tall) {
      const std::optional<Vec2> band = bandOf();
      const auto allowed = [&](float y) { return !band || y + tall / 2 <= band->x || y - tall / 2 >= band->y; };
      List<float> places;
      for (float y = lowest + tall / 2; y <= highest - tall / 2; y += kBoxStep) places.Add(y);
      List<Rect> edges;
      for (const auto& figure : scenery) edges.Add(figure.first);
      for (const Shown& shown : shownRects) edges.Add(shown.rect);
      for (const Rect& edge : edges) {
        for (const float y : {edge.Max().y + tall / 2 + kFlush, edge.min.y - tall / 2 - kFlush}) {
          if (y >= lowest + tall / 2 && y <= highest - tall / 2) places.Add(y);
        }
      }
      std::optional<float> bestY;
      float bestHidden = std::numeric_limits<float>::max(), bestSpeaker = bestHidden;
      for (const float y : places) {
        if (!allowed(y)) continue;
        const float area = hidden(y, tall), speaker = sceneryHidden(y, tall);
        const bool nearer = !bestY || std::abs(y - kBoxRestY) < std::abs(*bestY - kBoxRestY);
        const bool less =
            area < bestHidden - 1e-3f ||
            (area < bestHidden + 1e-3f && (speaker < bestSpeaker - 1e-3f || (speaker < bestSpeaker + 1e-3f && nearer)));
        if (less) {
          bestY = y;
          bestHidden = area;
          bestSpeaker = speaker;
        }
      }
      return bestY;
    };
    std::optional<float> bestY = bestPlace(height);
    // Where no place of its height leaves the hero and the panel in sight, the words shrink a little, to a box short
    // enough for a place that does (the owl's first words over her head, above her offers); where none does, to one
    // that leaves at least the hero in sight ("Deine seltenen Runen sind scheu" on four lines over his head, above the
    // slots that it speaks of).
    const auto hidesAny = [&](float y, float tall) { return hidden(y, tall) > 1e-3f; };
    const auto hidesHero = [&](float y, float tall) {
      return heroes.Any([&](const Rect& hero) { return overlap(placedAt(y, tall), hero) > 0; });
    };
    const auto shrinkClearOf = [&](const std::function<bool(float, float)>& hides) {
      const float full = height;
      for (float tall = height - kBoxStep; tall > pads; tall -= kBoxStep) {
        std::optional<float> y = bestPlace(tall);
        if (!y || hides(*y, tall)) continue;
        // The gap that holds it may be a little taller than the step down found: its words take all of it.
        for (float more = tall + kFineStep; more < tall + kBoxStep; more += kFineStep) {
          const std::optional<float> above = bestPlace(more);
          if (!above || hides(*above, more)) break;
          y = above;
          tall = more;
        }
        if (fitTo(tall) && tutorial_textWithBg->ShownSize() >= kLeastShrink * tutorial_textWithBg->fontSize) {
          bestY = y;
          return true;
        }
        label->sizeDelta.y = 0;
        height = full;
        return false;
      }
      return false;
    };
    if (bestY && hidesAny(*bestY, height) && !shrinkClearOf(hidesAny) && hidesHero(*bestY, height))
      shrinkClearOf(hidesHero);
    // The place that hides the least of the shop's scene may still hide the most of its keeper or her visitor; another
    // that hides no more of the panel and leaves the most of each in sight goes first.
    const auto hidesMost = [&](float y, float tall) {
      return scenery.Any([&](const auto& figure) {
        const Rect& rect = figure.first;
        return overlap(placedAt(y, tall), rect) > kMostOfAFigure * rect.size.x * rect.size.y;
      });
    };
    if (bestY && hidesMost(*bestY, height)) {
      const std::optional<Vec2> band = bandOf();
      const float most = hidden(*bestY, height) + 1e-3f;
      std::optional<float> kept;
      for (float y = lowest + height / 2; y <= highest - height / 2; y += kFineStep) {
        const bool allowed = !band || y + height / 2 <= band->x || y - height / 2 >= band->y;
        if (!allowed || hidden(y, height) > most || hidesMost(y, height)) continue;
        if (!kept || sceneryHidden(y, height) < sceneryHidden(*kept, height)) kept = y;
      }
      if (kept) bestY = kept;
    }
    // Where that still hides the hero, what stays in sight beside him, or a shop's keeper or her visitor (the owl's
    // first words over all of her but her feet; the run's start with its three lines over Start), or hides words of
    // his hall (the gap between his ears and his name's plate, in Khmer on a narrow phone, too short for its words at
    // the least they shrink to), the box reaches nearer the screen's sides, keeps around its words, and around what
    // the next step points at, only a little room, and shrinks as before, to a place that leaves them all in sight,
    // where one does; else it stays as it was.
    const auto hidesFigure = [&](float y, float tall) {
      return hidesHero(y, tall) ||
             scenery.Any([&](const auto& figure) { return overlap(placedAt(y, tall), figure.first) > 0; }) ||
             keptBeside.Any([&](const Rect& kept) { return overlap(placedAt(y, tall), kept) > 0; });
    };
    if (bestY && (hidesFigure(*bestY, height) || (!heroes.Empty() && hidesAny(*bestY, height)))) {
      // A shop's keeper or her visitor counts as firmly as the hero where the box would hide the most of either.
      const bool hidesFirm = hidesHero(*bestY, height) || keptBeside.Any([&](const Rect& kept) {
        return overlap(placedAt(*bestY, height), kept) > 0;
      }) || hidesMost(*bestY, height);
      const float fullWidth = width, fullHeight = height, fullPads = pads;
      const Vec2 fullLabel = label->sizeDelta;
      const float fullLabelY = label->anchoredPosition.y;
      const std::optional<float> fullBest = bestY;
      const int shownBefore = shownRects.Count(), heroesBefore = heroes.Count();
      for (const auto& [rect, weight] : scenery) {
        addRect(rect, kFigureWeight);
        heroes.Add(rect);
      }
      heroes.AddRange(keptBeside);
      bandRoom = kTightBandRoom;
      width = std::min(screenWidth - 2 * kTightPanelInset, kPanelColumnWidth);
      box->sizeDelta.x = width;
      label->sizeDelta = {width - 2 * kTightTextInset, 0};
      padWords(kTightTopPad, kTightBottomPad);
      height = tutorial_textWithBg->PreferredHeight() + pads;
      bestY = height < highest - lowest ? bestPlace(height) : std::nullopt;
      // A place that hides nothing at all first; one that hides words rather than the keeper or her visitor only
      // where the box hid more than them.
      const bool clear = bestY && (!hidesAny(*bestY, height) || shrinkClearOf(hidesAny) ||
                                   (hidesFirm && (!hidesHero(*bestY, height) || shrinkClearOf(hidesHero))));
      while (shownRects.Count() > shownBefore) shownRects.RemoveLast();
      while (heroes.Count() > heroesBefore) heroes.RemoveLast();
      bandRoom = kBoxInset;
      if (!clear) {
        width = fullWidth;
        height = fullHeight;
        pads = fullPads;
        box->sizeDelta.x = width;
        label->sizeDelta = fullLabel;
        label->anchoredPosition.y = fullLabelY;
        bestY = fullBest;
      }
    }
    if (bestY) centre.y = *bestY;
    placedOverPanel = bestY.has_value();
  }
  if (spokenOf && !placedOverPanel) {
    const float low = heightOnScreen(*spokenOf, 0) - kBoxInset;
    const float high = heightOnScreen(*spokenOf, 1) + kBoxInset;
    if (centre.y - height / 2 < high && centre.y + height / 2 > low) {
      if (highest - high >= height) {
        centre.y = high + height / 2;
      } else if (low - lowest >= height) {
        centre.y = low - height / 2;
      }
    }
  }
  // Whatever the case, the box stays on the screen: it rises off the foot, and a text taller than the whole screen
  // shrinks to it as far as it can.
  if (height > highest - lowest) fitTo(highest - lowest);
  centre.y = std::max(std::min(centre.y, highest - height / 2), lowest + height / 2);
  // In a fight the box hangs from its top under the hero's bar, so that it grows, and overshoots as it opens, downwards
  // into its room and no further, rather than up over the bar. Over a panel it stands flush with what it leaves in
  // sight, and grows no further than its place.
  const bool hangs = fightRoom.has_value();
  box->pivot = {0.5f, hangs ? 1.f : 0.5f};
  box->anchoredPosition = hangs ? Vec2(centre.x, centre.y + height / 2) : centre;
  boxMost = hangs                          ? std::optional(std::max(height, fightRoom->y))
            : placedOverPanel || panelOpen ? std::optional(height)
                                           : std::nullopt;
  return height;
}

}  // namespace quennet
