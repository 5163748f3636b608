// The run's deck.
#include "base/log.h"
#include "base/numbers.h"
#include "engine/text/text.h"
#include "game/battle/hand.h"
#include "game/core/achieve_counters.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/tuning.h"
#include "game/data/card_data.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune_dispatch.h"
#include "game/shops/card_select.h"

namespace quennet {
namespace {

/// The starting deck has this many cards of each weapon in each of these elements.
constexpr int kStartingCopies = 2;
// Four elements with two copies each make eight starting cards for each weapon.
constexpr CardElementType kStartingElements[] = {CardElementType::红, CardElementType::黄, CardElementType::绿,
                                                 CardElementType::蓝};
constexpr int kLargeDeck = 64;

}  // namespace

// Clearing `cardDic_now` before the deal makes the ids start at 1 again. The cards are added
// without the event, so runes do not react to the starting deck.
void RunState::ResetDeck() {
  card_all.Clear();
  card_deck.Clear();
  cardDic_now.Clear();
  for (int weapon = 0; weapon < Number(CardWeaponType::length); ++weapon) {
    for (const CardElementType element : kStartingElements) {
      for (int i = 0; i < kStartingCopies; ++i) AddNewCard(element, static_cast<CardWeaponType>(weapon), false);
    }
  }
  game.cardSelect->shopCardRuneList = {Number(Enchantment::KeenEdge), Number(Enchantment::QuickBeat),
                                       Number(Enchantment::Rainbow), Number(Enchantment::TwinStar)};
}

// One above the highest id in use: 1, 2 and 5 give 6, and an empty dictionary gives 1. So 0 is
// never a card's id and can stand for "none". `DeleteCard` leaves its card in the dictionary, so
// that id is not given out again during the run.
int RunState::NextCardId() const {
  int highest = 0;
  for (const auto& [id, card] : cardDic_now) highest = std::max(highest, id);
  return highest + 1;
}

std::shared_ptr<CardData> RunState::AddNewCard(CardElementType element, CardWeaponType weapon, bool withEvent,
                                               int cardRuneId) {
  const auto card = std::make_shared<CardData>(NextCardId(), weapon, element);
  // The rune is attached before the card joins the deck, so that whatever handles the event sees
  // the finished card. An id of 0 or less means a card without an extra rune.
  if (cardRuneId > 0) card->AddCardRune(std::make_shared<CardRune>(cardRuneId));
  AddNewCard(card, withEvent);
  return card;
}

// The card goes into the dictionary first, because the two lists hold only ids and `GetCardData`
// has to find the card once the event fires.
void RunState::AddNewCard(std::shared_ptr<CardData> card, bool withEvent) {
  cardDic_now.Set(card->id, card);
  card_deck.Add(card->id);
  card_all.Add(card->id);
  RefreshDeckNumTmp();
  if (withEvent) game.runes->TriRuneEvent(RuneEvent::添加卡牌, card);
  if (card_all.Count() >= kLargeDeck) game.achieve->ActiveAchieve(AchieveType::一局游戏中牌库的卡牌数量达到64张或以上);
}

// The copy gets an id of its own and can be drawn, changed or deleted apart from its model. Unlike
// the starting deck, it does fire the event.
std::shared_ptr<CardData> RunState::AddNewCardCopy(const CardData& card) {
  const auto copy = std::make_shared<CardData>(NextCardId(), card);
  AddNewCard(copy, true);
  return copy;
}

void RunState::DeleteCard(int id) {
  Log::Info("delete card: {}", id);
  // Fired while the card is still in both lists, so handlers see the deck as it was before.
  game.runes->TriRuneEvent(RuneEvent::摧毁卡牌, GetCardData(id));
  // Nor the last card that can score: item cards alone make no strike, and a fight against them could never end.
  const auto scores = [this](int card) { return GetCardData(card)->Pairable(); };
  // With card 3 as the only scorer beside the item cards 8 and 9, deleting 3 is refused, while 8
  // or 9 may go.
  const bool keepsAScorer = !scores(id) || card_all.Any([&](int other) { return other != id && scores(other); });
  // The last card of the deck stays, whatever its kind.
  if (card_all.Count() > 1 && keepsAScorer) {
    card_deck.Remove(id);
    card_all.Remove(id);
  }
  RefreshDeckNumTmp();
  if (card_all.Count() == 1) game.achieve->ActiveAchieve(AchieveType::一局游戏中牌库的卡牌数量仅为1张);
}

// Ids of `CopyCardIdGap` and above stand for copies of a card: the gap plus 7 leads to card 7,
// just as 7 does. Real ids must therefore stay below the gap.
std::shared_ptr<CardData> RunState::GetCardData(int id) const { return cardDic_now[id % CopyCardIdGap]; }

// Looks only through the cards still to be drawn, in the order of the pile, and gives null if none
// matches. Ids without a dictionary entry are passed over.
std::shared_ptr<CardData> RunState::FirstInDrawPile(const std::function<bool(const CardData&)>& matches) const {
  for (const int id : card_deck) {
    if (const auto card = cardDic_now.GetOr(id); card && matches(*card)) return card;
  }
  return nullptr;
}

std::shared_ptr<CardData> RunState::FindCard(CardElementType element, CardWeaponType weapon) const {
  return FirstInDrawPile(
      [=](const CardData& card) { return card.elementType == element && card.weaponType == weapon; });
}

std::shared_ptr<CardData> RunState::FindCard(CardElementType element) const {
  return FirstInDrawPile([=](const CardData& card) { return card.elementType == element; });
}

std::shared_ptr<CardData> RunState::FindItemCard(int cardRuneId) const {
  return FirstInDrawPile([=](const CardData& card) { return card.CardRune_main()->id == cardRuneId; });
}

// Searches from the end, so the latest match in `list` wins. The result is the id of the card
// itself, which differs from the entry in `list` if that one stands for a copy; 0 means no match.
int RunState::FindCard(CardElementType element, CardWeaponType weapon, const List<int>& list) const {
  for (int i = list.Count() - 1; i >= 0; --i) {
    const auto card = GetCardData(list[i]);
    if (card->elementType == element && card->weaponType == weapon) return card->id;
  }
  return 0;
}

int RunState::GetCardNumInDeckWithElement(CardElementType element) const {
  return cardDic_now.Values().CountIf([=](const auto& card) { return card->elementType == element; });
}

// Counts over `card_all`, so cards that have left the draw pile are included.
int RunState::AdvanceCardNum() const {
  return card_all.CountIf([this](int id) { return GetCardData(id)->IsAdvanced(); });
}

int RunState::SteelCardNum() const {
  return card_all.CountIf([this](int id) { return GetCardData(id)->IsSteel(); });
}

void RunState::RefreshDeckNumTmp() const {
  // An empty draw pile shows the full deck: with 20 cards, 12 left read "12 / 20" and none left
  // read "20 / 20".
  const int left = card_deck.Empty() ? card_all.Count() : card_deck.Count();
  game.hand->drawCardDeck_tmp->text = fmt::format("{} / {}", left, card_all.Count());
}

}  // namespace quennet
