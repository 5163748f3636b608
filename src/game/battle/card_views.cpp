#include "game/battle/card_views.h"

#include <array>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/resources.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "game/battle/card_widgets.h"
#include "game/battle/damage_performance.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/ui_helpers.h"
#include "game/data/card_data.h"
#include "game/data/local_string.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune.h"
#include "game/shops/weapon_shop.h"

namespace quennet {
namespace {

constexpr float kCardGap = 2.1f;
/// That of a card's view, as the template has it.
constexpr float kCardWidth = 2;
/// The card's face, drawn inside its view, with the area that takes a tap around it: the share of the view's width
/// that this covers, and half the face's height in units.
constexpr float kFaceWidthShare = 0.9f;
constexpr float kFaceHalfHeight = 1.26f;
/// The height in units of the screen that the fight is drawn for; a narrower window is higher.
constexpr float kDesignHeight = 23;
/// How much of a picked card's face the picked card to its right leaves in sight, both raised.
constexpr float kPickedShownShare = 2.f / 3;
/// How much of a card at rest between two picked cards stays in sight: each hides at most half the rest.
constexpr float kRestingShownShare = 2.f / 3;
/// How far below the bottom of the screen the middle of a card that has been put away lies: more than half its height.
constexpr float kCardAwayDepth = 2.5f;

/// By element and by weapon. The highest rank lies leftmost.
constexpr std::array ColorQueueDic = {2, 3, 4, 5, 6, 1, 7};
constexpr std::array WeaponQueueDic = {4, 3, 2, 1};

/// Between the middles of neighbouring cards in a row of this many on a screen this wide; a crowded row shares the
/// width, less a unit, among its cards.
float RowGap(float width, int count) {
  const auto cards = static_cast<float>(std::max(count, 1));
  const float room = width - 1;
  return cards * kCardGap > room ? room / cards : kCardGap;
}

int HandRank(const CardData& card) {
  return 10 * ColorQueueDic.at(Number(card.elementType)) + WeaponQueueDic.at(Number(card.weaponType));
}

}  // namespace

CardViews::CardViews(GameMain& game) : Topic(game) {
  Bind(cardItemRoot, "cardItemRoot");
  Bind(cardItemRoot_hold, "cardItemRoot_hold");
  Bind(cardItemRootPos, "cardItemRootPos");
  Bind(cardItemRootPos_played, "cardItemRootPos_played");
  Bind(cardItemRootPos_hold, "cardItemRootPos_hold");
  Bind(cardDesc_root, "cardDesc_root");
  Bind(cardDesc_title, "cardDesc_title");
  Bind(cardDesc_desc, "cardDesc_desc");
}

void CardViews::UpdateCardItem(float dt) {
  for (const auto& view : cardItemList) view->Update(dt);
}

CardItemUI* CardViews::GetHandCardItemWithId(int id) {
  for (const auto& view : cardItemList) {
    if (view->id == id) return view.get();
  }
  if (id != CardItemUI::kNoCard) return nullptr;
  cardItemList.Add(
      std::make_unique<CardItemUI>(game, Instantiate(Resources::Get().LoadTemplate("Battle/Card"), cardItemRoot)));
  cardItemList.Last()->ResetToDrawDeck();
  cardItemList.Last()->transform->Find("fit")->SetScale(cardScale);
  if (cardUnitPixels > 0) cardItemList.Last()->FitPrint(cardUnitPixels);
  return cardItemList.Last().get();
}

CardItemUI& CardViews::ViewOf(int id) {
  CardItemUI* view = GetHandCardItemWithId(id);
  if (!view) Fail("no view shows card {}", id);
  return *view;
}

void CardViews::CloseAllCardItemLight() {
  for (const auto& view : cardItemList) view->SetBackLight(CardItemUI::Backlight::none);
}

void CardViews::Reset() {
  for (const auto& view : cardItemList) {
    view->SetInfo(CardItemUI::kNoCard);
    view->ResetToDrawDeck();
  }
  handPutAway = false;
  OpenCardDesc(0);
}

Vec2 CardViews::AwaySlot(Vec2 slot) const {
  const float bottom = -game.roots->uiRoot->sizeDelta.y / 2 - cardItemRoot->LocalPosition().y;
  return {slot.x, bottom - kCardAwayDepth * cardScale};
}

void CardViews::PutHandAway() {
  handPutAway = true;
  const List<int>& held = game.run->card_inHand;
  const List<Vec2> slots = CardInhandPosList();
  for (int i = 0; i < held.Count(); ++i) {
    if (CardItemUI* view = GetHandCardItemWithId(held[i])) view->ToPos(AwaySlot(slots[i]));
  }
}

List<Vec2> CardViews::CardPosList(Vec2 centre, int count) const {
  const auto cards = static_cast<float>(count);
  const float gap = RowGap(game.roots->uiRoot->sizeDelta.x, count);
  List<Vec2> points;
  for (int i = 0; i < count; ++i) points.Add({centre.x + (static_cast<float>(i) - (cards - 1) / 2) * gap, centre.y});
  return points;
}

List<Vec2> CardViews::CardInhandPosList() const {
  return CardPosList(cardItemRootPos->LocalPosition(), game.run->card_inHand.Count());
}

List<Vec2> CardViews::CardPlayedPosList() const {
  return CardPosList(cardItemRootPos_played->LocalPosition(), game.run->card_played.Count());
}

List<Vec2> CardViews::CardHoldPosList() const {
  return CardPosList(cardItemRootPos_hold->LocalPosition(), game.run->card_inHand.Count());
}

void CardViews::RefreshHandCardsPos() {
  List<int>& held = game.run->card_inHand;
  held.Sort([this](int a, int b) { return HandRank(*game.run->GetCardData(a)) > HandRank(*game.run->GetCardData(b)); });
  FitCards();
  const List<Vec2> slots = CardInhandPosList();
  for (int i = 0; i < held.Count(); ++i) ViewOf(held[i]).ToPos(slots[i]);
}

void CardViews::RefreshPlayedCardsPos() {
  const List<Vec2> slots = CardPlayedPosList();
  for (int i = 0; i < slots.Count(); ++i) {
    CardItemUI& view = ViewOf(game.run->card_played[i]);
    view.posIndex = i;
    view.ToPos(slots[i]);
  }
}

void CardViews::FitToScreen(float scale) {
  screenScale = scale;
  FitCards();
  // During a play the cards follow the performance, which lays them out at each step.
  if (!game.roots->stage_fight || game.performance->inDmgPerformProgress) return;
  const List<int>& held = game.run->card_inHand;
  const List<Vec2> slots = CardInhandPosList();
  for (int i = 0; i < held.Count(); ++i) {
    CardItemUI* view = GetHandCardItemWithId(held[i]);
    if (!view) continue;
    if (handPutAway) {
      view->ToPos(AwaySlot(slots[i]));
    } else if (game.run->card_played.Contains(held[i])) {
      view->PlaceRaised(slots[i], CardItemUI::kSelectedLift);
    } else {
      view->StopLift();
      view->ToPos(slots[i]);
    }
  }
}

// The row leaves half a unit and half a gap beside its outer cards, and the face of a raised card there must fit in
// that. A window higher than the fight is drawn for gives its height to the cards, which then overlap a little, as a
// hand held in the fingers does, and the rows of the hand go down into the room below them. A crowded row makes them
// smaller: a picked card, raised and larger, covers no more than a third of the picked card on its left, whose shape
// in the middle of its face then stays in sight, and a card at rest between two picked ones keeps two thirds of its
// face in sight.
void CardViews::FitCards() {
  const int cards = std::max({game.run->card_inHand.Count(), game.run->HandCardsNum(), 1});
  const List<Vec2> row = CardPosList({0, 0}, cards);
  const Vec2 ui = game.roots->uiRoot->sizeDelta;
  const float room = ui.x / 2 - std::abs(row[0].x);
  const float raisedHalf = CardItemUI::kSelectedScale * kFaceWidthShare * kCardWidth / 2;
  const float higher = std::max(ui.y / kDesignHeight, 1.f);
  const float gap = RowGap(ui.x, cards);
  const float picked = gap / (kPickedShownShare * 2 * raisedHalf);
  // From the middle of a card at rest to the near edge of the picked one beside it, at scale 1.
  const float restingHalf = kFaceWidthShare * kCardWidth / 2;
  const float resting = gap / (raisedHalf + kRestingShownShare * restingHalf);
  const float scale = std::min({screenScale * higher, picked, resting, room / raisedHalf});

  if (!designedRowsY)
    designedRowsY = Vec2(cardItemRootPos->anchoredPosition.y, cardItemRootPos_hold->anchoredPosition.y);
  // The bottoms of the faces keep the distance from the bottom of the screen that the design gives them.
  const float down = std::max(ui.y - kDesignHeight, 0.f) / 2 - kFaceHalfHeight * std::max(scale - screenScale, 0.f);
  cardItemRootPos->anchoredPosition.y = designedRowsY->x - down;
  cardItemRootPos_hold->anchoredPosition.y = designedRowsY->y - down;
  // A window's shape changes its pixels to a unit where the cards keep their scale, as a narrow phone's does.
  cardUnitPixels = static_cast<float>(Screen::Get().height) / ui.y * scale;
  for (const auto& view : cardItemList) view->FitPrint(cardUnitPixels);
  if (scale == cardScale) return;
  cardScale = scale;
  for (const auto& view : cardItemList) view->transform->Find("fit")->SetScale(scale);
}

void CardViews::SortHandCardItem() {
  for (int i = 0; i < game.run->card_inHand.Count(); ++i)
    ViewOf(game.run->card_inHand[i]).transform->SetSiblingIndex(i);
}

void CardViews::SortPlayedCardDependPosIndex() {
  const auto slotOf = [this](int id) {
    const CardItemUI* view = GetHandCardItemWithId(id);
    return view ? view->posIndex : 0;
  };
  game.run->card_played.Sort([&](int a, int b) { return slotOf(a) < slotOf(b); });
}

void CardViews::SetCardSpineInfo(Ref<Skeleton> skeleton, int cardId, std::string_view animation) const {
  const auto card = game.run->GetCardData(cardId);
  skeleton->SetSkin(CardData::GetSkinName(card->weaponType, card->elementType));
  skeleton->ClearTracks();
  skeleton->Play(animation, true);
}

void CardViews::ShowDeckCard(Ref<Node> item, const CardData& card) const {
  const Ref<Skeleton> spine = item->Get<Skeleton>("spine");
  spine->color = kWhite;
  SetCardSpineInfo(spine, card.id, "Idle-1");
  item->Get<Text>("spine/number/tmp")->text = card.Pairable() ? std::to_string(card.dmg + card.ExDmg()) : "";

  // An item card has a face of its own; any other card wears its rune as a badge.
  const std::string itemSkin = Format("S-{0}", card.CardRune_main()->id);
  const bool hasOwnFace = !card.Pairable() && spine->HasSkin(itemSkin);
  if (hasOwnFace) spine->SetSkin(itemSkin);
  const Ref<CardRunesContainer> runes = item->FirstInTree<CardRunesContainer>();
  runes->node->SetActive(!card.cardRuneList.Empty() && !hasOwnFace);
  if (runes->node->IsActiveSelf()) runes->DisplayCardData(card);
}

void CardViews::OpenCardDesc(int cardId) {
  const std::shared_ptr<CardRune> cardRune = cardId > 0 ? game.run->GetCardData(cardId)->CardRune_main() : nullptr;
  if (cardRune && cardRune->id > 0) return OpenCardDesc(*cardRune);
  cardDesc_root->SetActive(false);
}

void CardViews::OpenCardDesc(const CardRune& cardRune) {
  cardDesc_root->SetActive(true);
  cardDesc_title->text = Tr(cardRune.Data().title);
  cardDesc_desc->text = KeepLastAsideWhole(cardRune.Desc());
  cardDesc_root->SetLocalPosition({0, game.weaponShop->root_shop_weapon ? -1 : 4, 0});
}

}  // namespace quennet
