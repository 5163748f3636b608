/*
 * Sets up a fight and leads it to the first hand. StartFight resets the run's fight state, builds
 * the pile, dresses the enemy and hides the screen's parts beyond the edges, then the camera flies
 * in. From there each step starts the next by callback: story or none, the screen sliding in, the
 * runes that act at the start, and at last the locks and the deal. Where a story is told, the
 * chain pauses in OnCameraArrived and is taken up again at OnShowFightUIThenDrawCards. The runes'
 * part is driven by repeated calls of UpdateOnStartFight, with startFightRuneState as its gate.
 */
#include "game/battle/fight.h"

#include <algorithm>
#include <array>

#include "base/breadcrumb.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/damage_performance.h"
#include "game/battle/enemy_view.h"
#include "game/battle/fight_moves.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/battle/locks.h"
#include "game/battle/mid_bar.h"
#include "game/battle/rune_effects.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/core/tuning.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/data/static_config.h"
#include "game/events/event_flow.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/card_rune.h"
#include "game/runes/enemy_rune.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"
#include "game/runes/rune_views.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr float kFlyInSeconds = 2;
constexpr float kSlideInSeconds = 0.8f;
/// The settings button waits this far to the right of its place in a fight, which is a little lower than on the map.
const Vec2 kConfigButtonAway{2, 0};

/// The dark ground that the hand's cards stand on, and how dark it is once the fight's screen has slid in.
constexpr std::array<const char*, 2> kHandShades = {"handShade", "handShade_below"};
// The alpha at full show; ShadeTheHand scales it by how far the screen has come in.
constexpr float kHandShade = 0.85f;

/// The hand's ground comes down with the fight's screen: while the story of a fight is told, the screen waits above
/// its place, and its shade would stand as a dark band over the lower half of the stage with no card on it.
void ShadeTheHand(const Node& battleCtn, float shown) {
  // An eased progress may run past 1, so it is clamped to keep the alpha between 0 and 0.85;
  // halfway it is 0.425.
  for (const char* name : kHandShades) battleCtn.Get<Image>(name)->color.a = kHandShade * Clamp01(shown);
}

/// The event in which the companion explains a stage of the tutorial, or 0.
int CompanionEventOf(const std::string& stageId) { return stageId == "1_2" ? 7 : stageId == "1_3" ? 31 : 0; }

}  // namespace

// Packs a stage id into one number, the chapter above and the stage in the low 8 bits: "1_2" gives
// 258. Parts that do not parse count as 0, and an id without an underscore gets a fixed code of
// its own.
int64_t StageCode(const std::string& stageId) {
  const List<std::string> parts = Split(stageId, '_');
  if (parts.Count() < 2) return 60000 << 8 | 250;
  const int64_t chapter = std::min(TryParseInt(parts[0]).value_or(0), 0xffff);
  // Capped at 255, so that a large stage number cannot spill into the chapter's bits.
  const int64_t number = std::min(TryParseInt(parts[1]).value_or(0), 0xff);
  return chapter << 8 | number;
}

// Bit 32 sets these codes apart from StageCode, whose values stay within 24 bits. Below it lie 13
// bits of level, 7 of platform and 11 of enemies killed: 2, 3 and 5 give 4295497733. A value too
// big for its field is cut to its low bits and not capped, so it wraps around but never touches
// its neighbours.
int64_t AbyssStageCode(int level, int platform, int enemiesKilled) {
  return int64_t{1} << 32 | (level & 0x1fff) << 18 | (platform & 0x7f) << 11 | (enemiesKilled & 0x7ff);
}

// The order matters: the stage id and the enemy's rune must be in place before Dress reads them,
// and the screen must be prepared before the camera starts to move.
void Fight::StartFight(std::string stageId) {
  if (!game.data->id2FightStageDataDic.Contains(stageId)) {
    Log::Warning("stage [{}] not found in data, default to [0_1]", stageId);
    // An unknown id is replaced before anything uses it, so what follows sees a single consistent
    // id.
    stageId = "0_1";
  }
  const FightStageData& stage = *game.data->id2FightStageDataDic[stageId];
  game.map->ActiveEnemyStage(true, stage.BgId());
  game.mapConfig->mapGridRoot->SetActive(false);
  game.roots->dungeonCtn->SetActive(false);
  game.roots->battleCtn->SetActive(true);

  Log::Info("开始战斗种子: {}", game.run->seedOffset);
  game.run->nowFightStageId = stageId;
  ResetState(stage);
  BuildDrawPile(stage);
  PickEnemyRune(stage);
  game.enemy->Dress();
  PrepareScreen();

  // The flight starts 8 lower and 2 further along z than the place where it ends.
  const Vec3 flyInStart = BattleDfts_stageCamPos + Vec3(0, -8, 2);
  game.camera->SetStageCamPos(flyInStart);
  DoMoveStageCam(flyInStart, BattleDfts_stageCamPos, kFlyInSeconds, EaseType::DecelerateWeakly,
                 [this] { OnCameraArrived(); });
}

// Clears what the last fight left in the hand, the totals and the locks, and fills in the enemy's
// numbers. Cards stay unclickable from here on.
void Fight::ResetState(const FightStageData& stage) {
  RunState& run = *game.run;
  game.hand->lastShowingPair = Pairs::None();
  game.hand->canClickOnCard = false;
  run.ResetTotal(false);

  const bool abyss = stage.id.starts_with("Abyss");
  // An abyss stage takes its HP from the abyss's progress and not from the stage's record; its
  // attack still comes from the record.
  run.enemyHp = run.enemyHpMax = abyss ? game.abyss->NextEnemyHp() : static_cast<double>(stage.hp);
  run.enemyDmg = stage.enemyAtk;
  // Abyss ids begin with a word, which StageCode would read as chapter 0, so they are reported by
  // level, platform and kills instead.
  StatisticsCollector::RecordEnterMenu(
      VT_GlobalStage::combat, abyss
                                  ? AbyssStageCode(game.abyss->nowLv, game.abyss->nowPlatform, game.abyss->enemyKilled)
                                  : StageCode(stage.id));
  run.changeCardNum = run.ChangeCardNumMax();

  game.locks->handCardNum_lock = game.locks->preUseCardMax_lock = -1;
  game.locks->lockCard.Clear();
  game.locks->card_showBack.Clear();
}

void Fight::BuildDrawPile(const FightStageData& stage) {
  RunState& run = *game.run;
  // A copy, so the shuffle leaves the order of the run's own card list alone.
  List<int> rest = run.card_all;
  StaticConfig::Mixmize(rest);

  List<int> pile;
  if (stage.deckOverride) {
    Breadcrumb("覆写牌库中");
    // Walks the override backwards, so A, B, C goes into the pile as C, B, A, with the shuffled
    // rest behind it.
    for (int i = stage.deckOverride->Count() - 1; i >= 0; --i) {
      const auto [element, weapon] = (*stage.deckOverride)[i];
      std::shared_ptr<CardData> card = run.FindCard(element, weapon);
      // A card the player does not own is added to the run for good, not just lent for this fight.
      if (!card) card = run.AddNewCard(element, weapon);
      // Taken out of the rest, or the same card would be in the pile twice.
      rest.Remove(card->id);
      pile.Add(card->id);
    }
  }
  pile.AddRange(rest);
  run.card_deck = pile;

  run.card_inHand.Clear();
  run.card_played.Clear();
  game.hand->card_preDraw.Clear();
  game.hand->ClearSummonCard();
}

// Gives the enemy one rune at most. A stage without a rune list gets none, even in the abyss;
// elsewhere in the abyss the current boss decides, and on other maps one is drawn at random from
// the list.
void Fight::PickEnemyRune(const FightStageData& stage) {
  game.locks->enemyRuneList.Clear();
  if (stage.runeList.Empty()) return;
  const int id = game.mapConfig->IsAbyssMap() ? game.abyss->NowBoss().skillId
                                              : stage.runeList[game.run->GetRandomValue(0, stage.runeList.Count())];
  game.locks->enemyRuneList.Add(std::make_shared<EnemyRune>(id));
}

// Puts everything at the start of its entrance, hidden or beyond the edge.
// OnShowFightUIThenDrawCards slides the parts in from these same places, so the two must agree.
void Fight::PrepareScreen() {
  game.roots->map_player->SetPosition(BattleDfts_playerPos);
  game.mapHero->map_player_point->SetActive(false);
  // Noted before the fight turns the camera, which Strike does with each play.
  game.fightMoves->BattleDfts_stageCamRot = game.roots->stageCam->node->EulerAngles();
  game.camera->ZoomStageCam(DefaultMapCamDis, 0, false);
  game.roots->uiCam->orthographicSize = UICamSize;

  game.run->RefreshPlayerHpTmp();
  game.run->RefreshDeckNumTmp();
  game.heroHp->ShowLowHpVfx(false);
  // The hero's bar stays invisible until OnScreenSlidIn fades it in.
  game.heroHp->root_playerHp->Get<CanvasGroup>()->alpha = 0;
  game.midBar->Reset();
  game.cardViews->Reset();
  // The pile waits beyond the side while the camera flies in, as the last deal left it.
  game.hand->PlacePile(false);
  for (const auto& slot : game.runeBar->runeItemList) slot->icon->SetEnabled(true);
  for (const auto& slot : game.runeBar->runeItemList_tali) slot->icon->SetEnabled(true);
  PlaySfx("event:/sfx/sfx_fightStage_zoom");

  game.screenFit->KeepRuneRowClearOfGear();
  game.runeBar->root_rune->anchoredPosition = root_rune_fromAP;
  game.runeBar->root_giftRune->anchoredPosition = root_giftRune_fromAP;
  game.roots->battleCtn->anchoredPosition = battleCtn_fromAP;
  ShadeTheHand(*game.roots->battleCtn, 0);
  game.roots->btn_config->anchoredPosition = game.screenFit->FightGearAP() + kConfigButtonAway;
}

// Three ways lead on. The first fight plays its opening scene, two tutorial stages bring in the
// companion, and the rest show the screen at once. The settings button is hidden on the first two
// ways.
void Fight::OnCameraArrived() {
  const bool firstFight = game.run->nowFightStageId == kFirstFightStage;
  const int event = CompanionEventOf(game.run->nowFightStageId);
  game.roots->btn_config->SetActive(!firstFight && event == 0);
  if (firstFight) {
    CutSceneMgr::Instance()->playCutScene("Cuts/c00_op");
  } else if (event == 0) {
    OnShowFightUIThenDrawCards();
  } else {
    // The companion gets 1.5 seconds to appear before its event opens.
    DoDelay(game.node, 0.2f, [this, event] {
      const Ref<Skeleton> companion = game.mapHero->map_playerButterfly_spine;
      companion->node->SetActive(true);
      companion->PlayThenLoop("Companion_Show", "Idle-1");
      DoDelay(game.node, 1.5f, [this, event] { game.events->OpenEvent(true, event); });
    });
  }
}

void Fight::OnShowFightUIThenDrawCards() {
  const bool firstFight = game.run->nowFightStageId == kFirstFightStage;
  // The pile comes in with the fight's screen and waits there for the first hand, which then finds it in place: a
  // slide in across the side would fall in the fight's first long frames, where it stood half out of the window.
  game.hand->PlacePile(true);
  game.sound->Bgm_Play(firstFight ? "event:/cutscene/c00_op/bgm_firstFight" : "event:/bgm/battle/bgm_battle_normal",
                       BgmType::Others);

  // Sets the whole screen from two progress values. The upper rune row follows the overshooting
  // one, while the gift runes, the battle panel and the hand's shade follow the bouncing one. A
  // value above 1 carries a part beyond its target for a moment.
  const auto slide = [this](float overshot, float bounced) {
    game.runeBar->root_rune->anchoredPosition =
        glm::mix(root_rune_fromAP, game.screenFit->root_rune_targetAP_battle, overshot);
    game.runeBar->root_giftRune->anchoredPosition =
        glm::mix(root_giftRune_fromAP, game.screenFit->root_giftRune_targetAP, bounced);
    game.roots->battleCtn->anchoredPosition = glm::mix(battleCtn_fromAP, battleCtn_targetAP, bounced);
    ShadeTheHand(*game.roots->battleCtn, bounced);
  };
  const auto step = [slide](const DoTweenClip& clip) {
    // The rune row moves only between 15% and 85% of the time, so it starts after the others and
    // settles before the end.
    slide(Ease(EaseType::Overshoot, Clamp01((clip.Progress() - 0.15f) / 0.7f)),
          Ease(EaseType::Bounce, clip.Progress()));
  };
  SwitchRealTimeUpdate(DoUpdate(game.node, step, kSlideInSeconds, [this, slide] {
    // Puts the parts exactly on their targets, whatever progress the last frame had reached.
    slide(1, 1);
    OnScreenSlidIn();
  }));
}

// The parts that wait for the slide to end come in now. The runes follow half a second later;
// without any, the fight opens directly, so OnRuneStartEventEnd is reached either way.
void Fight::OnScreenSlidIn() {
  const Vec2 away = game.roots->btn_config->anchoredPosition;
  DoMoveAnchor(game.roots->btn_config, away, game.screenFit->FightGearAP(), 0.35f, EaseType::Overshoot);
  game.heroHp->RefreshPlayerHpBarPos();
  game.heroHp->FadeBar(0, 1, 0.42f);
  game.camera->SetStageCamShake(0.1f);
  DoDelay(game.node, 0.5f, [this] {
    if (!StartTriOnStartFight()) OnRuneStartEventEnd();
  });
}

// Takes a list of the runes as they are now and returns whether there are any. The gate stays shut
// for half a second, then UpdateOnStartFight works through the list.
bool Fight::StartTriOnStartFight() {
  startAllRune = game.run->NowAllRuneList();
  startFightRuneState = DpState::等待;
  if (startAllRune.Empty()) return false;

  // Stays set until the last rune has acted, and UpdateOnStartFight clears it.
  game.performance->inDmgPerformProgress = true;
  startFightTriIndex = 0;
  DoDelay(game.node, 0.5f, [this] { startFightRuneState = DpState::触发饰品; });
  return true;
}

// Handles one rune per call while the gate is open. With three runes of which the second has
// nothing to do, the first acts, 0.75 seconds pass, the second is skipped without a wait, and the
// third acts on the next call.
void Fight::UpdateOnStartFight() {
  if (startFightRuneState == DpState::等待) return;
  if (startFightTriIndex >= startAllRune.Count()) {
    game.performance->inDmgPerformProgress = false;
    // The gate shuts before the fight goes on, so later calls return at once and the first hand is
    // dealt only once.
    startFightRuneState = DpState::等待;
    OnRuneStartEventEnd();
    return;
  }

  const RunePtr rune = startAllRune[startFightTriIndex++];
  const Action action = rune->OnStartFight();
  if (!action) return;
  // Shut before the action runs, so no other rune can start until the delay opens the gate again.
  startFightRuneState = DpState::等待;
  DoDelay(game.node, 0.75f, [this] { startFightRuneState = DpState::触发饰品; });
  action();
  game.runeEffects->MakeRuneGetEffectedVfx(rune);
}

// The runes act first, then the locks are worked out anew, and only then is the hand drawn, so the
// deal meets the locks as the runes have left them.
void Fight::OnRuneStartEventEnd() {
  game.runes->TriRuneEvent(RuneEvent::战斗开始);
  game.locks->RefreshLockInfo();
  game.hand->DrawCard();
}

void Fight::TriRuneAnnounce(const std::string& key) { game.runes->TriRuneEvent(RuneEvent::特殊技能触发时, key); }

// Passes the event to the main rune of each card, with the card's id. The ids must belong to cards
// of the run, since what the lookup returns is used unchecked.
void Fight::TriCardEvent(RuneEvent event, const List<int>& cardIds) {
  for (const int id : cardIds) game.run->GetCardData(id)->CardRune_main()->TriEvent(event, id);
}

}  // namespace quennet
