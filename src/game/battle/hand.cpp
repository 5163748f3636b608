/*
 * Refills the hand from the draw pile and adds summoned cards to a running play. A refill is a
 * chain of delays: the played cards leave, one draw is scheduled for each missing card, and the
 * closing step then either opens the hand to clicks or plays the stage's opening scene. The id
 * lists live in game.run and the views are found by id, so an id must be unique across the hand
 * and the play row. drawingCard and canClickOnCard tell other code whether a refill is still under
 * way.
 */
#include "game/battle/hand.h"

#include <algorithm>
#include <utility>

#include "engine/scene/scene.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/anchor_button.h"
#include "game/battle/card_break.h"
#include "game/battle/card_views.h"
#include "game/battle/effects.h"
#include "game/battle/locks.h"
#include "game/battle/mid_bar.h"
#include "game/battle/pair_rules.h"
#include "game/battle/score_board.h"
#include "game/core/achieve_counters.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/sound.h"
#include "game/core/tuning.h"
#include "game/data/card_data.h"
#include "game/data/records.h"
#include "game/data/static_config.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune_dispatch.h"
#include "game/shell/tutorial.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

/// The first card of a refill comes after the pile has slid in, and the others at this pace.
constexpr float kFirstDrawDelay = 0.25f;
constexpr float kDrawGap = 0.15f;
constexpr int kFirstSummonId = -100;

}  // namespace

Hand::Hand(GameMain& game) : Topic(game) {
  Bind(drawCardRoot, "drawCardRoot");
  Bind(drawCardRoot_ctn, "drawCardRoot_ctn");
  Bind(drawCardDeck, "drawCardDeck");
  Bind(drawCardDeck_card, "drawCardDeck_card");
  Bind(drawCardDeck_upCard, "drawCardDeck_upCard");
  Bind(drawCardDeck_posDown, "drawCardDeck_posDown");
  Bind(drawCardDeck_posUp, "drawCardDeck_posUp");
  Bind(drawCardDeck_tmp, "drawCardDeck_tmp");
  Bind(playCardHint, "playCardHint");
}

void Hand::DrawCard() {
  drawingCard = true;
  nowShowingPair = Pairs::None();
  game.midBar->RefreshPlayButton();
  PlayedCardsGoDeck(true, [this] { DrawCardItems(); });
}

// With nothing played, onEnd runs at once; otherwise it waits until the cards have flown off. The
// ids are not put back on the draw pile here: those cards return when the pile is rebuilt from
// card_all.
void Hand::PlayedCardsGoDeck(bool refreshHandCardPos, Action onEnd) {
  if (game.run->card_played.Empty()) return Invoke(std::move(onEnd));
  game.cardViews->CloseAllCardItemLight();
  // The exchange empties card_played before the first view moves, so whatever GoDeck sets off
  // already sees an empty selection.
  for (const int id : std::exchange(game.run->card_played, {})) {
    if (CardItemUI* view = game.cardViews->GetHandCardItemWithId(id)) view->GoDeck(refreshHandCardPos);
  }
  DoDelay(game.node, drawTimeGap + CardItemUI::AniTime, std::move(onEnd));
}

void Hand::DrawCardItems(int forceDraw) {
  RunState& run = *game.run;
  drawingCard = true;
  canClickOnCard = false;
  for (const int id : run.card_inHand) game.cardViews->ViewOf(id).SetNormal();
  // With a hand size of 8 and 5 cards held this gives 3; with 10 held it gives 0 rather than a
  // negative count.
  const int count = forceDraw > 0 ? forceDraw : std::max(0, run.HandCardsNum() - run.card_inHand.Count());
  if (count == 0) game.cardViews->RefreshHandCardsPos();

  bool takenOver = false;
  // The |= does not short-circuit, so each rune gets its call even after one has taken over. On a
  // takeover the method leaves drawingCard set and clicks off, and OnDrawCardEnd is not scheduled
  // here.
  for (GiftRunePtr blessing : run.nowGiftRuneList) takenOver |= blessing->BeforeDrawCard();
  if (takenOver) return;

  // For 3 cards the draws start at 0.25, 0.40 and 0.55 s, and this comes to 0.70 s plus the flight
  // time, one gap after the last card lands. With no cards the closing step still runs.
  const float duration = kFirstDrawDelay + kDrawGap * static_cast<float>(count) + CardItemUI::AniTime;
  if (count > 0) DealCards(count, duration);
  run.totalValDic[TotalVal::当前章节抽牌数量] += count;
  DoDelay(game.node, duration, [this] { OnDrawCardEnd(); });
}

void Hand::DealCards(int count, float duration) {
  drawCardDeck_upCard->SetLocalPosition(drawCardDeck_posUp->LocalPosition());
  PlaySfx("event:/sfx/sfx_ui_bag");
  ShowPile(true, false);
  DoDelay(game.node, duration, [this] { ShowPile(false, true); });

  for (int i = 0; i < count; ++i) {
    // Each draw picks its card only when its turn comes, because the draw before it has changed
    // the pile and the hand. card_preDraw gets the id as it lay in the pile, even if the card
    // enters the hand under a copy's id.
    DoDelay(game.node, kFirstDrawDelay + kDrawGap * static_cast<float>(i), [this] {
      const int id = GetNextDrawCardId();
      DrawCardWithId(id);
      card_preDraw.Add(id);
      RaiseTopCard(0.1f);
    });
  }
}

void Hand::ShowPile(bool show, bool force) {
  DoAnchorBtnShowAni(drawCardDeck, show, force);
  DoAnchorBtnShowAni(drawCardDeck_card, show, force);
}

void Hand::PlacePile(bool shown) {
  SetAnchorBtnShow(drawCardDeck, shown);
  SetAnchorBtnShow(drawCardDeck_card, shown);
}

void Hand::RaiseTopCard(float seconds) {
  DoMove(drawCardDeck_upCard, drawCardDeck_posDown->LocalPosition(), drawCardDeck_posUp->LocalPosition(), seconds,
         EaseType::Linear);
}

List<int> Hand::ShuffledDeck() const {
  List<int> deck = game.run->card_all;
  StaticConfig::Mixmize(deck);
  return deck;
}

int Hand::GetNextDrawCardId() {
  List<int>& pile = game.run->card_deck;
  if (pile.Empty()) {
    // A card that is held once can be drawn again, as a copy; one that is held twice stays out.
    const List<int> deck = ShuffledDeck();
    pile = deck;
    // If the hand holds 7 and 7 + CopyCardIdGap, card 7 is taken out of the new pile; if it holds
    // just 7, the card stays in. Should this leave nothing, the whole deck is used after all, so
    // pile[0] exists as long as card_all is not empty.
    for (const int id : game.run->card_inHand) {
      if (id > CopyCardIdGap) pile.Remove(id - CopyCardIdGap);
    }
    if (pile.Empty()) pile = deck;
  }
  return pile[0];
}

void Hand::DrawCardWithId(int cardId) {
  RunState& run = *game.run;
  // The pile holds plain ids, so the removal must come before the id is raised. With 7 held, the
  // new card becomes 7 + CopyCardIdGap; with both held, the gap is added twice.
  run.card_deck.Remove(cardId);
  run.RefreshDeckNumTmp();
  // A card in the play row has left the hand, but its view still goes by its id.
  while (run.card_inHand.Contains(cardId) || run.card_played.Contains(cardId)) cardId += CopyCardIdGap;
  run.card_inHand.Add(cardId);

  CardItemUI& view = game.cardViews->ViewOf(CardItemUI::kNoCard);
  view.ResetToDrawDeck();
  // The rate works as a percentage: at 30 the card comes face down when the roll is below 30. At 0
  // no random number is drawn at all.
  const int faceDownRate = game.locks->lockCardBackRate;
  view.SetInfo(cardId, faceDownRate > 0 && run.GetRandomValue(0, 100) < faceDownRate);
  view.DoDrawSwitchAni();
  PlaySfx("event:/sfx/sfx_card_move");
  game.cardViews->RefreshHandCardsPos();
  game.cardViews->SortHandCardItem();

  game.runes->TriRuneEvent(RuneEvent::每抽一张牌后, cardId);
  GlowRarePair();
}

void Hand::GlowRarePair() {
  using enum CardItemUI::Backlight;
  const Pairs best = game.pairRules->GetMaxPairs(game.run->card_inHand);
  // Without a rare pair the backlights stay as they are.
  if (!best.IsRare()) return;
  const auto glow = best.pairsType == PairsType::四重揍 ? weapon : element;
  for (const int id : game.run->card_inHand)
    game.cardViews->ViewOf(id).SetBackLight(best.cards.Contains(id) ? glow : none);
}

void Hand::OnDrawCardEnd() {
  drawingCard = false;
  const std::string& openCut = game.run->NowStageData()->openCut;
  // The counter goes up on each refill, with or without a scene, so the opening scene can play
  // only after the first one.
  if (_drawCardRoundCount++ == 0 && !openCut.empty()) {
    // The script allows clicks when it is ready.
    CutSceneMgr::Instance()->playCutScene(openCut);
  } else {
    canClickOnCard = true;
  }
  // The state is checked when the half second is over, since by then the player may have selected
  // a card or another refill may have begun.
  DoDelay(game.node, 0.5f, [this] {
    if (game.run->card_played.Empty() && !drawingCard && !game.tutorial->IsTutorialOpen()) ShowPlayCardHint(true);
  });

  // The runes react before the locks are read, so a lock that they change here already shows on
  // the cards. card_preDraw is the event's argument and may be cleared only afterwards.
  game.runes->TriRuneEvent(RuneEvent::抽完牌后, card_preDraw);
  const List<int>& held = game.run->card_inHand;
  for (const int id : held) game.cardViews->ViewOf(id).SetLock(game.locks->IsCardLock(id));
  card_preDraw.Clear();
  if (held.Count() == 10) game.achieve->ActiveAchieve(AchieveType::一局游戏中手持卡牌数量达到10张);
  if (held.Count() == 1) game.achieve->ActiveAchieve(AchieveType::一局游戏中手持卡牌数量仅为1张);
}

void Hand::AddPreDraw(int cardId) {
  // Removing first moves a card that is already in the pile, instead of leaving it there twice.
  game.run->card_deck.Remove(cardId);
  game.run->card_deck.Insert(0, cardId);
}

void Hand::MixmizeDeck() { StaticConfig::Mixmize(game.run->card_deck); }

void Hand::DrawCardItemsUntilColor(CardElementType element, Action onEnd) {
  RunState& run = *game.run;
  const auto isWanted = [&](int id) { return run.GetCardData(id)->elementType == element; };
  bool digging = false;
  // This check guarantees that the loop ends: a pile rebuilt from card_all holds at least one
  // wanted card.
  if (run.card_all.Any(isWanted)) {
    game.cardBreak->cardBreakVfxFromNum = run.card_deck.Count();
    // The loop digs in a copy and takes nothing from card_deck itself until the copy runs out;
    // then card_deck is reshuffled and dug into directly.
    List<int> copy = run.card_deck;
    List<int>* pile = &copy;
    // digging turns true only after a card has been broken. If the third card is the wanted one,
    // two are broken; if the first is, none are and the refill starts below.
    for (;; digging = true) {
      if (pile->Empty()) {
        run.card_deck = ShuffledDeck();
        pile = &run.card_deck;
      }
      if (isWanted((*pile)[0])) break;
      game.cardBreak->CardBreakVfx2(pile->RemoveAt(0));
    }
  }

  if (digging) {
    // After digging, the callback is handed to cardBreak and no refill starts here. In the other
    // branch onEnd runs right after the refill has started, without waiting for the cards to land.
    game.cardBreak->spRefAction = std::move(onEnd);
  } else {
    DrawCardItems();
    Invoke(std::move(onEnd));
  }
}

void Hand::SummonCardOnPlayed(CardElementType element, CardWeaponType weapon) {
  // Ids count down from the number of summoned cards: the first is -100, the second -101. The
  // count must be read before the card is added.
  const int id = kFirstSummonId - card_summon.Count();
  card_summon.Add(std::make_shared<CardData>(id, weapon, element));
  // The card is registered under its id before the view and the pair rules are given that id.
  game.run->cardDic_now.Set(id, card_summon.Last());
  game.run->card_played.Add(id);

  const Vec2 slot = game.cardViews->CardPlayedPosList().Last();
  CardItemUI& view = game.cardViews->ViewOf(CardItemUI::kNoCard);
  view.ResetToDrawDeck();
  view.SetInfo(id);
  view.transform->SetLocalPosition({slot.x, slot.y + 5, 0});
  game.effects->MakeNormalVfx(slot - Vec2(0, 2), game.effects->vfx_cardLvUp);
  game.cardViews->RefreshPlayedCardsPos();

  nowShowingPair = game.pairRules->GetMaxPairs(game.run->card_played);
  game.midBar->RefreshPairsTypeVisual(game.scoreBoard->root_pairType);
}

void Hand::ClearSummonCard() {
  // Emptying the list makes the next summon start at -100 again. Only the dictionary entries go;
  // card_played is not touched here.
  for (const auto& card : std::exchange(card_summon, {})) game.run->cardDic_now.Remove(card->id);
}

}  // namespace quennet
