/*
 * Shows one play as it is counted: the running damage and combo on two boards, the pair's banner,
 * and then the total. The numbers live in `game.performance`; this code writes its texts from
 * them, and changes them itself when a rune acts. `InitDamagePerform` has to come before the first
 * `PopUp`, which returns to the positions kept there and starts the heat and the rising sounds
 * afresh. Cards and runes then raise the numbers, `BeginRoll` and `ShowRoll` empty the boards into
 * the score, and `SlideOut` clears the screen.
 */
#include "game/battle/score_board.h"

#include <algorithm>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/effects/particles.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/text/text.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/anchor_button.h"
#include "game/battle/damage_performance.h"
#include "game/battle/keyframes.h"
#include "game/battle/number_text.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/tuning.h"
#include "game/core/ui_helpers.h"
#include "game/data/static_config.h"
#include "game/runes/cul_return.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

/// Boards keep to the middle of a screen that is wider than this.
constexpr float kBoardsSpan = 14.5f;
constexpr float kBannerSeconds = 1.1f;
/// Between the strike's banner and each side of a screen narrower than the banner.
constexpr float kBannerMargin = 0.3f;

const char* BannerAnimation(PairsType type) {
  switch (type) {
    case PairsType::四重揍:
    case PairsType::同武器牌: return "Play-2";
    case PairsType::幻影重击: return "Play-3";
    case PairsType::大四重揍: return "Play-4";
    default: return "Play-1";
  }
}

// For the three listed pairs the skin follows the element, counted from 1: an element whose number
// is 0 gives "C1". The rest share "default".
std::string BannerSkin(const Pairs& pair) {
  const bool oneElement = List{PairsType::同属性牌, PairsType::幻影重击, PairsType::大四重揍}.Contains(pair.pairsType);
  return oneElement ? Format("C{0}", Number(pair.Element()) + 1) : "default";
}

}  // namespace

ScoreBoard::ScoreBoard(GameMain& game) : Topic(game) {
  Bind(root_dmgPerform, "root_dmgPerform");
  Bind(root_dp_dmg, "root_dp_dmg");
  Bind(root_dp_combo, "root_dp_combo");
  Bind(dp_mulSign, "dp_mulSign");
  Bind(txt_score, "txt_score");
  Bind(txt_dp_runeDmg, "txt_dp_runeDmg");
  Bind(txt_dp_runeCombo, "txt_dp_runeCombo");
  Bind(root_pairType, "root_pairType");
  Bind(root_pairTypeSpine, "root_pairTypeSpine");
  Bind(color_dp_dmg, "color_dp_dmg");
  Bind(color_dp_combo, "color_dp_combo");
  Bind(color_dp_comboMul, "color_dp_comboMul");
  Bind(dp_dmgTxt_offset, "dp_dmgTxt_offset");
  Bind(dp_comboTxt_offset, "dp_comboTxt_offset");
  Bind(sfx_score_add, "sfx_score_add");
  tmp_dp_dmg = root_dp_dmg->Get<Text>("tmp");
  tmp_dp_combo = root_dp_combo->Get<Text>("tmp");
  spine_dp_dmg = root_dp_dmg->Get<Skeleton>("spine");
  spine_dp_combo = root_dp_combo->Get<Skeleton>("spine");
}

// Keeps the resting places as the scene has them. `MoveDown` and `SlideOut` move these nodes away,
// so this has to run while they still stand there.
void ScoreBoard::InitDamagePerform() {
  root_dmgPerform->SetActive(false);
  dp_rootOriPos = root_dmgPerform->anchoredPosition;
  dp_scoreOriPos = txt_score->node->anchoredPosition;
}

// Undoes what the last play left behind: `MoveDown` lowered the root, and `SlideOut` lifted and
// faded the score, whose alpha comes back with the white. `onShown` goes to the combo board alone,
// so it isn't run once for each board.
void ScoreBoard::PopUp(Action onShown) {
  root_dmgPerform->anchoredPosition = dp_rootOriPos;
  root_dmgPerform->SetActive(true);
  root_dmgPerform->Get<ParticleSystem>("comeupVfx")->Play();
  txt_score->text.clear();
  txt_score->color = kWhite;
  txt_score->node->anchoredPosition = dp_scoreOriPos;
  txt_dp_runeDmg->node->SetActive(false);
  txt_dp_runeCombo->node->SetActive(false);
  root_pairTypeSpine->node->SetScale(0);

  const float s = game.screenFit->ScreenScale();
  KeyedScale(dp_mulSign, {s, 0}, {{2, {s, 1.2f * s}}, {2, {s, 0.9f * s}}, {2, {s, s}}});
  dpVfxLv = nowScoreSfxIndex = 0;
  RefreshNumbers();
  root_dp_dmg->SetActive(true);
  root_dp_combo->SetActive(true);
  spine_dp_dmg->Play("idle_0", true);
  spine_dp_combo->Play("idle_0", true);
  DoDpBoardShowAni(root_dp_dmg, true);
  DoDpBoardShowAni(root_dp_combo, true, std::move(onShown));
}

void ScoreBoard::ShowBanner(const Pairs& pair) {
  const Ref<Node> banner = root_pairTypeSpine->node;
  SetText(banner, "tmp", " " + StaticConfig::GetNameStr(pair.pairsType));
  root_pairTypeSpine->SetSkin(BannerSkin(pair));
  banner->SetScale(BannerScale());
  root_pairTypeSpine->ClearTracks();
  root_pairTypeSpine->Play(BannerAnimation(pair.pairsType));
  DoDelay(banner, kBannerSeconds, [banner] { banner->SetScale(0); });
}

void ScoreBoard::MoveDown() {
  const Vec2 from = root_dmgPerform->anchoredPosition;
  DoMoveAnchor(root_dmgPerform, from, from - Vec2(0, 4));
}

void ScoreBoard::BeginRoll() {
  PlaySfx("event:/sfx/sfx_battle_score_sum");
  DoDpBoardTmpJumpAni(root_dp_dmg, true);
  DoDpBoardTmpJumpAni(root_dp_combo, true);
  DoAllScoreTmpShow(true);
  root_pairTypeSpine->node->SetScale(0);
}

void ScoreBoard::ShowRoll(float remaining) {
  const DamagePerformance& play = *game.performance;
  const double score = Round(play.Score());
  // The end has a branch of its own, so the last text is the rounded score itself and not an eased
  // product, also when `remaining` steps past 0.
  if (remaining <= 0) {
    txt_score->text = GetCuledNumStr(score, true);
    tmp_dp_dmg->text = tmp_dp_combo->text = "0";
    return;
  }
  const float left = Ease(EaseType::Decelerate, remaining);
  tmp_dp_dmg->text = GetCuledNumStr(play.dp_dmgStack * left);
  tmp_dp_combo->text = GetCuledNumStr(play.dp_comboStack * left);
  txt_score->text = GetCuledNumStr(score * Ease(EaseType::Decelerate, 1 - remaining), true);
}

void ScoreBoard::SlideOut() {
  for (const Ref<Node>& board : {root_dp_dmg, root_dp_combo})
    DoDpBoardShowAni(board, false, [board] { board->SetActive(false); });
  DoHide(dp_mulSign);
  root_pairType->SetActive(false);
  DoDelay(txt_score->node, kTime, [this] {
    const Vec3 from = txt_score->node->LocalPosition();
    DoMove(txt_score->node, from, from + Vec3(0, 1, 0));
    DoGraphicAlpha(txt_score, 1, 0);
  });
}

void ScoreBoard::RefreshNumbers() {
  RefreshNumber(true);
  RefreshNumber(false);
}

void ScoreBoard::RefreshNumber(bool isDmg) {
  (isDmg ? tmp_dp_dmg : tmp_dp_combo)->text =
      GetCuledNumStr(isDmg ? game.performance->dp_dmgStack : game.performance->dp_comboStack);
}

void ScoreBoard::CountUp(bool isDmg) {
  RefreshNumber(isDmg);
  // The second argument is `fromCard`: a damage count is silent here, and a combo count plays the
  // next rising sound.
  DoDpBoardTmpJumpAni(isDmg ? root_dp_dmg : root_dp_combo, isDmg);
  Dp_MakeCountEffect(isDmg);
}

void ScoreBoard::DoRuneCulTmp(bool isDmg, const CulReturn& cul) {
  if (cul.val == 0) return;
  const Ref<Text> label = isDmg ? txt_dp_runeDmg : txt_dp_runeCombo;
  // Mirrors the label's path. With no inset the damage label runs from x -2 to 1, and the combo
  // label from 2 to -1.
  const float inwards = isDmg ? 1 : -1;
  const float y = label->node->anchoredPosition.y;
  label->text = cul.CulStr();
  label->node->SetActive(true);
  const float inset = inwards * BoardsInset();
  KeyedAnchor(label->node, {inset - 2 * inwards, y}, {{2, {inset + inwards, y}}}, kEaseOut);
  // Key times are in frames. The label opens in 6, stays for half a second, and shuts to no height
  // in 3 more.
  KeyedScale(
      label->node, {1, 0},
      {{1, {1, 0.33f}}, {4, {1, 1.1f}}, {1, {1, 1}}, {0.5f / AniFrameTime, {1, 1}}, {1, {1, 1.12f}}, {2, {1, 0}}});

  // The stack changes now, so that a rune acting straight after builds on the new value. The board
  // follows half a second later and reads the stack at that moment, so it shows any further change
  // made in between.
  double& stack = isDmg ? game.performance->dp_dmgStack : game.performance->dp_comboStack;
  stack = cul.CulFloat(stack);
  DoDelay(game.node, 0.5f, [this, isDmg] {
    RefreshNumber(isDmg);
    DoDpBoardJumpAni(isDmg ? root_dp_dmg : root_dp_combo);
    Dp_MakeCountEffect(isDmg);
  });
}

// Sets the heat from the score against the enemy's full health. With 1000 health, 500 gives level
// 1, 1000 level 2 and 1500 level 3; under half, the level already reached stays.
void ScoreBoard::Dp_MakeCountEffect(bool left) {
  const double score = Round(game.performance->Score());
  const double hp = game.run->enemyHpMax;
  const int level = score >= 1.5 * hp ? 3 : score >= hp ? 2 : score >= 0.5 * hp ? 1 : dpVfxLv;
  const bool changed = level != dpVfxLv;
  dpVfxLv = std::max(dpVfxLv, level);

  const std::string idle = Format("idle_{0}", level);
  (left ? spine_dp_dmg : spine_dp_combo)->PlayThenLoop(Format(changed ? "LvUp_{0}" : "Add_{0}", level), idle);
  // The other board skips the level-up clip and goes straight to the same idle, so that the two
  // burn alike.
  if (changed) (left ? spine_dp_combo : spine_dp_dmg)->Play(idle, true);
  if (level >= 2) PlaySfx("event:/sfx/sfx_score_fire");
}

// Stays on the last sound once it is reached: with four sounds, five calls play 0, 1, 2, 3, 3.
void ScoreBoard::PlayScoreAddSfx() {
  PlaySfx(sfx_score_add[nowScoreSfxIndex]);
  nowScoreSfxIndex = std::min(nowScoreSfxIndex + 1, sfx_score_add.Count() - 1);
}

// Works out both ends of the slide from the anchored edge and takes just the height from the
// board's present position, so a slide begun during another still ends in the right place. Hidden
// means a full scaled board width past the edge.
void ScoreBoard::DoDpBoardShowAni(Ref<Node> board, bool show, Action onEnd) {
  const float s = game.screenFit->ScreenScale();
  const Vec2 outwards(AnchorSide(*board), 0);
  const Vec2 edge(0, board->anchoredPosition.y);
  const Vec2 shown = edge - outwards * BoardsInset();
  const Vec2 hidden = edge + outwards * s * board->Size().x;
  if (!show) {
    DoMoveAnchor(board, shown, hidden, 0.5f, EaseType::Decelerate, std::move(onEnd));
    return;
  }
  KeyedScale(board, {s, s}, {{2, {1.11f * s, s}}, {2, {s, s}}}, kEaseInOut);
  const Tween slide = KeyedAnchor(board, hidden, {{2, shown}}, EaseType::Linear, std::move(onEnd));
  DoMoveAnchor(slide, shown - 0.22f * outwards, shown + 0.18f * outwards, Frames(2));
  DoMoveAnchor(slide, shown + 0.18f * outwards, shown, Frames(1));
}

// The banner keeps its size in the design, and a narrower screen makes it smaller, so that its tails stay in sight.
float ScoreBoard::BannerScale() const {
  const std::optional<PlacedBone> banner = root_pairTypeSpine->Bone("banner");
  if (!banner || !banner->sprite) return 1;
  // On a width of 10 the room is 9.4, so a banner 12 wide shrinks to about 0.78. The clamp keeps a
  // small banner from growing.
  const float room = game.roots->uiRoot->sizeDelta.x - 2 * kBannerMargin;
  return std::clamp(room / banner->sprite->bounds.size.x, 0.f, 1.f);
}

// A screen 18.5 wide has 4 to spare and moves each board in by 2; at 14.5 or less the inset is 0.
float ScoreBoard::BoardsInset() const { return std::max(0.f, game.roots->uiRoot->sizeDelta.x - kBoardsSpan) * 0.5f; }

void ScoreBoard::DoDpBoardJumpAni(Ref<Node> board, Action onEnd) {
  PlayScoreAddSfx();
  // Not the board's own scale, which would grow with every jump that began during another.
  const Vec2 scale(game.screenFit->ScreenScale());
  KeyedScale(board, scale, {{2, scale * 1.2f}, {2, scale * 0.9f}, {1, scale}}, EaseType::Linear, std::move(onEnd));
}

// Scales the number inside the board and not the board, so it doesn't disturb the scale set by
// `DoDpBoardJumpAni`. With `fromCard` the rising sounds don't move on.
void ScoreBoard::DoDpBoardTmpJumpAni(Ref<Node> board, bool fromCard, Action onEnd) {
  if (!fromCard) PlayScoreAddSfx();
  KeyedScale(board->Find("tmp"), Vec2(1), {{3, Vec2(1.6f)}, {3, Vec2(0.8f)}, {1.5f, Vec2(1)}}, EaseType::Linear,
             std::move(onEnd));
}

void ScoreBoard::DoAllScoreTmpShow(bool show) {
  const Ref<Node> score = txt_score->node;
  // Taken as the place to come back to, so the score must not be moving when this is called.
  const Vec2 rest = score->anchoredPosition;
  if (show) {
    KeyedScale(score, Vec2(1), {{3, Vec2(1)}, {2, Vec2(1.99f)}, {2, Vec2(0.79f)}, {1, Vec2(1)}}, kEaseInOut);
    KeyedAnchor(score, rest - Vec2(0, 1.91f), {{3, rest + Vec2(0, 0.19f)}, {2, rest}}, kEaseOut);
    DoGraphicAlpha(txt_score, 0, 1, Frames(3));
  } else {
    KeyedAnchor(score, rest, {{5, rest + Vec2(0, 0.65f)}}, EaseType::Linear,
                [score, rest] { score->anchoredPosition = rest; });
    // Waits 3 frames and fades in 2, to end together with the rise of 5.
    DoGraphicAlpha(DoDelay(score, Frames(3)), 1, 0, Frames(2));
  }
}

}  // namespace quennet
