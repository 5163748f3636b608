// The item of an event: naming it in dialogue, granting it and showing it on a card.
#pragma once

#include <memory>
#include <string>

#include "base/list.h"
#include "game/core/topic.h"
#include "game/data/fwd.h"

namespace quennet {

struct EventItem;

class EventGift : public Topic {
 public:
  explicit EventGift(GameMain& game);

  void Declare(const std::string& itemText);
  /// Replaces "@Item" and "@DescItem" in a line.
  std::string FillIn(const std::string& line) const;
  void GetNowItem();

  void HideCard();
  void FadeOutCard(float seconds);

  /// As given to "@item=".
  std::string eventNowItem;
  /// What names each card that the event has added to the deck, for the map to say again once the event is over.
  List<std::string> newCards;

 private:
  std::string GetItemNameWithAmount() const;
  std::string GetItemDesc() const;
  /// The card that a card rune comes on, or null.
  std::shared_ptr<CardData> Grant(const EventItem& item);
  void OpenItemMode(bool open);

  Ref<Skeleton> event_spine_card;
  Ref<Skeleton> event_spine_cardBack;
  Ref<Image> event_card_bg;
};

}  // namespace quennet
