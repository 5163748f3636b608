// What accessories do when cards are played, when the total is known, and when the cards are put away.
#include "engine/skeleton/skeleton.h"
#include "game/battle/card_break.h"
#include "game/battle/card_item_ui.h"
#include "game/battle/card_views.h"
#include "game/battle/floating_texts.h"
#include "game/battle/hand.h"
#include "game/data/static_config.h"
#include "game/runes/effects/accessory_effects.h"
#include "game/shops/card_select.h"

namespace quennet {

using enum Accessory;

// Changes to played, scored and pair are made in place, so whatever reads them afterwards works
// with the rewritten play, and the order in which accessories are called matters.
void AccessoryEffects::AfterPlayCard() const {
  const bool playedOne = played.Count() == 1;
  const bool scoredOne = scored.Count() == 1;
  switch (id) {
    // Money and healing.
    case WantedPoster:
      if (!Meets(PairIs(self->RolledPairType()))) break;
      Pay(Rounded(1));
      Tally();
      break;
    case PayPacket:
      if (NoChangeUsed()) Pay(LiveInt(0));
      break;
    case BuskerHat:
      if (playedOne) Pay(4 * hand.Count());
      break;
    case OfferingBowl:
      if (run.charaHp == run.CharaHpMax() && scoredOne && Is(scored[0], red)) BreakCardForMoney(scored[0], 0);
      break;
    case ButterflyPin:
      // count packs the wanted card as element * 10 + weapon: 23 means element 2 and weapon 3. A
      // new kind is drawn only after a match, so the wish stays until it is met.
      if (!playedOne || !Is(played[0], RolledCardElement()) || !Is(played[0], RolledCardWeapon())) break;
      BreakCardForMoney(played[0], 1);
      Flash();
      count = DrawCardKind(*this);
      break;
    case SpringWater:
      if (!Any(scored, blue)) break;
      Heal(LiveInt(0));
      Flash();
      break;

    // Counters.
    case Seesaw: GrowCombo(Value(0)); break;
    case GhostLedger:
      if (PairIs(phantom)) ++count;
      break;
    case SpiritBoard:
      if (PairIs(phantom)) GrowCombo(Value(0));
      break;
    case DragonScale:
      if (Any(scored, red)) Grow(Rounded(1), Value(0), 0);
      break;
    // Keeps the result for AfterPlayedCardGoDeck, which takes the Arrowhead off each of these
    // cards when stack is 1.
    case SplittingArrow: stack = ScoredArrowheads().Count() >= 2 ? 1 : 0; break;
    case MaceChain:
    case MorningStar: count = 0; break;
    case ShootingStar:
      if (!RollBelow(0)) break;
      Flash();
      Build(pair.pairsType).LvUp();
      game.floatingTexts->MakeRuneEffectFont(self, StaticConfig::GetNameStr(pair.pairsType) + "\r\nLv Up!");
      break;

    // Rewriting the pair.
    case FishingNet:
      Flash();
      scored = played.Where([this](int card) { return !Card(card).IsItemCard(); });
      break;
    case PhantomMask:
    case ShadowShears:
      // Int(0) is the least number of scored cards. ShadowShears then drops cards from the end
      // until Int(1) remain: five scored with Int(1) at 3 lose the last two.
      if (!PairIs(sameWeapon) || scored.Count() < Int(0)) break;
      Flash();
      pair.pairsType = phantom;
      while (id == ShadowShears && scored.Count() > Int(1)) scored.RemoveLast();
      break;
    case HomingArrow: {
      // Played cards can still be in the hand here, so they are filtered out; otherwise one card
      // could be added to the play twice.
      const Cards spare = Of(hand, triangle).Where([this](int card) { return !played.Contains(card); });
      if (!All(scored, triangle) || spare.Empty()) break;
      played.Add(spare[0]);
      scored.Add(spare[0]);
      break;
    }
    case DragonEgg:
      if (const auto weapon = OnlyMissingWeapon(); weapon && RoundToInt(stack) >= Int(2)) SummonSoon(*weapon, {});
      break;
    case MissingPiece:
      if (const auto weapon = OnlyMissingWeapon(); weapon && played.Count() == 3 && PairIs(sameElement)) {
        SummonSoon(*weapon, Card(played.Last()).elementType);
      }
      break;

    // Changing the deck.
    case CarbonPaper:
      if (!run.IsFirstPlayCard() || !playedOne) break;
      Flash();
      game.hand->DrawCardWithId(run.AddNewCardCopy(Card(played[0]))->id);
      break;
    case Grindstone:
      Flash();
      // Runs for each played card, so two played cards of one kind raise that kind twice.
      for (const int card : played) game.cardSelect->SameTypeCardLvUp(Card(card).elementType, Card(card).weaponType, 1);
      for (const int card : played) Sparkle(card);
      break;
    case PowderPuff:
      if (!Own(hand, pink).Empty()) break;
      ShuffleInAsPink(hand);
      // Loops over a copy, as GoDeck may take cards out of the hand. A card without a view is
      // skipped.
      for (const int card : Cards(hand)) {
        if (CardItemUI* view = game.cardViews->GetHandCardItemWithId(card)) view->GoDeck(false, 1);
      }
      break;
    case VoidLantern:
      if (!scoredOne || !IsOwn(scored[0], purple)) break;
      Flash();
      for (const int card : Cards(hand)) game.cardBreak->CardBreakInhand(card);
      break;
    case CupidBow: {
      const Cards targets = pile.Where([this](int card) { return !IsOwn(card, pink); });
      if (targets.Empty() || !CanForm(played, quadruple, 4)) break;
      Card(Pick(targets)).ChangeElement(pink);
      Flash();
      break;
    }
    case PrintingBlock:
      if (PairIs(phantom) || scored.Empty()) break;
      for (int i = 0; i < Int(0); ++i) run.AddNewCardCopy(Card(Pick(scored)));
      Flash();
      break;
    case ArmoryKey:
      if (!PairIs(sameWeapon)) break;
      for (int i = 0; i < Int(0); ++i) run.AddNewCard(RunState::RandomElement(), pair.Weapon());
      Flash();
      break;
    default: break;
  }
}

// Strikes each played weapon off the four. Spike, cube, cube and round leave triangle; spike and
// cube leave two, so there is no answer, and neither is there when all four were played.
std::optional<CardWeaponType> AccessoryEffects::OnlyMissingWeapon() const {
  List<CardWeaponType> missing{spike, cube, triangle, round};
  for (const int card : played) missing.Remove(Card(card).weaponType);
  return missing.Count() == 1 ? std::optional(missing[0]) : std::nullopt;
}

// Picks among the colours not in the play; when all six are there, it falls back to a draw from
// any colour.
CardElementType AccessoryEffects::DrawMissingElement() const {
  List<CardElementType> missing{red, yellow, green, blue, purple, pink};
  for (const int card : played) missing.Remove(Card(card).elementType);
  return missing.Empty() ? DrawElement() : Pick(missing);
}

// Summons once the card animation time has passed, and keeps the play busy one second longer than
// that so it doesn't move on before the new card arrives. An empty element asks for a missing
// colour, which is worked out when the delay ends, not at the call.
void AccessoryEffects::SummonSoon(CardWeaponType weapon, std::optional<CardElementType> element) const {
  After(CardItemUI::AniTime, [*this, weapon, element] {
    Flash();
    game.hand->SummonCardOnPlayed(element ? *element : DrawMissingElement(), weapon);
  });
  KeepBusy(CardItemUI::AniTime + 1);
}

void AccessoryEffects::AfterPlayedCardGoDeck() const {
  switch (id) {
    case FizzyBottle:
    case PuppetStrings:
      if (stack > 0) --stack;
      break;
    case SwanFeather:
      if (stack > 0) Break();
      break;
    case HeartStamp:
      if (!PairIs(quadruple) || AllOwn(scored, pink)) break;
      for (const int card : scored) {
        // The exchange sets the card to pink and returns its old element, so only cards that
        // really changed are shown as changed.
        if (std::exchange(Card(card).elementType, pink) != pink) ShowChanged(card);
      }
      Flash();
      break;
    case GlassCannon:
      if (!PairIs(sameWeapon) || scored.Count() < 4) break;
      for (const int card : Cards(scored)) game.cardBreak->CardBreakVfx(card);
      break;
    case SpareQuiver: stack = 0; break;
    case SplittingArrow:
      if (stack <= 0) break;
      for (const int card : ScoredArrowheads()) Card(card).RemoveCardRune(Number(Enchantment::Arrowhead));
      break;
    case SkeletonKey: count = 0; break;
    default: break;
  }
}

void AccessoryEffects::RuneCulEnd() const {
  switch (id) {
    case Weathervane: SetNote("0"); break;
    case StrengthTester:
      // stack is the score still to be reached: 500 less a score of 180 leaves 320, and it stops
      // at 0. OnFinishFight pays once it is there.
      if (stack > 0 && PairIs(mace)) stack = static_cast<float>(std::max(0.0, stack - performance.Score()));
      break;
    case BanishingWand: {
      const RunePtr store = Held(Skill::SparkAndDrop);
      if (!RollAtMost(0, store ? FloorToInt(store->runeState.ex_combo / Value(1)) : 0)) break;
      performance.isHitFly = true;
      Flash();
      break;
    }
    case CometStaff:
      // The note "1" marks that the replay has been used, so the second scoring doesn't start a
      // third. OnAfterDrawCardEnd sets it back to "0".
      if (Note() != "1" && Tagged(Tag::Trick).Count() >= 5 && Count(deck, blue, red) >= 51) ScoreEverythingAgain();
      break;
    case Kaleidoscope:
      // The repeated pass arrives here with the note at "1" and only clears it, which ends the
      // repeat and readies the accessory for the next play.
      if (Note() == "1") {
        SetNote("0");
      } else if (Meets(AllOwn(scored, RolledCardWeapon()) && AllOwn(scored, RolledCardElement()))) {
        TriggerMorphsAgain();
      }
      break;
    case Trapdoor:
      if (!Meets(PairIs(self->RolledPairType())) || IsBossFight()) break;
      // The trap works only if the enemy would survive the blow. The mark left in count makes
      // OnFinishFight break the accessory.
      if (run.enemyHp <= static_cast<double>(pair.AllDamage())) break;
      performance.isHitFly = true;
      Flash();
      count = kSprung;
      Tally();
      break;
    default: break;
  }
}

void AccessoryEffects::ScoreEverythingAgain() const {
  SetNote("1");
  performance.exCulEndEvent = [*this] {
    Hero()->PlayThenLoop("Skill-6", "Idle-1");
    Flash();
    performance.WaitFor(2, DpState::计算牌型);
  };
}

void AccessoryEffects::TriggerMorphsAgain() const {
  Tally();
  // Leaves out every Kaleidoscope, so that the repeat doesn't trigger this accessory along with
  // the others.
  performance.SetReTriggerRune(Tagged(Tag::Morph).Where([](const RunePtr& rune) { return !rune->Is(Kaleidoscope); }));
  SetNote("1");
  Flash();
  performance.exCulEndEvent = [*this] { performance.WaitFor(1, DpState::触发饰品); };
}

}  // namespace quennet
