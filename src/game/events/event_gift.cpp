/*
 * Keeps the item that an event declares as text, writes its name and description into the lines,
 * grants it to the run and shows it on a card. The text is parsed anew at each use, so the words
 * and the gift agree as long as `eventNowItem` is unchanged; `EventFlow` clears it on opening and
 * closing. `GetNowItem` grants first and then opens the card, and leaves the names of new cards in
 * `newCards` for the popup after the event.
 */
#include "game/events/event_gift.h"

#include "base/text.h"
#include "engine/scene/scene.h"
#include "engine/services/random.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/replay.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/static_config.h"
#include "game/events/event_script.h"
#include "game/events/event_view.h"
#include "game/runes/card_rune.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;
using Kind = EventItem::Kind;

constexpr float kBackdropAlpha = 0.8f;

/// How an item is shown.
struct ItemLook {
  std::string name;
  const Sprite* picture = nullptr;
  std::string cardSkin;
  // Only a blessing sets this; the other kinds keep the default, which also decides the colours of
  // the card's back.
  RuneRare rare = RuneRare::普通;
};

// The ids must exist in the game data, as the rows are dereferenced unchecked. A kind without a
// look gets a placeholder for its name and is not granted.
std::optional<ItemLook> LookOf(const EventItem& item, const GameData& data) {
  switch (item.kind) {
    case Kind::CardRune: {
      const CardRuneData& row = *data.id2CardRuneDic[item.id];
      // A title "Flame" with a count of 2 reads "Flame x2".
      return ItemLook{fmt::format("{} x{}", Tr(row.title), item.count), row.img, "C"};
    }
    case Kind::Blessing: {
      const GiftRuneData& row = *data.id2GiftRuneDic[item.id];
      return ItemLook{Tr(row.Name_key), row.img, "B", row.Rare};
    }
    case Kind::Rune: {
      const RuneData& row = *data.id2RuneDataDic[item.id];
      return ItemLook{Tr(row.title), row.img, "R"};
    }
    default: return std::nullopt;
  }
}

/// Under the item's name, a little smaller than the line that names it, but not so much that it reads as a footnote: on
/// a wide window the box is drawn at its least size.
std::string Small(const std::string& description) { return "\n<size=85%>" + description + "</size>"; }

}  // namespace

EventGift::EventGift(GameMain& game) : Topic(game) {
  Bind(event_spine_card, "event_spine_card");
  Bind(event_spine_cardBack, "event_spine_cardBack");
  Bind(event_card_bg, "event_card_bg");
}

void EventGift::Declare(const std::string& itemText) {
  // Parsed only as a check, and before the assignment: if the constructor throws, the item
  // declared earlier stays.
  [[maybe_unused]] const EventItem checked(itemText);
  eventNowItem = itemText;
}

std::string EventGift::FillIn(const std::string& line) const {
  // Only on demand, since describing a rune may draw from the run's seed.
  std::string filled = line;
  // "@DescItem" does not contain "@Item", so this first replacement leaves it whole for the next
  // one.
  if (Contains(filled, "@Item")) filled = Replace(filled, "@Item", GetItemNameWithAmount());
  if (Contains(filled, "@DescItem")) filled = Replace(filled, "@DescItem", GetItemDesc());
  return filled;
}

std::string EventGift::GetItemNameWithAmount() const {
  const std::optional<ItemLook> look =
      eventNowItem.empty() ? std::nullopt : LookOf(EventItem(eventNowItem), *game.data);
  return look ? "<color=#6f28db>" + look->name + "</color>" : "[LOST ITEM NAME]";
}

// The runes built here are temporaries that only supply their description; nothing is added to the
// run.
std::string EventGift::GetItemDesc() const {
  if (!eventNowItem.empty()) {
    const EventItem item(eventNowItem);
    if (item.kind == Kind::CardRune) return Small(KeepLastAsideWhole(CardRune(item.id).Desc()));
    if (item.kind == Kind::Blessing)
      return Small(KeepLastAsideWhole(GiftRune(item.id, GiftRune::RuneType::祝福).Desc()));
    if (item.kind == Kind::Rune) return Small(KeepLastAsideWhole(Rune(item.id, RuneType::通用饰品).Desc()));
  }
  return "[LOST ITEM DESC]";
}

// Needs a declared item, since the text is parsed without a check for empty.
void EventGift::GetNowItem() {
  const EventItem item(eventNowItem);
  const Ref<Node> card = event_spine_card->node;
  // The words and the small card are cleared first, because only a card rune fills them and an
  // earlier gift may have left its own.
  SetText(card, "kind", "");
  Show(card, "face/joined", false);
  if (const std::optional<ItemLook> look = LookOf(item, *game.data)) {
    // The mark comes on a new card of a kind drawn here: the card at the item's corner shows it, and the words under
    // the item name it.
    if (const std::shared_ptr<CardData> joined = Grant(item)) {
      // The words stand on the item's sunburst, whose yellow a yellow word would melt into.
      SetText(card, "kind",
              Tr("event_newCard", StaticConfig::GetNameStr(joined->elementType, joined->weaponType, false)));
      // This copy is for the popup of `EventFlow::OnClosed`, away from the sunburst, so the name
      // is made without the `false` passed above.
      newCards.Add(Tr("event_newCard", StaticConfig::GetNameStr(joined->elementType, joined->weaponType)));
      game.cardViews->ShowDeckCard(Show(card, "face/joined"), *joined);
    }
    event_spine_card->SetSkin(look->cardSkin);
    SetSprite(event_spine_card->node, "face/icon", look->picture);
    event_spine_cardBack->SetSkin(game.runeShopPanel->GetShopColorData(look->rare).vfx);
  }
  OpenItemMode(true);
}

// Returns the new card for a card rune and null for the other kinds, which tells `GetNowItem`
// whether there is a card to present.
std::shared_ptr<CardData> EventGift::Grant(const EventItem& item) {
  RunState& run = *game.run;
  if (item.kind == Kind::CardRune) {
    // The cast relies on the elements being numbered from 0 without gaps, with `length` after the
    // last.
    const auto element = CardElementType(Random::Get().Range(0, static_cast<int>(CardElementType::length)));
    const CardWeaponType weapon = RunState::RandomWeapon();
    const std::shared_ptr<CardData> card = run.AddNewCard(element, weapon);
    card->AddCardRune(std::make_shared<CardRune>(item.id));
    return card;
  }
  if (item.kind == Kind::Rune) {
    run.AddRune(std::make_shared<Rune>(item.id, RuneType::通用饰品), true);
  } else if (!game.replay->playingBack) {
    // Reached for blessings, as `GetNowItem` grants only kinds that have a look. During playback
    // of a replay this grant is skipped, while cards and runes are still given.
    run.AddGiftRune(std::make_shared<GiftRune>(item.id, GiftRune::RuneType::祝福));
  }
  return nullptr;
}

void EventGift::OpenItemMode(bool open) {
  game.eventView->MoveBoxForItem(open);
  if (!open) return FadeOutCard(kTime);

  PlaySfx("event:/event/generic/sfx_props_unlock");
  event_spine_card->node->SetActive(true);
  // `FadeOutCard` leaves the group at alpha 0, and activating the node does not bring it back.
  event_spine_card->node->Get<CanvasGroup>()->alpha = 1;
  event_spine_card->PlayThenLoop("Start", "Idle");
  event_card_bg->node->SetActive(true);
  event_card_bg->SetAlpha(0);
  DoGraphicAlpha(event_card_bg, 0, kBackdropAlpha);
  DoDelay(game.node, 0.5f, [this] {
    // The back follows half a second after the front, and is made transparent first so that it
    // does not flash before its fade.
    event_spine_cardBack->node->SetActive(true);
    event_spine_cardBack->SetAlpha(0);
    DoGraphicAlpha(event_spine_cardBack, 0, 1);
  });
}

// Hides at once, without a fade, for the opening of an event. A later `FadeOutCard` then returns
// early.
void EventGift::HideCard() {
  for (const Ref<Node>& node : {event_spine_card->node, event_spine_cardBack->node, event_card_bg->node})
    node->SetActive(false);
}

void EventGift::FadeOutCard(float seconds) {
  if (!event_spine_card->node->IsActiveSelf()) return;
  DoCanvasAlpha(event_spine_card->node->Get<CanvasGroup>(), 1, 0, seconds);
  // The back and the backdrop fade from their present alpha, so closing while they are still
  // coming in causes no jump: a backdrop at 0.3 goes from 0.3 to 0, not from 0.8. The nodes stay
  // active at alpha 0.
  DoGraphicAlpha(event_spine_cardBack, event_spine_cardBack->color.a, 0, seconds);
  DoGraphicAlpha(event_card_bg, event_card_bg->color.a, 0, seconds);
}

}  // namespace quennet
