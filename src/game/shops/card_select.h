// The choose-one panel for upgrading the deck or a pair type, and the deck operations behind it.
#pragma once

#include <string>

#include "game/core/topic.h"
#include "game/data/fwd.h"
#include "game/shops/card_select_item_ui.h"
#include "game/shops/power_up_type.h"

namespace quennet {

/// One option: a pair type, or a kind of card with the card rune that comes with it.
struct CardSelectData {
  PairsType Pair() const { return static_cast<PairsType>(val1); }
  CardElementType Element() const { return static_cast<CardElementType>(val1); }
  CardWeaponType Weapon() const { return static_cast<CardWeaponType>(val2); }
  bool operator==(const CardSelectData&) const = default;

  /// The pair type or the element, the weapon, and the card rune or 0.
  int val1 = 0;
  int val2 = 0;
  int val3 = 0;
};

class CardSelect : public Topic {
 public:
  using Topic::Topic;

  /// Closing applies the choice and ignores the other arguments. `fromRune` is the id of a rune that asked for it.
  void OpenCardSelect(bool open, PowerUpType selectType = PowerUpType::牌型, int fromRune = 0);
  // After the first skip or confirm, these do nothing.
  void OnClickCardSelect(int index);
  void OnClickCardSelectSkip();
  void OnClickCardSelectCancel();
  void OnClickCardSelectConfirm();
  /// Scales the cards, and places the buttons beside them, for the window's width; a resize while it is open calls it
  /// again.
  void FitToScreen();

  // The options and what they do (card_select_rules.cpp).

  void SameTypeCardLvUp(CardElementType element, CardWeaponType weapon, int lvAdd);
  void SingleCardLvUp(int cardId, int lvAdd);
  void SameTypeCardAddTag(CardElementType element, CardWeaponType weapon, int cardRuneId);
  /// A seeded pick from `shopCardRuneList`.
  int GetRandomCardRuneID();

  /// Exists only while the panel is open.
  Ref<Node> root_cardSelect;
  List<CardSelectData> cardSelectDataList;
  /// The card runes that this run is offered; a repeated id weighs more.
  List<int> shopCardRuneList;

 private:
  void InitCardSelect();
  void Open(PowerUpType selectType, int fromRune);
  void Close();
  void RefreshCardSelect(bool withPopAni, int fromRune);
  void PopSlotsIn() const;
  void DescribeSelection() const;
  void ShowChoiceButtons(bool selected) const;
  void OnClickRedraw();
  void OnClickCardSelectCheckDeck() const;
  /// Tells whether this is the first time.
  bool Decide();
  std::string GetCardSelectTitle(bool selected) const;
  bool ShowsCardRunes() const { return nowPowerUpType == PowerUpType::附魔 || nowPowerUpType == PowerUpType::造卡; }

  Ref<Node> btn_cardSelect_skip() const;
  Ref<Node> btn_cardSelect_checkDeck() const;
  Ref<Node> btn_cardSelect_cancel() const;
  Ref<Node> btn_cardSelect_confirm() const;

  void BuildOptions(int fromRune);
  void DrawPairOptions();
  List<CardSelectData> CandidateKinds(int fromRune) const;
  void DrawCardOptions(List<CardSelectData> candidates);
  void AdornNewCards();
  void Apply(const CardSelectData& option);
  void ForgeCard(const CardSelectData& option);
  int RefineLevels() const;
  void ReopenForRunes();
  List<std::shared_ptr<CardData>> CardsOfKind(CardElementType element, CardWeaponType weapon) const;
  /// The cards of a kind that the deck holds now; the records of destroyed cards stay among `CardsOfKind`.
  int DeckCountOfKind(CardElementType element, CardWeaponType weapon) const;
  /// Under the question of an enchantment: the kind chosen and how many cards of it the deck holds.
  std::string ChosenKindLine() const;
  void FlashInHand(int cardId) const;

  List<CardSelectItemUI> cardSelectItemList;
  PowerUpType nowPowerUpType = PowerUpType::牌型;
  /// -1 for none.
  int nowCardSelectIndex = -1;
  /// The rune bar was visible when the panel opened.
  bool breforceCardSelect = false;
  bool redrawn = false;
  bool decided = false;
};

}  // namespace quennet
