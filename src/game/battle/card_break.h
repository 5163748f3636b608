// The sequences that destroy cards of the deck.
#pragma once

#include "engine/audio/audio.h"
#include "game/core/topic.h"

namespace quennet {

/// A card queued while a sequence runs joins that sequence, and is reported to the callback that began it.
class CardBreak : public Topic {
 public:
  /// Hears where a card's picture was when the card was deleted.
  using OnBreak = std::function<void(Vec2)>;

  explicit CardBreak(GameMain& game);

  /// The quick sequence, which pauses the game.
  void CardBreakVfx(int cardId, OnBreak callback = {});
  /// The long one, which digs through the pile and ends with a refill of the hand.
  void CardBreakVfx2(int cardId, OnBreak callback = {});
  /// At once. A copy only leaves the hand.
  void CardBreakInhand(int cardId);
  void TriSpRefAction();

  /// The card being destroyed comes first.
  List<int> preDeleteCard;
  /// Runs once, after the refill that ends a dig.
  Action spRefAction;
  /// What the pile's counter shows during a dig.
  int cardBreakVfxFromNum = 0;

 private:
  bool Enqueue(int cardId, OnBreak callback);
  Ref<Skeleton> ShowPicture(Ref<Node> at);
  void FinishCard(int cardId);
  void BreakNext();
  float DigSeconds() const;
  void DigNext();
  void OnCardDug(int cardId);
  void EndDig();
  void RefillAfterDig();

  Ref<Node> playedCardDeck;
  OnBreak onBreak;
  bool refillOwed = false;
  int dugCards = 0;
  SoundInstance ambience, part;
};

}  // namespace quennet
