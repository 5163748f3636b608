/*
 * Shows the enemy, its HP bar and the text that explains its runes. The constructor records the
 * bar's colours as the resting state from which the flashes start. The run's enemyHp stays the
 * truth: this code only displays it, either at once through RefreshEnemyHpBar or scrolled by
 * EnemyHpBarShakeAndFlash. Around a play the calls go Dim, BrightenEnemy, BrightenStage, each
 * tween starting where the former left off. The flag blockEnemyHpShake keeps the idle pulse of a
 * weak enemy from mixing with the show of a hit.
 */
#include "game/battle/enemy_view.h"

#include <cmath>

#include "base/text.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/floating_texts.h"
#include "game/battle/locks.h"
#include "game/battle/number_text.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/tuning.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/map/map_hero.h"
#include "game/runes/enemy_rune.h"
#include "game/runes/rune.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

// Dim ends on these two values and the brightening starts from them, so a change here keeps both
// in step.
constexpr float kStageDarkness = 0.8f;
constexpr float kBarDarkness = 0.5f;
// At or below this share of the full HP the bar pulses: with 1000, at 300 but not at 301.
constexpr float kWeakShare = 0.3f;

// Takes 0.5 off each colour channel and leaves alpha alone, so 0.9 becomes 0.4.
Color Darker(Color color) { return {color.r - 0.5f, color.g - 0.5f, color.b - 0.5f, color.a}; }

}  // namespace

// The colours and the edge are read here, before a flash or a dimming can have changed them. The
// hpBar node is looked up through the slider, which therefore has to be bound first.
EnemyView::EnemyView(GameMain& game) : Topic(game) {
  Bind(spine_enemy, "spine_enemy");
  Bind(stage_blackMask, "stage_blackMask");
  Bind(slider_enemyHp, "slider_enemyHp");
  Bind(img_enemyHp, "img_enemyHp");
  Bind(img_enemyHpHot, "img_enemyHpHot");
  Bind(img_enemyHpMask, "img_enemyHpMask");
  Bind(txt_enemyHp, "txt_enemyHp");
  Bind(btn_enemySkill, "btn_enemySkill");
  Bind(root_enemyDesc, "root_enemyDesc");
  Bind(tmp_enemyDesc, "tmp_enemyDesc");
  enemyHpBar_root = slider_enemyHp->node->Find("hpBar");
  enemyBarColor_img = img_enemyHp->color;
  enemyBarColor_txt = txt_enemyHp->color;
  enemyBarColor_hotHp = img_enemyHpHot->color;
  enemyBarEdge_txt = txt_enemyHp->outlineColor;
  enemyBarEdgeWidth_txt = txt_enemyHp->outline;
}

void EnemyView::InitEnemyBar() {
  btn_enemySkill->onClick.Set([this] { OpenEnemyDesc(!root_enemyDesc->IsActiveSelf()); });
  const Ref<Button> veil = OnClick(root_enemyDesc, "btn", [this] { OpenEnemyDesc(false); });
  // A tap beside the description closes it and still reaches a card, but the button that opened it only closes it.
  veil->passesTaps = true;
  // Naming the opener keeps a tap on the button from closing the text through the veil and opening
  // it again at once.
  veil->opener = btn_enemySkill->node;
  OpenEnemyDesc(false);
}

const EnemyInfoData& EnemyView::Info() const { return *game.data->id2EnemyDic[game.run->NowStageData()->enemyId]; }

// Undoes what the last fight left on the figure: a step closer moves the holder and enlarges the
// figure to 0.65, and a knock-away shifts it and fades it out. The run's stage and the list of
// enemy runes must be set before this is called.
void EnemyView::Dress() {
  const Ref<Node> figure = spine_enemy->node;
  figure->Parent()->SetLocalPosition(EnemyPos_Far);
  figure->SetLocalPosition({0, 0, 0});
  figure->SetScale(0.5f);
  spine_enemy->SetRig(Info().SkeletonAsset());
  spine_enemy->Rig()->defaultMix = 0.1f;
  spine_enemy->SetSkin(Info().skin);
  spine_enemy->color = kWhite;
  spine_enemy->Play("Idle-1", true);

  const List<EnemyRunePtr>& runes = game.locks->enemyRuneList;
  btn_enemySkill->node->SetActive(!runes.Empty());
  // The button bears the icon of the first rune only, while the description lists them all.
  if (!runes.Empty()) SetSprite(btn_enemySkill->node, "icon", runes[0]->Data().img);
  OpenEnemyDesc(false);
  slider_enemyHp->node->anchoredPosition.y = kBarY;
  // Strike raises the flag, so a new enemy must not inherit it.
  blockEnemyHpShake = false;
  RefreshEnemyHpBar();
}

Vec3 EnemyView::Chest() const { return spine_enemy->node->Find("chest")->Position(); }

void EnemyView::Dim() {
  stage_blackMask->SetActive(true);
  DoAlpha(stage_blackMask->Get<SpriteRenderer>(), 0, kStageDarkness, kTime, EaseType::Decelerate);
  DoGraphicAlpha(img_enemyHpMask, 0, kBarDarkness);
  DoGraphicColor(txt_enemyHp, enemyBarColor_txt, Darker(enemyBarColor_txt));
  DoSpineColor(spine_enemy, kWhite, kGrey);
  // The played cards lie over the hero, who would outshine them.
  DoSpineColor(game.mapHero->map_player_spine(), kWhite, kGrey);
}

void EnemyView::BrightenEnemy() {
  DoGraphicAlpha(img_enemyHpMask, kBarDarkness, 0);
  DoGraphicColor(txt_enemyHp, Darker(enemyBarColor_txt), enemyBarColor_txt);
  DoSpineColor(spine_enemy, kGrey, kWhite);
  DoSpineColor(game.mapHero->map_player_spine(), kGrey, kWhite);
}

// The mask is switched off before onEnd runs, so the callback finds the stage already clear.
void EnemyView::BrightenStage(Action onEnd) {
  const Ref<Node> mask = stage_blackMask;
  DoAlpha(mask->Get<SpriteRenderer>(), kStageDarkness, 0, kTime, kEaseOut, [mask, onEnd = std::move(onEnd)] {
    mask->SetActive(false);
    Invoke(onEnd);
  });
}

void EnemyView::EnemyPlayHitAni() { spine_enemy->PlayThenLoop("Hurt-1", "Idle-1"); }

// A maximum of 0, as before any stage is set up, gives an empty bar instead of a division by zero.
float EnemyView::HpShare(double hp) const {
  return game.run->enemyHpMax > 0 ? static_cast<float>(hp / game.run->enemyHpMax) : 0;
}

void EnemyView::RefreshEnemyHpBar() {
  txt_enemyHp->text = GetCuledNumStr(game.run->enemyHp, true);
  slider_enemyHp->SetValue(HpShare(game.run->enemyHp));
  // The trail takes its width from the fill, so the slider has to be set first.
  img_enemyHpHot->node->sizeDelta.x = img_enemyHp->node->Size().x;
}

// The fill jumps to the new value at once, and the trail behind it shrinks to the same width over
// the given time, which shows how much was lost. The number counts along: from 1000 to 400 it
// reads 700 at half progress.
void EnemyView::EnemyHpBarShakeAndFlash(double from, double to, float seconds, EaseType ease) {
  const Ref<Node> trail = img_enemyHpHot->node;
  slider_enemyHp->SetValue(HpShare(to));
  DoSizeDelta(trail, trail->sizeDelta, {img_enemyHp->node->Size().x, trail->sizeDelta.y}, seconds, ease);
  DoShake(trail->Parent(), 0.5f, {0, 0, 0}, seconds);
  // Flashes start from the recorded colours and not from the present ones, so a hit during an
  // earlier flash does not take a half-red bar for the normal one.
  DoFlashColor(img_enemyHp, enemyBarColor_img, kRed, seconds);
  // The number turns as red as the bar it stands on: a pale edge keeps it apart while it does.
  GivePaleEdge(*txt_enemyHp);
  DoFlashColor(txt_enemyHp, enemyBarColor_txt, kRed, seconds, [this] {
    txt_enemyHp->outlineColor = enemyBarEdge_txt;
    txt_enemyHp->outline = enemyBarEdgeWidth_txt;
  });
  DoFlashColor(img_enemyHpHot, enemyBarColor_hotHp, kRed, seconds);

  blockEnemyHpShake = true;
  const auto show = [this](double hp) { txt_enemyHp->text = GetCuledNumStr(std::floor(hp + 0.5), true); };
  DoUpdate(
      trail, [=](const DoTweenClip& clip) { show(from + (to - from) * clip.Progress()); }, seconds,
      [this, show, to] {
        // Shows the exact end value, then lets the pulse go again, with a full second before its
        // first beat.
        show(to);
        blockEnemyHpShake = false;
        countingEnemyHpShake = 1;
      });
}

// The countdown stands still while a hit is shown, while the bar is hidden or while the enemy is
// strong. Otherwise it allows one pulse a second, each lasting half of that.
void EnemyView::UpdateEnemyHpBar(float dt) {
  if (blockEnemyHpShake || !slider_enemyHp->node->IsActiveInHierarchy() ||
      game.run->enemyHp > game.run->enemyHpMax * kWeakShare)
    return;
  countingEnemyHpShake -= dt;
  if (countingEnemyHpShake > 0) return;
  countingEnemyHpShake = 1;
  DoShake(enemyHpBar_root, 0.2f, enemyHpBar_root->LocalPosition(), 0.5f);
  DoFlashColor(img_enemyHp, enemyBarColor_img, kYellow, 0.5f);
}

// The text is built anew at each opening, from the runes of the moment, and set before the box is
// placed, because the box's size depends on it.
void EnemyView::OpenEnemyDesc(bool open) {
  root_enemyDesc->SetActive(open);
  if (!open) return;
  DoCanvasAlpha(root_enemyDesc->Get<CanvasGroup>(), 0, 1);
  List<std::string> paragraphs;
  for (const EnemyRunePtr& enemyRune : game.locks->enemyRuneList)
    paragraphs.Add(Tr(enemyRune->Data().title) + "\r\n" + enemyRune->Desc());
  tmp_enemyDesc->text = Join(paragraphs, "\r\n\r\n");
  PlaceEnemyDesc();
}

void EnemyView::FollowWindow() {
  if (root_enemyDesc->IsActiveInHierarchy()) PlaceEnemyDesc();
}

// The box hangs below the bar, as the design has it, unless the enemy stands there: it then stands beside the enemy
// where the window is wide enough, or else below its feet where the room above the hero allows it, so that what it
// explains stays in sight.
void EnemyView::PlaceEnemyDesc() {
  constexpr float kGap = 0.25f;
  const Ref<Node> box = root_enemyDesc->Find("box");
  // Recorded at the first placing only. Each later one starts again from here, so shifts do not
  // add up when the window changes.
  if (!descRestPos) descRestPos = box->anchoredPosition;
  box->anchoredPosition = *descRestPos;
  // The layout must catch up with the new text before the box is measured below.
  RebuildLayout(box);
  const Node& ui = *game.roots->uiRoot;
  const Vec2 half = ui.Size() / 2.f;
  const Vec2 screen = Screen::Get().Size();
  // Turns pixels into UI units with the origin in the middle: on a screen 1000 wide and a UI 10
  // wide, pixel 750 becomes 2.5.
  const auto onUi = [&](const Rect& onScreen) {
    const Vec2 low = (onScreen.min / screen - 0.5f) * ui.Size();
    return Rect{low, onScreen.size / screen * ui.Size()};
  };
  const Rect enemy = onUi(FigureOnScreen(*game.roots->stageCam, *spine_enemy));
  const Rect placed = box->BoundsIn(ui);
  // Edges that merely touch do not count as meeting, and the box then keeps its place in the
  // design.
  const bool meets = placed.min.x < enemy.Max().x && enemy.min.x < placed.Max().x && placed.min.y < enemy.Max().y &&
                     enemy.min.y < placed.Max().y;
  if (enemy.size.x <= 0 || !meets) return;
  // The free width on each side, less the gap to the enemy. With a half width of 5 and an enemy
  // from -2 to 1, the right has 3.75 and the left 2.75.
  const float right = half.x - enemy.Max().x - kGap, left = enemy.min.x + half.x - kGap;
  // The second gap is the one to the window's edge, so 3.75 takes a box up to 3.5 wide. The
  // roomier side wins, and a tie goes to the right.
  if (std::max(left, right) >= placed.size.x + kGap) {
    box->anchoredPosition.x +=
        right >= left ? enemy.Max().x + kGap - placed.min.x : enemy.min.x - kGap - placed.Max().x;
    return;
  }
  const Rect hero = onUi(FigureOnScreen(*game.roots->stageCam, *game.mapHero->map_player_spine()));
  const float top = enemy.min.y - kGap;
  // The hero's head rises and falls as he breathes: a narrower gap over it keeps the place from coming and going.
  const float floor = hero.size.y > 0 ? hero.Max().y + kGap / 2 : -half.y;
  // Moves the box so that its top sits just under the enemy's feet. With feet at 1, the top is
  // 0.75 and a box 2 high reaches -1.25, which fits if the hero's head is at -1.375 or lower. If
  // it does not fit, the box stays where the design has it.
  if (top - placed.size.y >= floor) box->anchoredPosition.y += top - placed.Max().y;
}

}  // namespace quennet
