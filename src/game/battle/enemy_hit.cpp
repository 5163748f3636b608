/*
 * Lands a play's score on the enemy and carries the turn to its close. Strike takes the damage off
 * the run's HP at once, while the bar, hit animation and camera follow on delays timed by the
 * cards' flight. An ordinary hit goes on through EndHit; an ultra hit only sets the stage and
 * leaves its timing in dp_maxStonePathDuration for FinalBlow. Both ways meet in AfterEnemyGetHit,
 * which sends the played cards back to the deck and then runs CloseTurn. Delayed steps read the HP
 * from the run when they fire, so dp_dmgScrollBefore is what remembers the value from before the
 * hit.
 */
#include "game/battle/enemy_hit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/controls.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_flight.h"
#include "game/battle/card_views.h"
#include "game/battle/damage_performance.h"
#include "game/battle/effects.h"
#include "game/battle/enemy_view.h"
#include "game/battle/fight.h"
#include "game/battle/fight_drops.h"
#include "game/battle/fight_moves.h"
#include "game/battle/game_pause.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/battle/locks.h"
#include "game/battle/mid_bar.h"
#include "game/battle/score_board.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/achieve_counters.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/data/records.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/rewards.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

/// The final blow gathers itself for this long before its first hit.
constexpr float kGatherSeconds = 1.5f;
// These are the light hits alone; the heavy one that ends the blow is played by EndFinalBlow.
constexpr int kFinalBlowHits = 3;

// Pair types without a use counter give nullopt, and RecordAchievements then counts nothing for
// the play.
std::optional<AchieveType> UseCounterOf(PairsType type) {
  switch (type) {
    case PairsType::单打: return AchieveType::累计使用轻攻击X次;
    case PairsType::同属性牌: return AchieveType::累计使用属性重击X次;
    case PairsType::同武器牌: return AchieveType::累计使用武器重击X次;
    case PairsType::幻影重击: return AchieveType::累计使用幻影重击X次;
    case PairsType::四重揍: return AchieveType::累计使用四重揍X次;
    case PairsType::大四重揍: return AchieveType::累计使用大四重揍X次;
    default: return std::nullopt;
  }
}

// Text that does not parse, such as a record not yet set, counts as 0, so the first positive
// damage beats it.
BigInt StoredRecord(const std::string& text) { return TryParseBigInt(text).value_or(0); }

}  // namespace

// The bounds themselves belong to the lower level. For a full HP of 100, damage of 20 gives 0, 31
// to 100 gives 1, 101 to 1000 gives 2, and 1001 gives 3. The measure is the full HP, not what the
// enemy has left.
int DamageLevel(double damage, double enemyHpMax) {
  if (damage > 10 * enemyHpMax) return 3;
  if (damage > enemyHpMax) return 2;
  return damage > enemyHpMax * 0.3f ? 1 : 0;
}

// Settles the numbers first and the show after. HP, records and achievements are final before the
// cards take off, so the delayed steps below only display a result that already stands.
void EnemyHit::Strike() {
  RunState& run = *game.run;
  DamagePerformance& play = *game.performance;
  for (const int id : run.card_inHand) {
    CardItemUI& view = game.cardViews->ViewOf(id);
    // The step down starts from the card's target, not from where it is drawn, so a card still in
    // motion ends at the right height.
    view.ToPos(view.toPos - Vec2(0, 0.5f));
  }
  game.enemy->BrightenEnemy();
  game.enemy->blockEnemyHpShake = true;
  game.scoreBoard->SlideOut();

  const double damage = play.Score();
  // Must be taken before the next line lowers the HP, as both endings scroll the bar down from
  // here.
  dp_dmgScrollBefore = run.enemyHp;
  // With the lock set, HP stops at 1: 100 HP and 250 damage leave 1, otherwise 0. The records
  // below still get the full 250.
  run.enemyHp = std::max(run.lockEnemyHpToGt1 ? 1.0 : 0.0, run.enemyHp - damage);
  RecordDamage(damage);
  RecordAchievements();

  const auto [landing, windUp] = game.cardFlight->Launch(DamageLevel(damage, run.enemyHpMax));
  SwingCamera(windUp);
  MoveBarsAside(true);
  game.fightMoves->HeroActs("Attack-1");
  DoDelay(game.node, landing, [this] { game.enemy->EnemyPlayHitAni(); });
  if (play.IsUltraHit()) {
    // FinalBlow starts its gathering kGatherSeconds before this moment, so the floor keeps that
    // delay from going negative. A landing at 1.2 seconds gives 1.5, one at 2 seconds gives 1.8.
    dp_maxStonePathDuration = std::max(landing - 0.2f, kGatherSeconds);
    return play.SetDpStage(DpState::敌人受到终结攻击);
  }

  // A knock-away kills whatever HP is left, even when the lock above has just kept it at 1.
  if (play.isHitFly) run.enemyHp = 0;
  if (run.enemyHp > 0) {
    DoDelay(game.node, landing,
            [this] { game.enemy->EnemyHpBarShakeAndFlash(dp_dmgScrollBefore, game.run->enemyHp, kTime, kEaseOut); });
  } else {
    // A kill in the first fight is turned into a knock-away, which EndHit reads later.
    if (run.nowFightStageId == kFirstFightStage) play.isHitFly = true;
    // The killing hit starts its bar, shake and slow motion 0.2 seconds before the landing, while
    // the hit animation keeps to the landing itself.
    DoDelay(game.node, landing - 0.2f, [this] {
      game.enemy->EnemyHpBarShakeAndFlash(dp_dmgScrollBefore, game.run->enemyHp, kTime, kEaseInOut);
      game.camera->SetStageCamShake(1.27f);
      game.pause->SlowMotion(0.5f);
    });
  }
  DoDelay(game.node, landing + 0.1f, [this] { EndHit(); });
}

// Keeps the stage's running total and its best single hit, and raises the run's records from them.
// The total grows with each hit, so 300 followed by 200 makes 500, while the best hit stays at
// 300.
void EnemyHit::RecordDamage(double damage) {
  RunState& run = *game.run;
  const BigInt whole = ToBigInt(damage);
  run.total_dealDamage_stage += whole;
  run.total_stageDealAllDamage = std::max(run.total_stageDealAllDamage, run.total_dealDamage_stage);
  run.total_maxDamage_stage = std::max(run.total_maxDamage_stage, whole);
  // Only a strictly greater hit sets the flag; equalling the old record does not.
  if (run.total_maxDamage_stage > run.total_maxDamage) {
    breakDmgRecord = true;
    run.total_maxDamage = run.total_maxDamage_stage;
  }

  // The abyss keeps two more bests: one per level, stored as text in the player's data, and one
  // for the current run.
  if (!game.mapConfig->IsAbyssMap()) return;
  const int level = game.abyss->nowLv;
  if (whole > StoredRecord(game.playerData->AbyssMaxDmg(level))) game.playerData->SetAbyssMaxDmg(level, ToText(whole));
  if (whole > run.NowAbyssMaxDmg()) run.SetNowAbyssMaxDmg(whole);
}

// Needs the pair still on show, which CloseTurn empties, and the stage's best hit as RecordDamage
// has just left it, so it runs between the two.
void EnemyHit::RecordAchievements() {
  AchieveCounters& achieve = *game.achieve;
  if (const auto counter = UseCounterOf(game.hand->nowShowingPair.pairsType)) achieve.AddAchieveData(*counter, 1);

  constexpr AchieveType kBestScore = AchieveType::一次出牌中造成的最大总伤害值;
  const BigInt& best = game.run->total_maxDamage_stage;
  if (best > StoredRecord(achieve.GetAchieveData(kBestScore))) achieve.SetAchieveData(kBestScore, ToText(best));

  const auto raise = [&achieve](AchieveType record, double value) {
    // An infinite score is kept out, since no later play could ever beat it.
    if (std::isfinite(value) && value > TryParseDouble(achieve.GetAchieveData(record)).value_or(0))
      achieve.SetAchieveData(record, ToText(value));
  };
  raise(AchieveType::一次出牌中伤害达到的X, game.performance->dp_dmgStack);
  raise(AchieveType::一次出牌中连击达到的X, game.performance->dp_comboStack);
}

/// Down at the cards while they wind up, then after them.
void EnemyHit::SwingCamera(float windUp) {
  constexpr float kLookDown = 0.3f;
  constexpr float kLookUp = 0.5f;
  game.camera->SetStageCamShake(0.05f);
  game.fightMoves->TurnCamera({51, 0, 0}, kLookDown, EaseType::DecelerateWeakly);
  // The look up never starts before the look down has ended. A wind-up of 0.8 seconds turns the
  // camera at 0.8, while one of 0.1 still waits until 0.32.
  const float lookUpAt = kLookDown + std::max(windUp - kLookDown, 0.02f);
  DoDelay(game.node, lookUpAt, [this] { game.fightMoves->TurnCamera({40, 0, 0}, kLookUp, EaseType::AcDecelerate); });
  DoDelay(game.node, lookUpAt + kLookUp, [this] { game.heroHp->RefreshPlayerHpBarPos(); });
}

// Both directions run between fixed places and not from where a bar happens to be, so a call with
// true is to be followed by one with false: Strike moves the bars out and AfterEnemyGetHit brings
// them back.
void EnemyHit::MoveBarsAside(bool aside) {
  const auto move = [aside](Ref<Node> bar, Vec2 rest, Vec2 offset, float returnSeconds, EaseType returnEase) {
    if (aside) return DoMoveAnchor(bar, rest, rest + offset, kTime, EaseType::Decelerate);
    return DoMoveAnchor(bar, rest + offset, rest, returnSeconds, returnEase);
  };
  const ScreenFit& fit = *game.screenFit;
  const Ref<Node> hpBar = game.enemy->slider_enemyHp->node;
  // Only the height is fixed; the bar keeps its own x. It rises from 7.64 to 10.04 and bounces
  // back.
  move(hpBar, {hpBar->anchoredPosition.x, EnemyView::kBarY}, {0, 2.4f}, 0.3f, EaseType::Bounce);
  move(game.runeBar->root_rune, fit.root_rune_targetAP_battle, {0, 2.7f}, 0.3f, EaseType::Bounce);
  move(game.runeBar->root_giftRune, fit.root_giftRune_targetAP, {0, 2.7f}, 0.3f, EaseType::Bounce);
  move(game.roots->btn_config, fit.FightGearAP(), {2, 0}, 0.35f, EaseType::Overshoot);
}

void EnemyHit::EndHit() {
  constexpr float kFlySeconds = 2;
  const bool knockedAway = game.performance->isHitFly;
  // Comes first for a knocked-away enemy too: it plays "Dead", which the "Hurt-1" below then
  // replaces for the flight. Passing false leaves the drop to this method, so the loot does not
  // fall twice.
  AfterEnemyGetHit(!knockedAway);
  if (!knockedAway) return;

  game.drops->EnemyDropItem();
  const Ref<Node> figure = game.enemy->spine_enemy->node;
  game.enemy->spine_enemy->Play("Hurt-1");
  // Two whole turns, so the figure ends at the angle it started from.
  DoRotate(figure, {50, 0, 0}, {50, 0, 720}, kFlySeconds);
  DoMoveWorld(figure, figure->Position(), figure->Position() + Vec3(2.5f, 2.5f, 4), kFlySeconds);
  // Its flight ends near the top of the screen, where it must not hang about.
  DoGraphicAlpha(DoDelay(figure, kFlySeconds / 4), 1, 0, kFlySeconds / 4);
}

Vec2 EnemyHit::EffectPoint() const { return game.enemy->spine_enemy->node->Parent()->Position(); }

/// Three light hits take a tenth of the damage each, and the fourth the rest.
void EnemyHit::FinalBlow() {
  const float start = dp_maxStonePathDuration;
  DoDelay(game.node, start - kGatherSeconds, [this] {
    PlaySfx("event:/sfx/battle/anim/ultimateATK0");
    DestroyAfter(game.effects->MakeABVfx(EffectPoint(), "vfx_powerEffect"), 2 * kGatherSeconds);
  });

  // From 1000 HP down to 0 the light hits show 900, 800 and 700, and the last one covers the
  // remaining 700.
  const auto hpAfter = [this](int hits) {
    return dp_dmgScrollBefore - (dp_dmgScrollBefore - game.run->enemyHp) * 0.1 * hits;
  };
  for (int hit = 0; hit < kFinalBlowHits; ++hit) {
    // The bounds are worked out now and captured by value, so the steps join up even if the HP
    // changes while they play.
    DoDelay(game.node, start + 0.5f * static_cast<float>(hit), [this, from = hpAfter(hit), to = hpAfter(hit + 1)] {
      game.enemy->EnemyHpBarShakeAndFlash(from, to, kTime, kEaseOut);
      game.enemy->EnemyPlayHitAni();
    });
  }
  // Half a second after the third light hit, the same beat that separates the others.
  DoDelay(game.node, start + 1.5f, [this, shownHp = hpAfter(kFinalBlowHits)] { EndFinalBlow(shownHp); });
  DoDelay(game.node, start + 1.8f, [this] {
    game.enemy->RefreshEnemyHpBar();
    AfterEnemyGetHit(true);
  });
}

// Unlike the light hits, this one reads the HP afresh, so the bar ends on the true value. A
// survivor gets a slow scroll of one second; a kill gets a shorter one with shake, slow motion and
// the closing effect.
void EnemyHit::EndFinalBlow(double shownHp) {
  const double hp = game.run->enemyHp;
  game.enemy->EnemyPlayHitAni();
  if (hp > 0) return game.enemy->EnemyHpBarShakeAndFlash(shownHp, hp, 1, kEaseOut);

  game.enemy->EnemyHpBarShakeAndFlash(shownHp, hp, 0.5f, kEaseInOut);
  game.camera->SetStageCamShake(1.67f);
  game.pause->SlowMotion(1);
  SwitchRealTimeUpdate(DoDelay(
      game.node, 0.3f, [this] { DestroyAfter(game.effects->MakeABVfx(EffectPoint(), "vfx_ultimateFinalStrike"), 2); }));
}

// Shared by both endings. On a kill it settles the rewards before the cards move; a simulated map
// grants neither task progress nor experience. The camera is reset here only for a kill: otherwise
// CloseTurn does it on an extra turn, and the enemy's own attack does it after a normal one.
void EnemyHit::AfterEnemyGetHit(bool withDrop) {
  if (game.run->enemyHp <= 0) {
    PlaySfx(game.enemy->Info().Sfx_dead());
    game.enemy->spine_enemy->Play("Dead");
    game.fightMoves->CameraReset();
    if (!game.map->IsSimulate()) {
      const FightStageData& stage = *game.run->NowStageData();
      TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::Kill, TaskMgr::TargetItem::Enemy,
                                                   Format("{0}:1", stage.enemyId));
      game.rewards->AddPlayerExp(stage.exp);
    }
  }
  MoveBarsAside(false);
  // The score display is hidden only when the mask has faded out, so it does not vanish over a
  // dark stage.
  game.enemy->BrightenStage([this] { game.scoreBoard->root_dmgPerform->SetActive(false); });
  game.locks->ClearRuneLock(RuneLockType::turn);
  game.locks->ClearCardLock();
  // The turn closes in the callback, once the played cards are back in the deck.
  game.hand->PlayedCardsGoDeck(false, [this, withDrop] { CloseTurn(withDrop); });
}

void EnemyHit::CloseTurn(bool withDrop) {
  Hand& hand = *game.hand;
  hand.ClearSummonCard();
  game.performance->inDmgPerformProgress = false;
  game.heroHp->FadeBar(0, 1, kTime);
  game.runes->TriRuneEvent(RuneEvent::打出的牌进入牌堆);
  // The pair moves to lastShowingPair in one step, leaving none on show for the next play.
  hand.lastShowingPair = std::exchange(hand.nowShowingPair, Pairs::None());
  game.midBar->RefreshPlayButton();
  // Only now, as an enemy may forbid the pair that was just played.
  game.locks->RefreshLockInfo();

  // A dead enemy goes before an extra turn: the fight then ends and no new hand is drawn.
  const bool won = game.run->enemyHp <= 0;
  game.performance->SetDpStage(won || game.fight->extraTurn ? DpState::等待 : DpState::敌人攻击);
  if (won) {
    OnEnemyDead(withDrop);
  } else if (game.fight->extraTurn) {
    game.fightMoves->CameraReset();
    hand.DrawCard();
  }
}

void EnemyHit::OnEnemyDead(bool withDrop) {
  game.achieve->AddAchieveData(AchieveType::累计打败敌人的次数达到X次, 1);
  if (game.run->NowStageData()->isBoss) game.achieve->AddAchieveData(AchieveType::累计打败Boss的次数达到X次, 1);
  // False after a knock-away, whose drop EndHit makes itself.
  if (withDrop) game.drops->EnemyDropItem();
  if (game.run->nowFightStageId == kFirstFightStage) {
    DoDelay(game.node, 1, [] { CutSceneMgr::Instance()->playCutScene("Cuts/Chapter_0/Cut_0_1"); });
  }
}

}  // namespace quennet
