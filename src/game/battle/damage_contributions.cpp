// How the damage performance takes in what each card and each rune contributes.
#include "game/battle/damage_performance.h"

#include <algorithm>

#include "base/format.h"
#include "base/numbers.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/effects.h"
#include "game/battle/floating_texts.h"
#include "game/battle/hand.h"
#include "game/battle/locks.h"
#include "game/battle/mid_bar.h"
#include "game/battle/pair_rules.h"
#include "game/battle/rune_effects.h"
#include "game/battle/score_board.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/sound.h"
#include "game/data/card_data.h"
#include "game/runes/cul_return.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

// An empty list shares nothing, so a re-calculation request that names no cards is treated as one
// that does not come from the hand.
bool ShareCard(const List<int>& a, const List<int>& b) {
  return a.Any([&](int id) { return b.Contains(id); });
}

}  // namespace

// Scores one turn of one card. TriggerCards and UseItemCards schedule a delayed call per turn, so
// an id listed twice scores twice. Without a view the numbers still change; only the animation and
// the labels are skipped.
void DamagePerformance::CardActive(int cardId) {
  CardItemUI* view = game.cardViews->GetHandCardItemWithId(cardId);
  const auto card = game.run->GetCardData(cardId);
  ScoreBoard& boards = *game.scoreBoard;
  const auto label = [&](const std::string& text, Vec2 offset, Color color) {
    if (view) game.floatingTexts->MakeFlyFontFlash(Vec2(view->transform->Position()) + offset, text, color);
  };
  PlaySfx("event:/sfx/sfx_score_stoneBounce");
  if (view) view->DoScoreAni();
  triggeredCardID = cardId;

  float damage = 0;
  CardBonus bonus;
  // A locked card adds nothing but still counts as triggered, runs OnActive and, if one-shot, is
  // deleted. An unlocked card that cannot pair gives only its extra damage. A pairable one with
  // dmg 5, extra 2 and a bonus of 3 gives 10.
  if (!game.locks->IsCardLock(cardId)) {
    damage = static_cast<float>((card->Pairable() ? card->dmg : 0) + card->ExDmg());
    if (card->Pairable()) bonus = game.pairRules->TriCardCul(cardId, true);
    damage += bonus.dmgAdd;
  }

  dp_dmgStack += damage;
  boards.CountUp(true);
  if (damage > 0) label("+" + ToText(damage), boards.dp_dmgTxt_offset, boards.color_dp_dmg);
  // Addition comes before multiplication, and the order matters: a combo of 10 with +4 and x2
  // becomes 28, not 24.
  if (bonus.comboAdd > 0) {
    dp_comboStack += bonus.comboAdd;
    boards.CountUp(false);
    label("+" + ToText(bonus.comboAdd), boards.dp_comboTxt_offset, boards.color_dp_combo);
  }
  if (bonus.comboMul > 1) {
    dp_comboStack *= bonus.comboMul;
    boards.CountUp(false);
    // Raised by 0.5 when the added combo already has a label at the same place.
    label("x" + ToText(bonus.comboMul), boards.dp_comboTxt_offset + Vec2(0, bonus.comboAdd > 0 ? 0.5f : 0),
          boards.color_dp_comboMul);
  }

  card->OnActive();
  if (card->OneShot()) game.run->DeleteCard(card->id);
}

void DamagePerformance::Dp_CulCombo(const CulReturn& cul) {
  if (cul.IsValid()) dp_comboStack = cul.CulFloat(dp_comboStack);
}

void DamagePerformance::AddCardRecul(int cardId) {
  // The extra pass activates the card again, and it must not ask for ever.
  if (!servedCardRecul.Contains(cardId)) cardTriRecul.AddUnique(cardId);
}

void DamagePerformance::SetReTriggerRune(const List<RunePtr>& runes) {
  // The list stays non-empty until TriggerNextAccessory has run past its end, so a request made by
  // one of the listed runes while they trigger is dropped too.
  if (!dpReTriRuneList.Empty()) return;
  dpReTriRuneList = runes;
  dpReTriRuneIndex = 0;
}

void DamagePerformance::ResetReCul() {
  runeCulEnd = isReCul = pairIsPlayedList = false;
  reCulTimes = 0;
  reCuledRuneList.Clear();
  oriShowingCards.Clear();
  oriCardPlayed.Clear();
  cardTriRecul.Clear();
  servedCardRecul.Clear();
}

/// During a re-calculation only what is bound to one of its cards counts.
bool DamagePerformance::DoCul(const CulReturn& cul) const {
  // While the play is narrowed to cards 3 and 5, a contribution that names card 5 counts, and one
  // that names only card 8 or no card does not.
  if (!cul.IsValid()) return false;
  return !isReCul || (cul.showingCardId && ShareCard(*cul.showingCardId, game.hand->nowShowingPair.cards));
}

void DamagePerformance::DealRTR(const RuneTriggerResult& result, DpState fromState, const Trigger& trigger) {
  // Set first, so that a result with nothing in it lets the next trigger run on the following
  // update. The waits below overwrite it.
  dpState = fromState;
  if (!result.IsValid()) return;
  if (result.recul.IsValid()) {
    // A result that carries a re-calculation is used for that alone; its damage, combo and money
    // are not applied.
    if (!runeCulEnd) DealRecul(result.recul, trigger);
    return;
  }

  if (result.showingCard) MarkCards(trigger, *result.showingCard);
  if (result.showingCard || !isReCul) {
    Flash(trigger);
    WaitFor(culRuneGap, fromState);
  }
  ApplyContributions(result, trigger);
}

void DamagePerformance::ApplyContributions(const RuneTriggerResult& result, const Trigger& trigger) {
  if (DoCul(result.damage)) game.scoreBoard->DoRuneCulTmp(true, result.damage);
  if (DoCul(result.combo)) game.scoreBoard->DoRuneCulTmp(false, result.combo);
  if (!DoCul(result.addMoney)) return;
  PlaySfx(game.sound->sfx_ui_click_purchase);
  // The amount is rounded now, and the trigger is captured by value, because the caller's object
  // is gone when the delay ends.
  DoDelay(game.node, 0.5f, [this, trigger, money = RoundToInt(result.addMoney.val)] {
    if (trigger.rune) return game.runeEffects->MakeRuneGetMoneyVfx(trigger.rune, money);
    game.runeEffects->MakeGiftRuneGetMoneyVfx(trigger.giftRune, money);
  });
}

/// A rune's first request narrows the play to the cards it names; its last one widens it again.
void DamagePerformance::DealRecul(const CulReturn& recul, const Trigger& trigger) {
  const List<int> requested = recul.showingCardId.value_or(List<int>());
  const bool fromHand = ShareCard(requested, game.run->card_inHand);
  Pairs& pair = game.hand->nowShowingPair;

  // Blessings have no rune and are never put in the list, so each request of theirs takes this
  // first branch.
  if (!reCuledRuneList.Contains(trigger.rune)) {
    // The play is saved only when it is not narrowed yet. Otherwise a second rune would save the
    // narrowed cards as the original ones.
    if (!isReCul) {
      oriShowingCards = pair.cards;
      oriShowingPairType = pair.pairsType;
      oriCardPlayed = game.run->card_played;
    }
    isReCul = pairIsPlayedList = true;
    // One pass is already started by the wait below, so only the rest is owed: a value of 3 stores
    // 2, and a value below 1 still gives one pass.
    reCulTimes = std::max(RoundToInt(recul.val), 1) - 1;
    if (trigger.rune) reCuledRuneList.Add(trigger.rune);
    Flash(trigger);
    pair.cards = game.run->card_played = requested;
  } else if (--reCulTimes <= 0) {
    // No wait is set on this path, so the machine keeps the state that DealRTR gave it and goes on
    // with the next trigger.
    pair = {oriShowingCards, oriShowingPairType};
    RestorePlayedCards();
    if (fromHand) ShowPairOf(oriShowingCards);
    isReCul = false;
    return;
  }

  WaitFor(1, DpState::触发卡牌);
  MarkCards(trigger, requested);
  if (!fromHand) return;
  game.cardViews->RefreshHandCardsPos();
  ShowPairOf(requested);
}

void DamagePerformance::ShowPairOf(const List<int>& cards) {
  // Must be off here, or TriggerCards would overwrite the pair found below with the whole played
  // list.
  pairIsPlayedList = false;
  game.hand->nowShowingPair = game.pairRules->GetMaxPairs(cards);
  game.midBar->RefreshPairsTypeVisual(game.scoreBoard->root_pairType);
}

/// The played cards are those in the play row again, with any summoned since; hand cards that scored stay in the hand.
void DamagePerformance::RestorePlayedCards() {
  pairIsPlayedList = false;
  List<int>& played = game.run->card_played;
  played = oriCardPlayed;
  for (const auto& summoned : game.hand->card_summon) played.AddUnique(summoned->id);
}

void DamagePerformance::Flash(const Trigger& trigger) {
  if (trigger.rune) return game.runeEffects->MakeRuneGetEffectedVfx(trigger.rune);
  game.runeEffects->MakeGiftRuneGetEffectedVfx(trigger.giftRune);
}

// Exactly one half of the trigger is set; without a rune the blessing is dereferenced unchecked.
void DamagePerformance::MarkCards(const Trigger& trigger, const List<int>& cardIds) {
  game.effects->ShowRuneEffectOnCard(trigger.rune ? trigger.rune->Data().img : trigger.giftRune->Data().img, cardIds);
}

}  // namespace quennet
