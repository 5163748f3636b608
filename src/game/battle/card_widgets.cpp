/*
 * Gathers the ids of a card's runes, or takes a single id, and shows the matching pictures as a
 * row of icons through one shared routine.
 */
#include "game/battle/card_widgets.h"

#include "base/log.h"
#include "engine/ui/image.h"
#include "game/core/game_main.h"
#include "game/core/ui_helpers.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune.h"

namespace quennet {

void CardRunesContainer::DisplayCardData(const CardData& card) {
  List<int> ids;
  for (const std::shared_ptr<CardRune>& cardRune : card.cardRuneList) {
    Log::Info("cardRune: id{} stack_float{}", cardRune->id, cardRune->stack_float);
    ids.Add(cardRune->id);
  }
  Display(ids);
}

void CardRunesContainer::DisplayCardData(int cardRuneId) { Display({cardRuneId}); }

// The icon at an index takes the picture of the id at that index, so the order is kept and a
// repeated id appears again.
void CardRunesContainer::Display(const List<int>& cardRuneIds) {
  FillList(node, cardRuneIds.Count(), [&](Ref<Node> icon, int index) {
    icon->Get<Image>()->sprite = Game().data->id2CardRuneDic[cardRuneIds[index]]->img;
  });
}

}  // namespace quennet
