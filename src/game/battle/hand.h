// The draw pile, the cards that the player holds, and those selected for the next play.
#pragma once

#include "game/battle/pairs.h"
#include "game/core/topic.h"

namespace quennet {

/// The lists themselves are the run's. There is no discard pile: an empty draw pile is rebuilt from the whole deck.
class Hand : public Topic {
 public:
  explicit Hand(GameMain& game);

  /// Puts the selection away, then refills the hand.
  void DrawCard();
  void PlayedCardsGoDeck(bool refreshHandCardPos, Action onEnd);
  /// Draws `forceDraw` cards, or up to the hand size when that is 0.
  void DrawCardItems(int forceDraw = 0);
  /// The card on top of the pile, where it stays.
  int GetNextDrawCardId();
  void DrawCardWithId(int cardId);
  /// Puts a card on top of the pile.
  void AddPreDraw(int cardId);
  void MixmizeDeck();
  /// Destroys cards from the top of the pile until one of that element lies there, then refills.
  void DrawCardItemsUntilColor(CardElementType element, Action onEnd);

  /// Adds a card to the running play that lasts until the end of the turn.
  void SummonCardOnPlayed(CardElementType element, CardWeaponType weapon);
  void ClearSummonCard();

  /// Toggles a card in the selection.
  void SelectHandCard(int id);
  /// A press selects in the tutorial; elsewhere a held finger toggles each card that it enters.
  void OnClickHandCard(int id);
  void OnClickEnterHandCard(int id);
  /// Selects the cards and plays them for the player, as an extra turn.
  void FakePlayCard(const List<int>& ids);

  /// Slides the pile in or out; unless forced, only if it is not there yet.
  void ShowPile(bool show, bool force);
  /// Puts the pile where it rests in sight, or away beyond the side, at once.
  void PlacePile(bool shown);
  void RaiseTopCard(float seconds);
  void ShowPlayCardHint(bool open);
  /// Lights the accessories that answer to the shown pair.
  void RefreshRuneLight(bool showLight);

  /// What the selection forms, and what the previous play scored.
  Pairs nowShowingPair;
  Pairs lastShowingPair;
  bool drawingCard = false;
  bool canClickOnCard = false;
  /// Refills completed in this fight.
  int _drawCardRoundCount = 0;
  /// The cards drawn by the running refill.
  List<int> card_preDraw;
  List<std::shared_ptr<CardData>> card_summon;

  /// The pile as the player sees it. `drawCardRoot` holds "areaRef_handCard".
  Ref<Node> drawCardRoot, drawCardRoot_ctn;
  Ref<Node> drawCardDeck, drawCardDeck_card, drawCardDeck_upCard, drawCardDeck_posDown, drawCardDeck_posUp;
  Ref<Text> drawCardDeck_tmp;

 private:
  List<int> ShuffledDeck() const;
  void DealCards(int count, float duration);
  void GlowRarePair();
  void OnDrawCardEnd();
  bool TakesClicks() const;
  bool Select(CardItemUI& view);
  void Deselect(CardItemUI& view);
  /// Where the enemy forbids the strike that the selection would form, says so as the selection comes to form it.
  void TellOfAForbiddenPair();

  Ref<CanvasGroup> playCardHint;
  std::shared_ptr<DoTweenTask> dt_PlayCardHint;
  /// The forbidden strike last told of, for as long as the selection would form it.
  PairsType toldForbiddenPair = PairsType::无;
};

}  // namespace quennet
