// How the card select draws its options, and what choosing one does to the run.
#include "base/numbers.h"
#include "game/battle/card_break.h"
#include "game/battle/card_views.h"
#include "game/battle/effects.h"
#include "game/battle/pairs.h"
#include "game/battle/rune_effects.h"
#include "game/core/achieve_counters.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/ui_helpers.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/static_config.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_dispatch.h"
#include "game/shops/card_select.h"
#include "game/shops/weapon_shop.h"

namespace quennet {
namespace {

using enum PowerUpType;
using enum CardElementType;

// PairsType::狼牙锤击 is left out on purpose: DrawPairOptions adds it as a seventh entry only for a
// run that has its flag.
constexpr std::array PairTypeList{PairsType::单打,     PairsType::同属性牌, PairsType::同武器牌,
                                  PairsType::幻影重击, PairsType::四重揍,   PairsType::大四重揍};

std::optional<AchieveType> AchievementOf(PowerUpType type) {
  switch (type) {
    case 升卡: return AchieveType::累计进行武器精炼的次数达到X次;
    case 造卡: return AchieveType::累计进行制作武器的次数达到X次;
    case 减卡: return AchieveType::累计进行摧毁武器的次数达到X次;
    case 附魔: return AchieveType::累计进行武器附魔的次数达到X次;
    default: return std::nullopt;
  }
}

// Crosses the elements with every weapon, element by element. Draws pick from this list by index,
// so its order decides which kind a given random value yields.
List<CardSelectData> AllWeaponsOf(const List<CardElementType>& elements) {
  List<CardSelectData> kinds;
  for (const CardElementType element : elements) {
    for (int weapon = 0; weapon < Number(CardWeaponType::length); ++weapon) kinds.Add({Number(element), weapon});
  }
  return kinds;
}

// An id of 0 or less means no card rune and leaves the card as it is. Each call makes its own
// CardRune, so two cards with the same id do not share one object.
void Mark(CardData& card, int cardRuneId) {
  if (cardRuneId > 0) card.AddCardRune(std::make_shared<CardRune>(cardRuneId));
}

}  // namespace

// The upper bound of GetRandomValue is exclusive, here as in the other draws that use it as an
// index.
int CardSelect::GetRandomCardRuneID() {
  return shopCardRuneList[game.run->GetRandomValue(0, shopCardRuneList.Count())];
}

// The achievement counts here, when the options are built, and not in Apply. Types without a
// counter skip it. New cards are adorned last, because that step looks at the elements already
// drawn.
void CardSelect::BuildOptions(int fromRune) {
  if (const auto achievement = AchievementOf(nowPowerUpType)) game.achieve->AddAchieveData(*achievement, 1);
  if (nowPowerUpType == 牌型) return DrawPairOptions();
  DrawCardOptions(CandidateKinds(fromRune));
  if (nowPowerUpType == 造卡) AdornNewCards();
}

void CardSelect::DrawPairOptions() {
  // Each pick is removed from this local copy, so no pair type is offered twice. The pool holds
  // six or seven entries, and the option list must not be longer than that.
  List<PairsType> pool(PairTypeList.begin(), PairTypeList.end());
  if (HasFlag(game.run->exPairFlags, ExPairType::狼牙锤击)) pool.Add(PairsType::狼牙锤击);
  for (CardSelectData& option : cardSelectDataList)
    option.val1 = Number(pool.RemoveAt(game.run->GetRandomValue(0, pool.Count())));
}

// Making a card draws on kinds that the deck need not hold, and the rune that reopened the panel
// can narrow them to 粉. The other types offer only kinds found in the deck.
List<CardSelectData> CardSelect::CandidateKinds(int fromRune) const {
  if (nowPowerUpType == 造卡)
    return fromRune == Number(Accessory::PeachBasket) ? AllWeaponsOf({粉}) : AllWeaponsOf({红, 黄, 绿, 蓝});
  List<CardSelectData> kinds;
  for (const int id : game.run->card_all) {
    const std::shared_ptr<CardData> card = game.run->GetCardData(id);
    // Three cards of one kind make one candidate, so the number of copies does not raise the
    // chance of that kind.
    kinds.AddUnique({Number(card->elementType), Number(card->weaponType)});
  }
  return kinds;
}

void CardSelect::DrawCardOptions(List<CardSelectData> candidates) {
  // When there are no more candidates than item views, all are shown in their own order without a
  // draw. The option list takes their number, which may be less than the number of views or even
  // 0, and the ScrapPicker step below is not reached.
  if (candidates.Count() <= cardSelectItemList.Count()) {
    cardSelectDataList = std::move(candidates);
    if (nowPowerUpType != 附魔) return;
    for (CardSelectData& option : cardSelectDataList) option.val3 = GetRandomCardRuneID();
    return;
  }

  for (CardSelectData& option : cardSelectDataList) {
    // Removing the pick keeps the options different from each other. This branch has more
    // candidates than views, so the pool does not run dry as long as the list has no more options
    // than there are views.
    option = candidates.RemoveAt(game.run->GetRandomValue(0, candidates.Count()));
    if (nowPowerUpType == 附魔) option.val3 = game.weaponShop->shop_weapon_nowCardRune;
  }
  // Changes the weapon of the last option only and keeps its element: a draw of 0 gives 尖尖, a draw
  // of 1 gives 圆圆.
  if (game.run->TryGetSkillWithId(Number(Skill::ScrapPicker))) {
    cardSelectDataList.Last().val2 =
        Number(game.run->GetRandomValue(0, 2) != 0 ? CardWeaponType::圆圆 : CardWeaponType::尖尖);
  }
}

void CardSelect::AdornNewCards() {
  const bool anyRed = cardSelectDataList.Any([](const CardSelectData& option) { return option.Element() == 红; });
  // Guarantees one red option: if the draw gave none, the first turns red and keeps its weapon.
  // Nothing changes when a red one is already there.
  if (!anyRed && game.run->TryGetRuneWithId(Number(Accessory::FlintStriker))) cardSelectDataList[0].val1 = Number(红);
  for (CardSelectData& option : cardSelectDataList) {
    // The draw runs from 0 to 99, so the rate is a percentage: at 30, the values 0 to 29 pass.
    // Each option rolls for itself, and a second draw for the rune follows only on success.
    if (game.run->GetRandomValue(0, 100) < game.data->gamedata_cardRuneRateOnBuildCard)
      option.val3 = GetRandomCardRuneID();
  }
}

void CardSelect::Apply(const CardSelectData& option) {
  switch (nowPowerUpType) {
    case 牌型: {
      PairsBuild& build = *game.run->pairTypeBuildDic[option.Pair()];
      // The level goes up before the hint is built, so that the hint tells the level reached. The
      // build is held by reference, or the change would be lost with a copy.
      build.LvUp();
      // The smithy closes on the map: the player hears what the training did, and for how long.
      return game.popups->OpenTempPopHint(true, Tr("cs_trained", StaticConfig::GetNameStr(option.Pair()), build.lv),
                                          TempPopHint::purple);
    }
    case 造卡: return ForgeCard(option);
    case 附魔: {
      SameTypeCardAddTag(option.Element(), option.Weapon(), option.val3);
      // Without a card rune there is no title to look up for the hint. SameTypeCardAddTag has then
      // added nothing, though cards of the kind in hand were still redrawn.
      if (option.val3 <= 0) return;
      // As after a training: the smithy has closed, and the player reads what the enchantment reached.
      const std::string kind = KeepWhole(StaticConfig::GetNameStr(option.Element(), option.Weapon()));
      const std::string mark = KeepWhole(Tr(CardRune(option.val3).Data().title));
      return game.popups->OpenTempPopHint(
          true, Tr("cs_enchanted", kind, DeckCountOfKind(option.Element(), option.Weapon()), mark),
          TempPopHint::purple);
    }
    case 升卡:
      // All cards of the kind rise before the runes hear of the refinement, so they react to the
      // new levels.
      SameTypeCardLvUp(option.Element(), option.Weapon(), RefineLevels());
      return game.runes->TriRuneEvent(RuneEvent::进行卡牌强化);
    case 减卡: {
      // The records of destroyed cards are still there.
      const auto inDeck = [this](const std::shared_ptr<CardData>& card) {
        return game.run->card_all.Contains(card->id);
      };
      // Takes the first match that is still in the deck: with three cards of the kind, one is
      // broken and two stay. If none is left, nothing happens.
      if (const auto card = CardsOfKind(option.Element(), option.Weapon()).Find(inDeck))
        game.cardBreak->CardBreakVfx(card->id);
      return;
    }
    default: return;
  }
}

// The order of the steps decides what each extra card looks like. With all four helpers held, one
// choice adds six cards: the chosen one, a blue twin, a 三角, a spare and two copies.
void CardSelect::ForgeCard(const CardSelectData& option) {
  RunState& run = *game.run;
  const std::shared_ptr<CardData> card = run.AddNewCard(option.Element(), option.Weapon());
  Mark(*card, option.val3);
  if (run.TryGetRuneWithId(Number(Accessory::TwinCauldron))) {
    card->ChangeElement(红);
    Mark(*run.AddNewCard(蓝, option.Weapon(), false), option.val3);
  }
  if (const RunePtr kit = run.TryGetRuneWithId(Number(Accessory::FletchingKit))) {
    run.AddNewCard(RunState::RandomElement(), CardWeaponType::三角);
    game.runeEffects->MakeRuneGetEffectedVfx(kit);
  }
  // Uses the option's element, not the card's, so the spare keeps the chosen element even after
  // TwinCauldron has turned the card red.
  if (run.TryGetSkillWithId(Number(Skill::SpareArrow))) run.AddNewCard(option.Element(), option.Weapon());
  if (run.TryGetRuneWithId(Number(Accessory::BombMold))) {
    // Comes last and before the copying, so that both copies are 圆圆 and start from the card as the
    // earlier steps left it. The blue twin, the 三角 and the spare keep their weapons.
    card->weaponType = CardWeaponType::圆圆;
    run.AddNewCardCopy(*card);
    run.AddNewCardCopy(*card);
  }
}

// Starts at one level and adds the first argument of every matching rune, so several add up:
// arguments of 1 and 2 give 4 levels.
int CardSelect::RefineLevels() const {
  int levels = 1;
  for (const RunePtr& rune : game.run->nowRuneList) {
    if (rune->Is(Accessory::FineFile) || rune->Is(Accessory::DiamondFile)) levels += ParseInt(rune->Data().args[0]);
  }
  return levels;
}

void CardSelect::ReopenForRunes() {
  for (const RunePtr& rune : game.run->nowRuneList) {
    const bool forgesAgain = nowPowerUpType == 造卡 && rune->Is(Accessory::PeachBasket);
    const bool refinesAgain = nowPowerUpType == 升卡 && rune->Is(Accessory::TwinAnvil);
    if (!(forgesAgain || refinesAgain) || rune->stack_floatVal <= 0) continue;
    // A value above 0 is the rune's right to reopen the panel. It is spent before the panel opens,
    // or the same rune would open it again at each close.
    rune->stack_floatVal = 0;
    // A further such rune has its turn when this panel closes.
    return OpenCardSelect(true, nowPowerUpType, forgesAgain ? rune->id : 0);
  }
}

// Searches all card records, including those of cards no longer in the deck. A caller that needs
// deck cards must also check `card_all`, as DeckCountOfKind does.
List<std::shared_ptr<CardData>> CardSelect::CardsOfKind(CardElementType element, CardWeaponType weapon) const {
  return game.run->cardDic_now.Values().Where([=](const std::shared_ptr<CardData>& card) {
    return card->elementType == element && card->weaponType == weapon;
  });
}

int CardSelect::DeckCountOfKind(CardElementType element, CardWeaponType weapon) const {
  return CardsOfKind(element, weapon)
      .Where([this](const std::shared_ptr<CardData>& card) { return game.run->card_all.Contains(card->id); })
      .Count();
}

void CardSelect::FlashInHand(int cardId) const {
  // Only a card in hand has a view to look up; for others this does nothing. Callers change the
  // card first, because SetInfo redraws the view from its id.
  CardItemUI* view = game.run->card_inHand.Contains(cardId) ? game.cardViews->GetHandCardItemWithId(cardId) : nullptr;
  if (!view) return;
  game.effects->MakeNormalVfx(Vec2(view->transform->Position()) - Vec2(0, 2), game.effects->vfx_cardLvUp);
  view->SetInfo(cardId, false);
}

void CardSelect::SingleCardLvUp(int cardId, int lvAdd) {
  game.run->GetCardData(cardId)->LvUp(lvAdd);
  FlashInHand(cardId);
}

void CardSelect::SameTypeCardLvUp(CardElementType element, CardWeaponType weapon, int lvAdd) {
  for (const auto& card : CardsOfKind(element, weapon)) SingleCardLvUp(card->id, lvAdd);
}

void CardSelect::SameTypeCardAddTag(CardElementType element, CardWeaponType weapon, int cardRuneId) {
  for (const auto& card : CardsOfKind(element, weapon)) {
    Mark(*card, cardRuneId);
    FlashInHand(card->id);
  }
}

}  // namespace quennet
