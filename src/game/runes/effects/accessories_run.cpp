// What accessories do outside a play: coming and going, after fights, in shops, and when the deck or their order
// changes.
#include "game/battle/rune_effects.h"
#include "game/map/map_flow.h"
#include "game/runes/effects/accessory_effects.h"
#include "game/runes/rune_dispatch.h"
#include "game/shops/card_select.h"
#include "game/shops/rune_shop.h"
#include "game/shops/weapon_shop.h"

namespace quennet {
namespace {

// OnGet adds this many Arrowheads to the shop's list and OnDrop removes up to as many, so both
// must use the same number.
constexpr int kMoldedArrowheads = 4;
constexpr int kSmithyPurseMoney = 30;

}  // namespace

using enum Accessory;

// The bans of the CursedCrown and the locks of the ForbiddenGrimoire are kept by `RuneDispatch`.

void AccessoryEffects::OnGet() const {
  switch (id) {
    case MeltingCandle: state.ex_comboMul = Value(0); break;
    case SmithyToken:
      if (game.weaponShop->root_shop_weapon) game.weaponShop->RefreshWeaponShopItemUi();
      break;
    case Parrot: CopyRandomAccessory(); break;
    case Tourniquet: SetNote(Text(2)); break;
    case ArrowheadMold:
      if (!Held(Skill::Fletcher)) break;
      game.cardSelect->shopCardRuneList.AddRange(List<int>::Filled(kMoldedArrowheads, Number(Enchantment::Arrowhead)));
      break;
    default: break;
  }
}

void AccessoryEffects::OnDrop() const {
  switch (id) {
    case Tourniquet:
      // Another Tourniquet may still be held, and then the note must stay as OnGet set it.
      if (!Held(Tourniquet)) SetNote("1");
      break;
    case ArrowheadMold:
      for (int i = 0; i < kMoldedArrowheads; ++i)
        game.cardSelect->shopCardRuneList.Remove(Number(Enchantment::Arrowhead));
      break;
    default: break;
  }
}

void AccessoryEffects::OnSell() const {
  // Hatches only when OnEnterShop has counted stack down to 0 and there is another accessory to
  // copy, as Pick needs something to choose from.
  if (id != CuckooEgg || stack > 0 || OtherAccessories().Empty()) return;
  game.runeEffects->RuneGetVfx(Pick(OtherAccessories())->Copy());
}

void AccessoryEffects::OnSellOtherRune() const {
  if (id == Campfire) stack += Value(0);
}

void AccessoryEffects::OnFinishFight(bool isBoss) const {
  switch (id) {
    // Money and healing.
    case TipJar: Pay(Rounded(0)); break;
    case GoldenGoose: Pay(LiveInt(0)); break;
    case PadlockedBox:
      // Pays for each change left over: three at a Rounded(0) of 2 make 6. Using a single change
      // forfeits the lot.
      if (NoChangeUsed()) Pay(run.changeCardNum * Rounded(0));
      break;
    case StrengthTester:
      if (stack <= 0) Pay(TruncateToInt(Value(1)));
      break;
    case PolishingCloth:
      for (const RunePtr& rune : accessories) rune->exSellPrice = Effect(0).CulInt(rune->exSellPrice);
      break;
    case PiggyBank:
      self->exSellPrice += LiveInt(0);
      Flash();
      break;
    case LoyaltyCard: ++run.freeRefreshShopCount; break;
    case HotSoup:
      Heal(LiveInt(0));
      Flash();
      break;

    // Growing.
    case TrophyAntlers:
      if (IsBossFight()) stack += static_cast<float>(Int(0));
      break;
    case DragonEgg:
      if (NoChangeUsed()) ++stack;
      break;
    case PeachBasket:
    case TwinAnvil: stack = 1; break;
    case FishingHook: count = Number(DrawElement()); break;

    // Starting again and wearing out.
    case Campfire:
      if (isBoss) stack = self->Data().baseFloat;
      break;
    case RainBarrel: stack = self->Data().baseFloat; break;
    case Metronome:
    case ClimbingIvy:
      // Growing by the negative of the total brings it to 0 and rolls the number on the slot,
      // which a plain assignment wouldn't show.
      if (state.ex_combo > 0) GrowCombo(-state.ex_combo);
      break;
    case BambooShoot:
      if (state.ex_dmg > 0) GrowDamage(-state.ex_dmg);
      break;
    case LeakyBucket:
      if (stack <= 0) break;
      // Value(1) has to be negative for the bucket to leak: 2 with -0.5 leaves 1.5. The max stops
      // it at 0, and the check above then ends the leaking.
      stack = std::max(0.f, stack + Value(1));
      Flash();
      break;
    case WiltingDaisy:
      if (state.ex_combo > 0) GrowCombo(Value(1));
      break;
    case FestivalRocket:
    case BorrowedGlove: WearDown(); break;
    case SoapBubble:
      if (RollBelow(1)) Break();
      break;
    case Trapdoor:
      if (count == kSprung) Break();
      break;
    default: break;
  }
  // Runs for every accessory, which is why the cases above leave with break and none of them
  // returns.
  self->ResetAtInfoData(false);
}

void AccessoryEffects::OnEnterShop() const {
  switch (id) {
    case CuckooEgg:
      if (stack > 0) --stack;
      break;
    case Parrot: CopyRandomAccessory(); break;
    case GuildBadge: VisitGuild(); break;
    default: break;
  }
}

void AccessoryEffects::CopyRandomAccessory() const {
  // With no other accessory, the rune keeps what it copied before.
  if (const List<RunePtr> others = OtherAccessories(); !others.Empty()) self->SetReflectRune(Pick(others));
}

// Opens the weapon shop once for each map tile, given more than LiveInt(0) triangle cards in the
// pile. The mark is written only when the shop will open, so a visit with too few cards can be
// tried again, and before the half-second delay, so a second call in between finds it. Without a
// tile the visit isn't remembered.
void AccessoryEffects::VisitGuild() const {
  const auto& tile = game.map->nowNpcGridData;
  const std::string visit = tile ? Key(GuildBadge) + "_" + tile->hexPoint.ToString() : "";
  if ((tile && !run.GetBlackBoard(visit).empty()) || Own(pile, triangle).Count() <= LiveInt(0)) return;
  if (tile) run.SetBlackBoard(visit, "1");
  Flash();
  After(0.5f, [*this] { game.weaponShop->OpenWeaponShop(true, true); });
}

void AccessoryEffects::OnRefreshShop(bool fromRefreshBtn) const {
  if (id == SleightGlove) PalmTricks();
  if (id == ShopBell && fromRefreshBtn) {
    stack += Value(0);
    Flash();
  }
}

void AccessoryEffects::PalmTricks() const {
  RuneShop& shop = *game.runeShop;
  bool palmed = false;
  for (int slot = 0; slot < RuneShop::kSlots; ++slot) {
    const RunePtr offer = shop.nowSellingRuneData[slot];
    // An empty slot has a null offer. The roll comes last, so only Trick offers use one, and
    // several free offers share a single flash.
    if (!offer || !offer->ContainFlag(Tag::Trick) || !RollAtMost(0)) continue;
    shop.nowSellingRunePrice[slot] = 0;
    palmed = true;
  }
  if (palmed) Flash();
}

void AccessoryEffects::OnEnterWeaponShop() const {
  if (id == SmithyPurse) Pay(kSmithyPurseMoney);
}

void AccessoryEffects::OnCardLvUp() const {
  if (id != Whetstone && id != LeatherApron) return;
  Flash();
  stack += Value(0);
}

void AccessoryEffects::OnCardLvUpSkip() const {
  if (id == RustyNail) stack += Value(0);
}

void AccessoryEffects::OnAddCard(const std::shared_ptr<CardData>& card) const {
  if (id == StampAlbum) stack += Value(0);
  if (id == ChestnutBurr && card && card->IsSameWeapon(spike) && card != game.runes->madeByBurr.lock()) {
    const auto chestnut = std::make_shared<CardData>(run.NextCardId(), round, card->elementType);
    // Set before AddNewCard, because adding a card leads back to this hook: the chestnut is then
    // recognised and doesn't bring another, even if it counts as a spike. The pointer is weak, so
    // it doesn't keep the card alive and locks to null once the card is gone.
    game.runes->madeByBurr = chestnut;
    run.AddNewCard(chestnut);
  }
}

void AccessoryEffects::OnDestroyCard() const {
  if (id != BoneUrn && id != RavenSkull) return;
  Flash();
  stack += Value(0);
  if (id == RavenSkull) run.AddNewCard(purple, DrawWeapon());
}

void AccessoryEffects::OnUseItem() const {
  if (id == EmptySatchel) stack += Value(0);
}

// HandMirror copies the first slot, and keeps its old copy when it stands there itself.
// TracingPaper copies the neighbour after it and passes null from the last slot. CatFamiliar does
// the same, but only while ForbiddenGrimoire is held and the neighbour is no Trick.
void AccessoryEffects::OnChangeRunePosEnd() const {
  const int slot = accessories.IndexOf(self);
  if (slot < 0) return;
  const RunePtr next = accessories.HasIndex(slot + 1) ? accessories[slot + 1] : nullptr;
  switch (id) {
    case HandMirror:
      if (slot > 0) self->SetReflectRune(accessories[0]);
      break;
    case TracingPaper: self->SetReflectRune(next); break;
    case CatFamiliar:
      self->SetReflectRune(Held(ForbiddenGrimoire) && next && !next->ContainFlag(Tag::Trick) ? next : nullptr);
      break;
    default: break;
  }
}

}  // namespace quennet
