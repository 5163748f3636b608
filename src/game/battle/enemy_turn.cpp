/*
 * Plays the enemy's attack and decides what follows from the HP the hero has left. A healthy hero
 * draws the next hand, a weak one gets the warning and sees the enemy step closer, and a fallen
 * one is rescued, revived by a rune, offered a revival or defeated. The steps are chained by
 * delays and callbacks, and each way on which the hero lives ends in a single DrawCard, which
 * opens the next turn.
 */
#include "game/battle/enemy_turn.h"

#include "engine/skeleton/skeleton.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/damage_performance.h"
#include "game/battle/enemy_view.h"
#include "game/battle/fight_drops.h"
#include "game/battle/fight_moves.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/battle/summary.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/sound.h"
#include "game/core/tuning.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/events/event_flow.h"
#include "game/map/map_config.h"
#include "game/map/map_hero.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"
#include "game/shell/ad_mgr.h"
#include "game/shell/ads_popwin.h"
#include "game/shell/shared_popups.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

// Inclusive: at 41 the hero just draws, at 40 the warning comes.
constexpr int kLowHp = 40;
/// The first fight's enemy trembles from here down.
constexpr int kTremblingHp = 50;
/// The hero is meant to lose this fight, and the story goes on.
constexpr const char* kScriptedDefeatStage = "1_8";

// On the tutorial's maps the companion steps in, with other words for a hero who carries this accessory.
constexpr int kRescueEvent = 23;
// The two events share one rescue; SaveHero picks between them by the rune with kCharmId.
constexpr int kRescueEventWithCharm = 24;
constexpr int kCharmId = 94;

}  // namespace

// The blow lands 0.3 seconds into the animation. Damage is worked out at that moment from the
// run's enemyDmg, after the runes have had their say, and the outcome is judged half a second
// later.
void EnemyTurn::Attack() {
  const bool trembling = game.run->nowFightStageId == kFirstFightStage && game.run->enemyHp <= kTremblingHp;
  PlaySfx(game.enemy->Info().Sfx_atk());
  game.enemy->spine_enemy->PlayThenLoop("Attack-1", trembling ? "Shake" : "Idle-1");
  DoDelay(game.node, 0.3f, [this] {
    game.heroHp->PlayerGetHit(game.runes->TriRuneCul(RuneCul::敌人攻击力, game.run->enemyDmg));
    game.fightMoves->HeroActs("Hurt-1");
    game.fightMoves->CameraReset();
    DoDelay(game.node, 0.5f, [this] { AfterAttack(); });
  });
}

// The runes' event comes first and the HP is read only afterwards, so a rune that changes it there
// also changes which way is taken.
void EnemyTurn::AfterAttack() {
  game.runes->TriRuneEvent(RuneEvent::敌人攻击后);
  if (game.run->charaHp > kLowHp) {
    game.hand->DrawCard();
  } else if (game.run->charaHp > 0) {
    game.heroHp->ShowLowHp();
    CloseIn();
  } else if (IsHeroProtected()) {
    SaveHero();
  } else {
    // Damage may have pushed the HP below zero. From 0, a later heal by the full HP really fills
    // the bar.
    game.run->charaHp = 0;
    game.mapHero->map_player_spine()->Play("Dead-1");
    DoDelay(game.node, 1, [this] { OnHeroDead(); });
  }
}

// The enemy steps up once and then stays. On later low-HP turns it already stands close, and the
// hand is drawn at once instead of after the walk.
void EnemyTurn::CloseIn() {
  constexpr float kStepSeconds = 0.5f;
  const Ref<Skeleton> enemy = game.enemy->spine_enemy;
  const Ref<Node> holder = enemy->node->Parent();
  // Compared with a small tolerance, as a position that was tweened need not match to the last
  // bit.
  if (glm::distance(holder->LocalPosition(), EnemyPos_Close) < 1e-5f) return game.hand->DrawCard();

  PlaySfx(game.enemy->Info().Sfx_walk());
  enemy->PlayThenLoop("Walk", "Idle-1");
  DoScale(enemy->node, enemy->node->localScale, Vec2(0.65f), kStepSeconds);
  DoMove(holder, EnemyPos_Far, EnemyPos_Close, kStepSeconds, kEaseOut, [this] { game.hand->DrawCard(); });
}

/// Chapters number their maps anew, and are no tutorial.
bool EnemyTurn::IsHeroProtected() const {
  return game.mapConfig->nowChapter.empty() && List{1, 3, 4}.Contains(game.mapConfig->nowMapId);
}

// HP goes to 1 at once, so the hero counts as alive while the event opens and the hand is drawn.
// The rest follows after half a second: with a maximum of 100, 1 and then 99 more.
void EnemyTurn::SaveHero() {
  game.run->charaHp = 1;
  DoDelay(game.node, 0.5f, [this] {
    game.heroHp->AddHp(game.run->CharaHpMax() - 1);
    ClearLowHpWarning();
  });
  game.events->OpenEvent(true, game.run->GetPlayerRuneWithId(kCharmId) ? kRescueEventWithCharm : kRescueEvent);
  game.hand->DrawCard();
}

/// A hero brought back on his feet is no longer in danger: the red glow of an earlier low-HP turn goes, and the
/// music loses the muffle that came with it.
void EnemyTurn::ClearLowHpWarning() {
  // The heal may still leave the hero at 40 or below, when the maximum itself is that low; the
  // warning then stays.
  if (game.run->charaHp <= kLowHp) return;
  game.heroHp->ShowLowHpVfx(false);
  game.sound->bgmPlaying.SetParameter("Health", 0);
}

// Runes get the first chance, before the scripted defeat and the offer of a revival. The offer is
// made only when no ad cooldown is running and a chance is left.
void EnemyTurn::OnHeroDead() {
  game.runes->TriRuneEvent(RuneEvent::死亡时);
  if (game.run->charaHp > 0) {
    game.runes->TriRuneEvent(RuneEvent::复活时);
    // The delay is read after both events, so time that a rune adds there is waited for too; it is
    // then zeroed so that it does not count again.
    DoDelay(game.node, game.performance->performExDelayTime, [this] {
      game.performance->performExDelayTime = 0;
      // A rune may have started another animation by now, and only a hero still lying down is made
      // to stand up.
      if (game.mapHero->map_player_spine()->CurrentName() == "Dead-1") game.fightMoves->HeroActs("Start-1");
      game.hand->DrawCard();
    });
  } else if (game.run->nowFightStageId == kScriptedDefeatStage) {
    game.cardViews->PutHandAway();
    CutSceneMgr::Instance()->playCutScene("Cuts/MainChapter/MainCut_0_1");
  } else if (AdMgr::Instance()->GetAdColdLeftTime() > 0 || game.run->seeAd2RebirthChance <= 0) {
    Defeat();
  } else {
    OfferRevival();
  }
}

// The chance is spent inside the revival and not when the window opens, so turning the offer down
// costs none and leads to Defeat.
void EnemyTurn::OfferRevival() {
  const auto revive = [this] {
    --game.run->seeAd2RebirthChance;
    game.mapHero->map_player_spine()->Play("Idle-1", true);
    game.heroHp->AddHp(game.run->CharaHpMax());
    ClearLowHpWarning();
    game.hand->DrawCard();
  };
  game.sharedPopups->RewardedAdPopWindow(
      Tr("ui_adWin_desc2"), Tr("ui_ad_cancel"), [this] { Defeat(); }, Tr("ui_adReward_rebirth"),
      [revive] { AdsPopwin::PopAdRebirthPanel(revive); }, 0, AdsPopwin::AdType::复活);
}

void EnemyTurn::Defeat() {
  game.runeBar->root_runeGroupCtn->SetActive(false);
  game.cardViews->PutHandAway();
  // The return to town is handed over as the summary's callback, so the panel comes first.
  game.summary->OpenSummaryPanel(true, SummaryType::战斗失败, [this] { game.drops->ReturnMainTown(true); });
}

}  // namespace quennet
