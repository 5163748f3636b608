#include "game/battle/hero_hp.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_item_ui.h"
#include "game/battle/card_views.h"
#include "game/battle/card_widgets.h"
#include "game/battle/damage_performance.h"
#include "game/battle/enemy_view.h"
#include "game/battle/floating_texts.h"
#include "game/battle/locks.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/core/tuning.h"
#include "game/core/ui_helpers.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/status_bars.h"
#include "game/runes/rune_dispatch.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr int kHeroWhoNeverHeals = 9;
/// Half a card of the hand, over the point that the hand's row stands on.
constexpr float kHandCardHalfHeight = 1.25f;

/// The cause and the change, such as "Hot Spring +40". After words that read from the right the sign would follow
/// the digits ("40+"): a left-to-right mark keeps it before them, as the game writes every other change.
std::string WithCause(const std::string& cause, int add) {
  return Format("{0}{1}{2}{3}", cause, BeginsFromTheRight(cause) ? "\u200E" : "", add > 0 ? "+" : "", add);
}

}  // namespace

HeroHp::HeroHp(GameMain& game) : Topic(game) {
  Bind(root_playerHp, "root_playerHp");
  Bind(tmp_playerHp, "tmp_playerHp");
  Bind(tmp_playerHpLoss, "tmp_playerHpLoss");
  Bind(slider_playerHp, "slider_playerHp");
  Bind(img_getHitEffect, "img_getHitEffect");
  barRestPos = slider_playerHp->node->anchoredPosition;
}

void HeroHp::AddHp(int add, Vec2 hintOffset, float fontScale, const std::string& prefix) {
  RunState& run = *game.run;
  const bool cannotHeal =
      HasFlag(game.locks->LockStatus, LockType::LockRecovery) || run.nowCharaId == kHeroWhoNeverHeals;
  if (add == 0 || (add > 0 && cannotHeal)) return;
  run.charaHp = std::max(0, std::min(TruncateToInt(static_cast<double>(run.charaHp) + add), run.CharaHpMax()));
  run.RefreshPlayerHpTmp();
  PeekBar();

  const Vec2 at = ClearOfHisHead(Vec2(PlayerUiPos()) + hintOffset, fontScale);
  if (add < 0) {
    // The loss stands over sand, grass and night skies: its red keeps a pale edge to read on each.
    const Ref<Text> number = game.floatingTexts->MakeShopHintFont(at, WithCause(prefix, add), kRed, fontScale);
    EdgeToReadAnywhere(*number);
    KeepOverHim(number, at);
    lossNumber = number->node;
    ShowLossAtTheBar(add);
    img_getHitEffect->node->SetActive(true);
    DoGraphicAlpha(img_getHitEffect, 1, 0, 1, kEaseOut, [this] { img_getHitEffect->node->SetActive(false); });
    game.runes->TriRuneEvent(RuneEvent::失去生命值时, -add);
  } else {
    // Under a reward panel the number would rise unseen, and the bar counts the healing only on Take.
    if (game.statusBars->CountersHeld()) {
      heldGain += add;
      heldGainCause = prefix;
    } else {
      ShowGain(add, hintOffset, fontScale, prefix);
    }
    game.runes->TriRuneEvent(RuneEvent::获得生命值时, add);
  }
}

void HeroHp::ShowLossAtTheBar(int add) {
  constexpr float kHold = 2, kHide = 0.5f;
  if (!root_playerHp->IsActiveInHierarchy()) return;
  const Ref<Node> label = tmp_playerHpLoss->node;
  Stop(lossFade);
  tmp_playerHpLoss->text = std::to_string(add);
  EdgeToReadAnywhere(*tmp_playerHpLoss);
  label->SetActive(true);
  tmp_playerHpLoss->color.a = 1;
  lossFade = DoDelay(label, kHold, [this, label] {
    lossFade = DoGraphicAlpha(tmp_playerHpLoss, 1, 0, kHide, kEaseOut, [label] { label->SetActive(false); });
  });
}

void HeroHp::ShowGain(int add, Vec2 hintOffset, float fontScale, const std::string& prefix) {
  const Vec2 at = ClearOfHisHead(Vec2(PlayerUiPos()) + hintOffset, fontScale);
  KeepOverHim(game.floatingTexts->MakeShopHintFont(at, WithCause(prefix, add), kGreen, fontScale), at);
  const Ref<Node> glow = Instantiate(LoadResource("Vfx/vfx_heal"), game.map->stage_vfxStack);
  glow->SetPosition(game.roots->map_player->Position());
  DestroyAfter(glow, 2);
}

void HeroHp::ShowHeldGain() {
  if (heldGain <= 0) return;
  game.StartRoutine(ShowGainOnceInSight(std::exchange(heldGain, 0), std::exchange(heldGainCause, {})));
}

Routine HeroHp::ShowGainOnceInSight(int add, std::string prefix) {
  // Take may go on to the map behind the scene switch, which starts after the panel has closed.
  do co_yield NextFrame();
  while (game.popups->SwitchingScene());
  ShowGain(add, {0, 0}, 1, prefix);
}

// On the map the camera may still be gliding to the hero while the number of a change rises: it keeps over him as
// the view moves, and, with its edge, clear of the window's sides by a margin that reads as one. In a fight the camera
// leans in and draws back around a strike, and the hero steps with it: there the number keeps its place beside him
// and over him, and rises from it.
void HeroHp::KeepOverHim(const Ref<Text>& number, Vec2 at) {
  RisingNumber rising{number, at.x - PlayerUiPos().x};
  if (game.roots->stage_fight) {
    // The camera's move changes the size he is drawn at: the number keeps to a point of his, not of his picture,
    // which his motions move.
    rising.start = Vec2(number->node->LocalPosition());
    const Vec2 feet = UpOnHim(0), step = UpOnHim(1) - feet;
    rising.besideHisFeet = rising.start->x - feet.x;
    rising.onHim = std::abs(step.y) > 1e-4f ? (rising.start->y - feet.y) / step.y : 0;
  }
  risingNumbers.Add(rising);
  PlaceRisingNumbers();
}

void HeroHp::PlaceRisingNumbers() {
  constexpr float kSideMargin = 0.5f;
  risingNumbers.RemoveAll([](const RisingNumber& rising) { return !rising.number; });
  const float edge = game.roots->uiRoot->Size().x / 2;
  for (auto& [number, besideHim, start, besideHisFeet, onHim, risen, placed] : risingNumbers) {
    const Ref<Node> label = number->node;
    const float halfWidth =
        label->localScale.x * (std::max(number->ShownRect().size.x, label->Size().x) / 2 + number->outline);
    Vec3 position = label->LocalPosition();
    if (start) {
      // While its rise lasts, its tween puts it where it began, raised by as much as it has risen.
      if (Vec2(position) != placed) risen = position.y - start->y;
      position = {UpOnHim(0).x + besideHisFeet, UpOnHim(onHim).y + risen, position.z};
    } else if (!game.roots->stage_fight) {
      position.x = PlayerUiPos().x + besideHim;
    }
    // One wider than the window keeps its left end in sight, where its cause begins.
    position.x = std::max(std::min(position.x, edge - kSideMargin - halfWidth), -edge + kSideMargin + halfWidth);
    label->SetLocalPosition(position);
    placed = Vec2(position);
  }
}

void HeroHp::PlayerGetHit(int damage, const std::string& cause) {
  // In a fight the number starts over his head and keeps by him while the camera draws back; on the map it goes no
  // lower than the middle of the view, and clear of his head.
  const float above = game.roots->stage_fight ? OverHisHead() : std::max(0.f, -PlayerUiPos().y);
  AddHp(-damage, {0, above}, 1, cause.empty() ? cause : cause + " ");
  // The bar shakes inside its group, which meanwhile follows the hero.
  SwitchRealTimeUpdate(DoShakeAnchor(slider_playerHp->node, 0.25f, barRestPos));
  game.camera->SetStageCamShake(0.25f);
}

void HeroHp::ShowLowHp() {
  constexpr float kHoldSeconds = 2;
  const Ref<Node> hint = Show(game.roots->battleCtn, "Hint_LowHp");
  // An enemy that still stands back steps closer now, down over the warning's place in the design at most shapes.
  const Node& enemy = *game.enemy->spine_enemy->node->Parent();
  warningBelowBar = glm::distance(enemy.LocalPosition(), EnemyPos_Close) >= 1e-5f;
  PlaceWarning(*hint);
  const Tween fade = DoCanvasAlpha(hint->Get<CanvasGroup>(), 0, 1, kTime, kEaseOut, [this, hint] {
    hint->SetActive(false);
    ShowLowHpVfx(true);
  });
  DoCanvasAlpha(DoDelay(fade, kHoldSeconds), 1, 0);
  // The enemy may step closer while it shows, and come down over its place.
  DoUpdate(
      hint, [this, hint](DoTweenClip&) { PlaceWarning(*hint); }, 2 * kTime + kHoldSeconds);
  game.sound->bgmPlaying.SetParameter("Health", 1);
}

// The warning keeps its place in the design unless the number of the loss, which rises over the hero's head for a
// second, would reach into it there: then it stands as much higher as keeps the number's whole rise below it. Where
// that place meets the enemy or the hero, it stands under the hero's bar instead, over the room before the hand, and
// stays there while it shows.
void HeroHp::PlaceWarning(Node& warning) {
  constexpr float kNumberRise = 0.5f, kGap = 0.1f;
  if (!warningRestPos) warningRestPos = warning.anchoredPosition;
  warning.anchoredPosition = *warningRestPos;
  const Node& space = *game.roots->uiRoot;
  if (lossNumber && lossNumber->IsActiveInHierarchy()) {
    const Rect number = lossNumber->BoundsIn(space);
    const Rect placed = warning.BoundsIn(space);
    const bool besides = number.Max().x < placed.min.x || number.min.x > placed.Max().x;
    const float top = number.Max().y + kNumberRise + kGap;
    if (!besides && number.min.y <= placed.Max().y && top > placed.min.y)
      warning.anchoredPosition.y += top - placed.min.y;
  }
  if (!warningBelowBar && !MeetsFigures(warning.BoundsIn(space))) return;
  const Rect bar = slider_playerHp->node->BoundsIn(space);
  const Rect placed = warning.BoundsIn(space);
  const Node& hand = *game.cardViews->cardItemRootPos;
  const float handTop =
      space.InverseTransformPoint(hand.TransformPoint({hand.LocalRect().Center(), 0})).y + kHandCardHalfHeight + kGap;
  const float below = bar.min.y - kGap - placed.size.y;
  if (below < handTop) return;
  // Where the camera has come so near that the bar stands over his head, under it is his body.
  if (MeetsFigures({{placed.min.x, below}, placed.size})) return;
  warning.anchoredPosition.y += below - placed.min.y;
  warningBelowBar = true;
}

bool HeroHp::MeetsFigures(const Rect& placed) const {
  // A piece's box holds a little empty room around what it shows.
  constexpr float kSlack = 0.25f;
  const Node& space = *game.roots->uiRoot;
  const Vec2 screen = Screen::Get().Size();
  List<Rect> parts = FigurePartsOnScreen(*game.roots->stageCam, *game.mapHero->map_player_spine());
  for (const Rect& part : FigurePartsOnScreen(*game.roots->stageCam, *game.enemy->spine_enemy)) parts.Add(part);
  return parts.Any([&](const Rect& part) {
    const Vec2 low = (part.min / screen - 0.5f) * space.Size() + kSlack;
    const Vec2 high = (part.Max() / screen - 0.5f) * space.Size() - kSlack;
    return low.x < high.x && low.y < high.y && placed.min.x < high.x && low.x < placed.Max().x &&
           placed.min.y < high.y && low.y < placed.Max().y;
  });
}

void HeroHp::ShowLowHpVfx(bool show) { Show(game.roots->battleCtn, "Hint_LowHpVfx", show); }

void HeroHp::RefreshPlayerHpBarPos() {
  const SceneRoots& roots = *game.roots;
  const Vec3 up = Normalized(roots.map_player->InverseTransformVector(roots.stageCam->node->Up()));
  const auto overStage = [&](Vec3 point) {
    return Vec3(Vec2(roots.uiCam->ScreenToWorldPoint(roots.stageCam->WorldToScreenPoint(point))), 0);
  };
  root_playerHp->SetPosition(overStage(roots.map_player->TransformPoint(up * 0.8f)));
  // The bar hangs below his feet, however near the camera has come, but never below the foot of the screen, nor,
  // during a play and until the cards that it held back leave, where the cards of the hand would cover it when a
  // change of HP shows it.
  const Ref<Node> feet = slider_playerHp->node->Parent();
  feet->SetPosition(overStage(roots.map_player->Position()));
  float floor = 0;
  for (const int id : game.run->card_inHand) {
    const CardItemUI& view = game.cardViews->ViewOf(id);
    const Node& card = *view.transform;
    if (!card.IsActiveInHierarchy() || (!game.performance->inDmgPerformProgress && view.btn->IsEnabled())) continue;
    floor = std::max(floor, roots.uiCam->WorldToScreenPoint(card.TransformPoint(Vec3(card.LocalRect().Max(), 0))).y);
  }
  const Node& bar = *slider_playerHp->node;
  const Vec3 lowest = roots.uiCam->WorldToScreenPoint(bar.TransformPoint({bar.LocalRect().min, 0}));
  if (lowest.y >= floor) return;
  // When the camera leans in, his feet come down to the cards or the foot of the screen: raised that far, the bar
  // would stand on his body. It goes over his head then, as clear of it as it hangs below his feet at rest, or over the
  // cards played where they stand there, or else beside him over the hand, as far as the window and the enemy let it.
  const auto onScreen = [&](const Node& node) {
    const Rect local = node.LocalRect();
    const Vec2 low(roots.uiCam->WorldToScreenPoint(node.TransformPoint({local.min, 0})));
    const Vec2 high(roots.uiCam->WorldToScreenPoint(node.TransformPoint({local.Max(), 0})));
    return Rect{glm::min(low, high), glm::abs(high - low)};
  };
  const auto meet = [](const Rect& a, const Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
  };
  // The bar with its heart and the number of a loss beside it.
  Rect whole = onScreen(bar);
  for (const Node* part : {bar.Find("heart").Get(), tmp_playerHpLoss->node.Get()}) {
    const Rect box = onScreen(*part);
    const Vec2 low = glm::min(whole.min, box.min), high = glm::max(whole.Max(), box.Max());
    whole = {low, high - low};
  }
  const Vec2 screen = Screen::Get().Size();
  const Rect figure = FigureOnScreen(*roots.stageCam, *game.mapHero->map_player_spine());
  const Rect enemy = FigureOnScreen(*roots.stageCam, *game.enemy->spine_enemy);
  const auto fits = [&](Vec2 shift) {
    const Rect placed{whole.min + shift, whole.size};
    if (placed.min.x < 0 || placed.min.y < 0 || placed.Max().x > screen.x || placed.Max().y > screen.y) return false;
    if (enemy.size.y > 0 && meet(placed, enemy)) return false;
    return !game.run->card_played.Any([&](int id) {
      const Node& card = *game.cardViews->ViewOf(id).transform;
      return card.IsActiveInHierarchy() && meet(placed, onScreen(card));
    });
  };
  const Vec2 raised(0, floor - lowest.y);
  Vec2 shift = raised;
  if (figure.size.y > 0 && whole.Max().y + raised.y > figure.min.y) {
    const float clear = ClearanceOnScreen();
    // Where nothing is clear, as when the enemy lunges at him, over his head still spares him.
    const float overHead = HeadOnScreen(figure) + clear;
    if (whole.Max().y + overHead - lowest.y <= screen.y) shift = {0, overHead - lowest.y};
    float overCards = 0;
    for (const int id : game.run->card_played) {
      const Node& card = *game.cardViews->ViewOf(id).transform;
      if (card.IsActiveInHierarchy()) overCards = std::max(overCards, onScreen(card).Max().y);
    }
    for (const Vec2& spot :
         {Vec2(0, overHead - lowest.y), Vec2(0, std::max(overHead, overCards + clear) - lowest.y),
          Vec2(figure.Max().x + clear - whole.min.x, raised.y), Vec2(figure.min.x - clear - whole.Max().x, raised.y)}) {
      if (!fits(spot)) continue;
      shift = spot;
      break;
    }
  }
  const Vec3 from = roots.uiCam->ScreenToWorldPoint(lowest);
  const Vec3 to = roots.uiCam->ScreenToWorldPoint(lowest + Vec3(shift, 0));
  feet->SetPosition(feet->Position() + Vec3(Vec2(to - from), 0));
}

float HeroHp::HeadOnScreen(const Rect& figure) {
  const SceneRoots& roots = *game.roots;
  const Vec3 up = Normalized(roots.map_player->InverseTransformVector(roots.stageCam->node->Up()));
  const auto onScreen = [&](float over) {
    return roots.stageCam->WorldToScreenPoint(roots.map_player->TransformPoint(up * over)).y;
  };
  const float step = onScreen(1) - onScreen(0);
  if (std::abs(step) < 1e-3f) return figure.Max().y;
  // A swing raises his sword over his head for a moment: the bar keeps to the height at which he stands idle. The hero
  // of a new run may stand taller than the last, and is measured afresh.
  const Ref<Skeleton> spine = game.mapHero->map_player_spine();
  if (!headHeight || headOf != spine->Rig() || spine->CurrentName() == "Idle-1") {
    headHeight = (figure.Max().y - onScreen(0)) / step;
    headOf = spine->Rig();
  }
  return onScreen(*headHeight);
}

float HeroHp::ClearanceOnScreen() const {
  // At rest the bar's top stands this far below his feet.
  const Node& bar = *slider_playerHp->node;
  const float units = -(bar.anchoredPosition.y + bar.Size().y * (1 - bar.pivot.y));
  return units * Screen::Get().Size().y / game.roots->uiRoot->Size().y;
}

void HeroHp::FadeBar(float from, float to, float seconds) {
  Stop(barPeek);
  barPeek = {};
  // It was last placed for the play, whose cards may have held it higher.
  if (to > from) RefreshPlayerHpBarPos();
  DoCanvasAlpha(root_playerHp->Get<CanvasGroup>(), from, to, seconds);
}

void HeroHp::PeekBar() {
  constexpr float kShow = 0.2f, kHold = 1.6f, kHide = 0.3f;
  const Ref<CanvasGroup> group = root_playerHp->Get<CanvasGroup>();
  if (!game.performance->inDmgPerformProgress || !root_playerHp->IsActiveInHierarchy() || group->alpha >= 1) return;
  Stop(barPeek);
  RefreshPlayerHpBarPos();
  barPeek = DoCanvasAlpha(DoDelay(DoCanvasAlpha(group, group->alpha, 1, kShow), kHold), 1, 0, kHide);
}

float HeroHp::OverHisHead() const {
  // Half the floating text's height, and a little air.
  constexpr float kHalfText = 0.375f, kAir = 0.15f;
  const Rect figure = FigureOnScreen(*game.roots->stageCam, *game.mapHero->map_player_spine());
  if (figure.size.y <= 0) return 0;
  float head = (figure.Max().y / Screen::Get().Size().y - 0.5f) * game.roots->uiRoot->Size().y;
  // Where the camera has come so near that his bar stands over his head, the number starts over the bar.
  const Rect bar = slider_playerHp->node->BoundsIn(*game.roots->uiRoot);
  const float feet = (figure.min.y / Screen::Get().Size().y - 0.5f) * game.roots->uiRoot->Size().y;
  if (root_playerHp->IsActiveInHierarchy() && bar.min.y > feet) head = std::max(head, bar.Max().y);
  return std::max(0.f, head + kHalfText + kAir - PlayerUiPos().y);
}

Vec2 HeroHp::UpOnHim(float height) const {
  const SceneRoots& roots = *game.roots;
  const Vec3 up = Normalized(roots.map_player->InverseTransformVector(roots.stageCam->node->Up()));
  const Vec2 viewport = roots.stageCam->WorldToViewportPoint(roots.map_player->TransformPoint(up * height));
  return (viewport - 0.5f) * roots.uiRoot->Size();
}

Vec2 HeroHp::ClearOfHisHead(Vec2 at, float textScale) const {
  // Half the floating text's height, and a little air.
  constexpr float kHalfText = 0.375f, kAir = 0.15f;
  const Node& hero = *game.roots->map_player;
  if (game.roots->stage_fight || !hero.IsActiveInHierarchy()) return at;
  const Rect figure = FigureOnScreen(*game.roots->stageCam, *game.mapHero->map_player_spine());
  if (figure.size.y <= 0) return at;
  const float head = (figure.Max().y / Screen::Get().Size().y - 0.5f) * game.roots->uiRoot->Size().y;
  const Vec2 clear(at.x, std::max(at.y, head + kHalfText * textScale + kAir));
  // A message left open over his head would hide it there: it keeps its place then.
  const Ref<Node> message = game.popups->TempPopHintFace();
  if (message && message->BoundsIn(*game.roots->uiRoot).Contains(clear)) return at;
  return clear;
}

Vec3 HeroHp::PlayerUiPos() const {
  const Vec2 viewport = game.roots->stageCam->WorldToViewportPoint(game.roots->map_player->Position());
  return {(viewport - 0.5f) * game.roots->uiRoot->Size() + Vec2(0, 1), 0};
}

}  // namespace quennet
