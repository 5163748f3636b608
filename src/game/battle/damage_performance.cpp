/*
 * Runs a play from the moment the cards leave the hand until the enemy is struck, one state per
 * update. Item cards act first, then the pair type gives base damage and combo, and cards,
 * blessings and accessories add to these two stacks. Runes and skills can send the machine back to
 * the card pass before the final blessings and the total-damage event. The boards then roll the
 * score, and control goes to the enemy's hit and turn. States hand over by setting dpState,
 * directly or through a delayed callback, so just one successor should be pending at a time.
 */
#include "game/battle/damage_performance.h"

#include <array>
#include <utility>

#include "base/numbers.h"
#include "engine/skeleton/skeleton.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/effects.h"
#include "game/battle/enemy_hit.h"
#include "game/battle/enemy_turn.h"
#include "game/battle/enemy_view.h"
#include "game/battle/fight.h"
#include "game/battle/fight_moves.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/battle/mid_bar.h"
#include "game/battle/pair_rules.h"
#include "game/battle/pairs.h"
#include "game/battle/rune_effects.h"
#include "game/battle/score_board.h"
#include "game/core/achieve_counters.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/core/tuning.h"
#include "game/data/card_data.h"
#include "game/data/card_types.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/data/static_config.h"
#include "game/map/map_hero.h"
#include "game/runes/cul_return.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_dispatch.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

// Length of the score roll; LowerBoards loads it and RollScore counts it down.
constexpr float kRollSeconds = 0.7f;
constexpr float kFinalBlessingGap = 1.25f;
/// The breath between two kinds of trigger.
constexpr float kShortPause = 0.25f;

// The arrays are indexed by the enum values, so their order must follow the enums. The element
// `length` is skipped because it has no entry, and `at` throws on an index outside the array.
void CountPlayedCard(AchieveCounters& achieve, const CardData& card) {
  using enum AchieveType;
  constexpr std::array kByElement = {累计打出X张红色牌, 累计打出X张黄色牌, 累计打出X张绿色牌,
                                     累计打出X张蓝色牌, 累计打出X张紫色牌, 累计打出X张粉色牌};
  constexpr std::array kByWeapon = {累计打出X张长剑牌, 累计打出X张弓箭牌, 累计打出X张魔杖牌, 累计打出X张魔刃牌};
  if (card.elementType != CardElementType::length) achieve.AddAchieveData(kByElement.at(Number(card.elementType)), 1);
  achieve.AddAchieveData(kByWeapon.at(Number(card.weaponType)), 1);
}

}  // namespace

void DamagePerformance::UpdateDmgPerform(float dt) {
  using enum DpState;
  switch (dpState) {
    case 布置ui:
      game.enemy->Dim();
      game.heroHp->FadeBar(1, 0, 0.5f);
      dpState = 手牌飞出;
      break;
    case 手牌飞出: return PlayCards();
    case 道具卡生效: return UseItemCards();
    case 弹出计分: return ShowBoards();
    case 计算牌型: return ScorePairType();
    case 触发卡牌: return TriggerCards();
    case 触发祝福: return TriggerNextBlessing();
    case 触发饰品: return TriggerNextAccessory();
    case 总伤害预处理: return TriggerFinalBlessings();
    case 总伤害处理: return ProcessTotalDamage();
    case 计分板下移: return LowerBoards();
    case 计分滚动: return RollScore(dt);
    // The state is set before the call, so that whatever state the callee chooses is not
    // overwritten on return. The two cases below do the same.
    case 敌人受击: dpState = 在排队了; return game.enemyHit->Strike();
    case 敌人受到终结攻击: dpState = 等待; return game.enemyHit->FinalBlow();
    case 敌人攻击: dpState = 等待; return game.enemyTurn->Attack();
    case 等待:
    case 在排队了: break;
  }
}

// Parking comes first, so updates do nothing until the callback runs. The callback has to set a
// state or schedule another wait, or the machine stays parked.
void DamagePerformance::WaitThen(float seconds, Action next) {
  dpState = DpState::在排队了;
  DoDelay(game.node, seconds, std::move(next));
}

void DamagePerformance::WaitFor(float seconds, DpState next) {
  WaitThen(seconds, [this, next] { dpState = next; });
}

// With an enemy maximum of 300, a score of 3000 or more qualifies.
bool DamagePerformance::IsUltraHit() const { return Score() >= 10 * game.run->enemyHpMax; }

void DamagePerformance::PlayCards() {
  RunState& run = *game.run;
  CardViews& views = *game.cardViews;
  // The callback reads the played cards when it fires, so it sees the list as the events further
  // down have left it.
  WaitThen(CardItemUI::AniTime, [this] {
    dpItemCard = game.run->card_played.Where([this](int id) { return game.run->GetCardData(id)->IsItemCard(); });
    dpState = dpItemCard.Empty() ? DpState::弹出计分 : DpState::道具卡生效;
  });
  game.hand->RefreshRuneLight(false);
  run.pairTypeBuildDic[game.hand->nowShowingPair.pairsType]->AddUsed(1);
  // Cleared ahead of the events below, so a list requested in answer to them is kept for this
  // play.
  dpReTriRuneList.Clear();
  dpReTriRuneIndex = 0;
  PlaySfx("event:/sfx/sfx_battle_fight_begin");

  // They are played in the order of the hand, not that of the selection.
  const auto isPlayed = [&run](int id) { return run.card_played.Contains(id); };
  // With 4, 7, 9, 2 in the hand and 2, 7 selected, this gives 7, 2 and leaves 4, 9. The predicate
  // refers to the list itself, which still holds the same cards when the hand is filtered on the
  // next line.
  run.card_played = run.card_inHand.Where(isPlayed);
  run.card_inHand.RemoveAll(isPlayed);
  run.totalValDic[TotalVal::当前章节出牌数量] += run.card_played.Count();
  for (const int id : run.card_played) LiftPlayedCard(views.ViewOf(id));
  views.RefreshPlayedCardsPos();
  LowerHeldCards();

  // Raised before the events, so their handlers already find this play counted.
  ++run.total_played_stage;
  game.runes->TriRuneEvent(RuneEvent::出牌后, run.card_played);
  game.fight->TriCardEvent(RuneEvent::出牌后, run.card_played);
  game.midBar->RefreshPairsTypeVisual(game.scoreBoard->root_pairType);
  if (game.hand->nowShowingPair.IsRare()) {
    for (const int id : run.card_played) views.ViewOf(id).SetTailLightAni();
  }
  StepBack();
}

void DamagePerformance::LiftPlayedCard(CardItemUI& view) {
  const CardData& card = view.cardData();
  const Vec2 scale = view.transform->localScale;
  DoScale(view.transform, scale, scale * 0.8f, CardItemUI::AniTime);
  // The picture gives up some of its selected size, or the cards would hide one another once they have scored.
  DoScale(view.spine->node, view.spine->node->localScale, 1.15f * BattleDfts_cardScale, CardItemUI::AniTime);
  CountPlayedCard(*game.achieve, card);
  // LowerBoards reads this flag to decide whether the card charges or just leaves.
  view.activated = false;

  const bool turnedOver = view.CheckSwichCardBack();
  // Cards of the pair, cards that cannot pair and always usable ones are not set to hold. The
  // others wait for the lift, and 0.5 s longer if they are turned over.
  if (!card.Pairable() || card.AlwaysUsable() || game.hand->nowShowingPair.cards.Contains(view.id)) return;
  // The view is captured by reference and may have lost its card by the time this fires, which is
  // why its id is checked again.
  DoDelay(game.node, CardItemUI::AniTime + (turnedOver ? 0.5f : 0), [this, &view] {
    // A summoned card may have brought it into the pair since.
    if (view.id != CardItemUI::kNoCard && !game.hand->nowShowingPair.cards.Contains(view.id)) view.SetHold();
  });
}

void DamagePerformance::LowerHeldCards() {
  // Has to run after the played cards have left card_inHand, since slot i is matched with hand
  // card i.
  const List<Vec2> slots = game.cardViews->CardHoldPosList();
  for (int i = 0; i < slots.Count(); ++i) {
    CardItemUI& view = game.cardViews->ViewOf(game.run->card_inHand[i]);
    view.ToPos(slots[i] - Vec2(0, 1));
    view.SetHoldInHand();
    view.SetBackLight(CardItemUI::Backlight::none);
  }
}

void DamagePerformance::StepBack() {
  const Ref<Skeleton> hero = game.mapHero->map_player_spine();
  hero->Play("Walk-2", true)->timeScale = 3;
  game.fightMoves->MoveHero({0, 0, 0.5f}, 0.5f, EaseType::Bounce, [hero] {
    // Unless a skill has given him something else to do.
    if (hero->CurrentName() == "Walk-2") hero->Play("Idle-1", true)->mixDuration = 0.2f;
  });
  PlaySfx(game.data->id2CharaDic[game.run->nowCharaId]->sfx_combat_backstep);
}

void DamagePerformance::UseItemCards() {
  const float gap = culCardGap * 2;
  // With the default card gap of 0.1, three item cards act at 0, 0.2 and 0.4 s, and this fires at
  // 1.1 s. The cards go to the deck only then, so their views are in place while they act.
  WaitThen(gap * static_cast<float>(dpItemCard.Count()) + 0.5f, [this] {
    for (const int id : dpItemCard) game.cardViews->ViewOf(id).GoDeck(false, 1);
    game.cardViews->RefreshPlayedCardsPos();
    WaitThen(0.5f, [this] {
      const Pairs& pair = game.hand->nowShowingPair;
      // Checked after the item cards have acted, so a pair they have changed is the one that
      // counts. With no pair there is nothing to score.
      if (pair.IsNull() || pair.pairsType == PairsType::无) return EndPlayWithoutPair();
      dpState = DpState::弹出计分;
    });
  });
  game.runes->TriRuneEvent(RuneEvent::道具卡使用时);
  for (int i = 0; i < dpItemCard.Count(); ++i) {
    DoDelay(game.node, gap * static_cast<float>(i), [this, id = dpItemCard[i]] { CardActive(id); });
  }
}

// Ends the play without boards, strike or enemy attack, and gives the turn back to the hand with a
// fresh draw.
void DamagePerformance::EndPlayWithoutPair() {
  game.enemy->BrightenEnemy();
  game.enemy->BrightenStage([this] { game.scoreBoard->root_dmgPerform->SetActive(false); });
  game.runes->TriRuneEvent(RuneEvent::打出的牌进入牌堆);
  inDmgPerformProgress = false;
  game.fightMoves->CameraReset();
  game.heroHp->FadeBar(0, 1, kTime);
  game.hand->DrawCard();
  dpState = DpState::等待;
}

void DamagePerformance::ShowBoards() {
  dpState = DpState::在排队了;
  ResetReCul();
  // This also drops whatever item cards have added to the stacks through CardActive.
  dp_dmgStack = dp_comboStack = 0;
  game.scoreBoard->PopUp([this] {
    WaitThen(0.5f, [this] {
      // TriggerCards takes the pass after this reset as the first one of the play.
      nowCulTimes = 0;
      performExDelayTime = 0;
      dpState = DpState::计算牌型;
      game.cardViews->CloseAllCardItemLight();
    });
  });
}

void DamagePerformance::ScorePairType() {
  dpState = DpState::在排队了;
  // Held by reference, so if a skill changes the shown pair in BeforePairCul, the base values
  // below are those of the new type.
  const Pairs& pair = game.hand->nowShowingPair;
  ScoreBoard& boards = *game.scoreBoard;
  boards.ShowBanner(pair);
  for (const int id : pair.cards) {
    if (CardItemUI* view = game.cardViews->GetHandCardItemWithId(id))
      StaticConfig::SetLightUpAni(view->spine, pair.pairsType);
  }
  game.camera->SetStageCamShake(0.05f);

  for (RunePtr skill : game.run->charaSkillList) skill->BeforePairCul();
  // Added rather than assigned, so an amount that a skill has put on the stacks just before is
  // kept.
  dp_dmgStack += game.pairRules->BaseDamage(pair.pairsType);
  dp_comboStack += game.pairRules->BaseCombo(pair.pairsType);
  boards.RefreshNumbers();
  boards.DoDpBoardJumpAni(boards.root_dp_dmg);
  boards.DoDpBoardJumpAni(boards.root_dp_combo);
  // Only the accessory index is rewound later for extra card passes; blessings go through their
  // list once per play.
  nowDpGiftRuneIndex = nowDpRuneIndex = 0;
  ApplySkillBuffs();
}

/// The last skill to offer a buff wins, and buffs only count when a skill has asked for time to show itself.
void DamagePerformance::ApplySkillBuffs() {
  CulReturn damage;
  CulReturn combo;
  for (RunePtr skill : game.run->charaSkillList) {
    if (const CulReturn buff = skill->CulDamageBuff_Skill(); buff.IsValid()) damage = buff;
    if (const CulReturn buff = skill->CulComboBuff_Skill(); buff.IsValid()) combo = buff;
  }
  // Tested after the loop, because a skill may ask for its time in BeforePairCul or while it is
  // asked for a buff.
  if (performExDelayTime <= 0) {
    game.scoreBoard->RefreshNumbers();
    return WaitFor(culRuneGap, DpState::触发卡牌);
  }
  WaitThen(performExDelayTime, [this, damage, combo] {
    // Cleared so that the request is served once. With a request of 2 s and the default rune gap,
    // the cards start after 3.5 s.
    performExDelayTime = 0;
    if (damage.IsValid()) game.scoreBoard->DoRuneCulTmp(true, damage);
    if (combo.IsValid()) game.scoreBoard->DoRuneCulTmp(false, combo);
    WaitFor(culRuneGap, DpState::触发卡牌);
  });
}

void DamagePerformance::TriggerCards() {
  game.cardViews->SortPlayedCardDependPosIndex();
  List<int>& paired = game.hand->nowShowingPair.cards;
  // The sort above works on the played cards, and the copy brings its order into the pair.
  if (pairIsPlayedList) paired = game.run->card_played;
  game.scoreBoard->PlayScoreAddSfx();

  const bool firstPass = ++nowCulTimes <= 1;
  // One-shot cards take part only in the first pass, as CardActive deletes them.
  List<int> turns = paired.Where([&](int id) { return firstPass || !game.run->GetCardData(id)->OneShot(); });
  if (firstPass) {
    for (RunePtr skill : game.run->charaSkillList) {
      const CulReturn again = skill->CulRecul_Skill();
      if (!again.IsValid() || !again.showingCardId) continue;
      // Repeats go after the normal turns. With 4, 7, 9 paired and a skill naming 7 and 2, the
      // turns are 4, 7, 9, 7, unless 2 is always usable.
      turns.AddRange(again.showingCardId->Where([&](int id) {
        const auto card = game.run->GetCardData(id);
        return !card->OneShot() && (paired.Contains(id) || card->AlwaysUsable());
      }));
    }
  }

  for (int i = 0; i < turns.Count(); ++i) {
    DoDelay(game.node, culCardGap * static_cast<float>(i), [this, id = turns[i]] { CardActive(id); });
  }
  WaitThen(culCardGap * static_cast<float>(turns.Count()) + 0.5f, [this] {
    // Read when the pass is over. Two owed passes lead to two more rounds here before the
    // blessings get their turn.
    dpState = reCulTimes > 0 ? DpState::触发卡牌 : DpState::触发祝福;
    if (reCulTimes > 0) --reCulTimes;
  });
}

void DamagePerformance::TriggerNextBlessing() {
  if (nowDpGiftRuneIndex >= game.run->nowGiftRuneList.Count()) return WaitFor(kShortPause, DpState::触发饰品);
  // The index moves on before the trigger, so a blessing that starts a re-calculation is not asked
  // again afterwards.
  const GiftRunePtr blessing = game.run->nowGiftRuneList[nowDpGiftRuneIndex++];
  DealRTR(blessing->TriggerRune(), DpState::触发祝福, {nullptr, blessing});
}

void DamagePerformance::TriggerNextAccessory() {
  // The state is left alone, so this is tried again on every update until the shuffle is over.
  if (game.runes->isShuffling) return;
  const auto trigger = [this](const RunePtr rune) { DealRTR(rune->TriggerRune(), DpState::触发饰品, {rune, nullptr}); };
  if (!dpReTriRuneList.Empty()) {
    if (dpReTriRuneIndex < dpReTriRuneList.Count()) return trigger(dpReTriRuneList[dpReTriRuneIndex++]);
    // Costs one update; the normal order resumes on the next one.
    return dpReTriRuneList.Clear();
  }
  if (nowDpRuneIndex < game.run->nowRuneList.Count()) {
    trigger(game.run->nowRuneList[nowDpRuneIndex]);
    // Advanced after the call, so while a rune triggers, the public index is still its own
    // position.
    ++nowDpRuneIndex;
    return;
  }

  // From here on DealRTR ignores re-calculation requests, even though the accessories may run
  // through again for the cards served below.
  runeCulEnd = true;
  if (cardTriRecul.Empty()) return WaitFor(kShortPause, DpState::总伤害预处理);
  // One card is served per round. If 5 and 8 have asked, 5 gets a card pass and a full accessory
  // round, then 8 does. Marking a card as served keeps it from asking again, so the rounds come to
  // an end.
  const int asking = cardTriRecul.RemoveAt(0);
  servedCardRecul.Add(asking);
  if (const CardItemUI* view = game.cardViews->GetHandCardItemWithId(asking)) {
    game.effects->MakeNormalVfx(view->transform->Position() - Vec3(0, 2, 0), game.effects->vfx_cardLvUp);
  }
  nowDpRuneIndex = 0;
  WaitFor(kShortPause, DpState::触发卡牌);
}

void DamagePerformance::TriggerFinalBlessings() {
  float delay = 0;
  for (GiftRunePtr blessing : game.run->nowGiftRuneList) {
    // The buff is worked out now and applied when its turn comes. Three that count are shown at 0,
    // 1.25 and 2.5 s, and the next state starts at 3.75 s.
    const CulReturn buff = blessing->CulComboBuff_end();
    if (!DoCul(buff)) continue;
    DoDelay(game.node, delay, [this, blessing, buff] {
      game.runeEffects->MakeGiftRuneGetEffectedVfx(blessing);
      game.scoreBoard->DoRuneCulTmp(false, buff);
    });
    delay += kFinalBlessingGap;
  }
  dpState = DpState::总伤害处理;
  if (delay > 0) WaitFor(delay, DpState::总伤害处理);
}

void DamagePerformance::ProcessTotalDamage() {
  // Reset first, so only time requested during the event below delays the rest.
  performExDelayTime = 0;
  isHitFly = false;
  game.runes->TriRuneEvent(RuneEvent::总伤害处理);

  const auto proceed = [this] {
    // Emptied before it is invoked, so it runs once and may install a new action itself. It also
    // has to choose the state that follows, because the boards are not lowered on this path.
    if (exCulEndEvent) return Invoke(std::exchange(exCulEndEvent, nullptr));
    dpState = DpState::计分板下移;
  };
  if (performExDelayTime > 0) return WaitThen(performExDelayTime, proceed);
  proceed();
}

void DamagePerformance::LowerBoards() {
  if (reCulTimes > 0) return SetDpStage(DpState::触发卡牌);
  // The narrowed list would leave the other played cards out of the exit animations below.
  if (isReCul) RestorePlayedCards();

  game.scoreBoard->MoveDown();
  WaitThen(0.01f, [this] {
    dpCounting = kRollSeconds;
    dpState = DpState::计分滚动;
    game.scoreBoard->BeginRoll();
    for (const int id : game.run->card_played) {
      CardItemUI& view = game.cardViews->ViewOf(id);
      if (!view.activated) {
        view.DoExitAni(2);
        continue;
      }
      const Vec3 from = view.transform->LocalPosition();
      DoMove(view.transform, from, from - Vec3(0, 3, 0));
      view.DoChargeAni();
    }
  });
}

void DamagePerformance::RollScore(float dt) {
  dpCounting -= dt;
  game.scoreBoard->ShowRoll(dpCounting);
  game.camera->SetStageCamShake(0.02f);
  // The last step may overshoot: 0.7 with updates of 0.25 gives 0.45, 0.2 and -0.05, so ShowRoll
  // has to accept a value below 0.
  if (dpCounting <= 0) dpState = DpState::敌人受击;
}

}  // namespace quennet
