// The pool of card views, the rows in which they lie, and the description of a card's rune.
#pragma once

#include <optional>

#include "game/battle/card_item_ui.h"
#include "game/core/topic.h"

namespace quennet {

class CardViews : public Topic {
 public:
  explicit CardViews(GameMain& game);

  void UpdateCardItem(float dt);
  /// Null when no view shows the card. -1 gives a free view, which is made when there is none.
  CardItemUI* GetHandCardItemWithId(int id);
  /// The view of a card that must have one.
  CardItemUI& ViewOf(int id);
  void CloseAllCardItemLight();
  /// Frees every view and puts it back on the pile.
  void Reset();

  List<Vec2> CardPosList(Vec2 centre, int count) const;
  List<Vec2> CardInhandPosList() const;
  List<Vec2> CardPlayedPosList() const;
  List<Vec2> CardHoldPosList() const;
  /// Sorts the hand and sends each of its views to its slot.
  void RefreshHandCardsPos();
  /// Sends each played card to its slot in the play row.
  void RefreshPlayedCardsPos();
  /// Shrinks the cards with a narrow window, by `scale` or as much as the outer card of a long hand needs to stay on
  /// the screen when raised, grows them with a window higher than the design, and sends the hand to the slots of the
  /// new shape at once.
  void FitToScreen(float scale);
  /// Once the fight is won or lost, sends the cards left in the hand below the screen, where a new window shape keeps
  /// them, rather than leave them half off its bottom through the drops, the rewards or the story that follows.
  void PutHandAway();
  void SortHandCardItem();
  void SortPlayedCardDependPosIndex();

  /// Shows a card's face on a skeleton outside the hand, looping that animation.
  void SetCardSpineInfo(Ref<Skeleton> skeleton, int cardId, std::string_view animation) const;
  /// Fills a card as the deck shows it: its face, its damage, and its mark as a badge or, on an item card, as its face.
  void ShowDeckCard(Ref<Node> item, const CardData& card) const;

  /// Hides the description when the card has no rune, and for id 0.
  void OpenCardDesc(int cardId);
  void OpenCardDesc(const CardRune& cardRune);

  List<std::unique_ptr<CardItemUI>> cardItemList;
  Ref<Node> cardItemRoot, cardItemRoot_hold;
  /// The centres of the three rows.
  Ref<Node> cardItemRootPos, cardItemRootPos_played, cardItemRootPos_hold;
  Ref<Node> cardDesc_root;

 private:
  void FitCards();

  /// Below the hand's row, beyond the bottom of the screen.
  Vec2 AwaySlot(Vec2 slot) const;

  bool handPutAway = false;
  /// Of the hand's row and of the row held during a play, as the scene has them.
  std::optional<Vec2> designedRowsY;
  float screenScale = 1;
  float cardScale = 1;
  /// The pixels to a unit of a card's view, as the hand last drew them.
  float cardUnitPixels = 0;
  Ref<Text> cardDesc_title, cardDesc_desc;
};

}  // namespace quennet
