// What each accessory adds to a play's combo.
#include <cmath>

#include "game/runes/effects/accessory_effects.h"

namespace quennet {
namespace {

// A combo of 0 becomes no effect rather than "+0", so IsValid is false for it.
CulReturn AddIfPositive(int combo) { return combo > 0 ? CulReturn::Add(static_cast<float>(combo)) : CulReturn(); }

// Compares each pair of cards once and stops at the first match. Fewer than two cards give false,
// which Prism reads as no repeated element.
bool AnyTwoShareElement(const PlayContext& play, const List<int>& cards) {
  for (int i = 0; i < cards.Count(); ++i) {
    for (int j = i + 1; j < cards.Count(); ++j) {
      if (play.Card(cards[i]).IsSameElement(play.Card(cards[j]))) return true;
    }
  }
  return false;
}

}  // namespace

using enum Accessory;

// Picks the buff by accessory id. Although the method is const, the growing cases change `stack`
// and `state`, so a second call for the same play grows them again. `fromReflect` matters to
// MeltingCandle alone.
CulReturn AccessoryEffects::CulComboBuff(bool fromReflect) const {
  // Takes the kind of effect from argument 0 and its size from `stack`. When the condition fails
  // the kind is none, and Valued keeps it so.
  const auto stackIf = [this](bool condition) { return If(condition).Valued(stack); };
  const bool repeatsPair = PairIs(lastPair.pairsType);
  switch (id) {
    // Always, or by luck.
    case TinWhistle:
    case SoapBubble:
    case WarDrum:
    case CursedCrown:
    case TightBelt:
    case IronMask:
    case SilverTrumpet:
    case GoldenHarp: return Effect(0);
    // Argument 0 holds the odds and argument 1 the effect; the second parameter of If picks the
    // argument to use.
    case Wishbone: return If(RollBelow(0), 1);
    case SpinningTop:
      return CulReturn::Add(static_cast<float>(run.GetRandomValue(Int(0) + 1, RoundToInt(LiveFloat(1)))));
    case LoadedDie: return RollDice();

    // By the type of pair.
    case SoloFlute: return If(PairIs(single));
    case MatchingMittens: return If(PairIs(sameElement));
    case PaintRoller: return If(PairIs(sameElement) && scored.Count() >= 3);
    case Prism: return If(PairIs(sameWeapon) && !AnyTwoShareElement(*this, scored));
    case TwinBlades: return If(PairIs(phantom, sameWeapon)).Times(scored.Count());
    case WispLamp: return If(PairIs(phantom));
    case GhostSheet: return If(PairIs(phantom) && scored.Count() >= 3);
    case QuartetFiddle: return If(PairIs(quadruple));
    case RoyalBanner: return If(PairIs(grand));
    case RockingHorse: return If(repeatsPair);
    case TallyStick: return AddIfPositive(Build(pair.pairsType).used_total);
    case EchoShell: return If(Build(pair.pairsType).used_level >= 2);
    // Looks at the played cards, not at the pair that was chosen, so it can pay on a play scored
    // as another type.
    case PicnicBasket: return If(CanForm(played, quadruple, 2));
    case CupidBow: return If(CanForm(played, quadruple, 4));
    case CompassRose: {
      const List<Pairs> found = PairsAmong(scored, quadruple, 2);
      // Several pairs may be found, but the effect is given once and marks the cards of the first.
      return found.Empty() ? CulReturn() : Effect(0).Marking(found[0].cards);
    }
    case DragonEgg: {
      const int age = RoundToInt(stack);
      // Two spans of age pay, with a gap between them. With arguments 0, 2 and 3 at 3, 5 and 8,
      // ages 3 and 4 pay, 5 to 7 do not, and 8 onwards pays again.
      return If(PairIs(quadruple) && (age >= Int(3) || (age >= Int(0) && age < Int(2))), 1);
    }

    // By the scored cards.
    case RoseBrooch:
    case PinkRibbon:
    case LoveLetter: return PerCard(Of(scored, pink));
    case PlumBlossom: return PerCard(Of(scored, pink, purple));
    case BlueConch: return PerCard(Of(scored, blue));
    // One effect however many cubes were scored; the marking just shows which cards earned it.
    case SugarCube: return If(Any(scored, cube)).Marking(Of(scored, cube));
    case WoodenBlock: return If(Any(scored, cube));
    case Cornerstone: return If(Any(FirstScored(), cube)).Marking(FirstScored());
    case Pyramid: return If(Count(scored, triangle) > 3).Marking(Of(scored, triangle));
    case SeaUrchin: return If(Count(scored, spike) >= 3);
    case TentPeg: {
      Cards marked = Of(scored, triangle);
      const Cards others = scored.Where([&](int card) { return !marked.Contains(card); });
      // Needs at least one triangle, and the other scored cards must share a weapon. Indexing
      // `others` below relies on ShareOwnWeapon turning down an empty list.
      if (marked.Empty() || !ShareOwnWeapon(others)) return {};
      marked.Add(others[0]);
      return Effect(0).Marking(marked);
    }

    // By the played cards.
    case LilyPad: return PerCard(Of(played, green, blue), 1);
    case WarmScarf: return PerCard(Of(played, red, yellow, pink));
    case LavenderBunch: return PerCard(Of(played, purple));
    case PocketKnife: return If(played.Count() < Int(0), 1);
    case Flamingo: return If(All(played, pink)).Marking(played);
    case WitchHat: return If(Count(played, purple) > 3).Marking(Of(played, purple));
    case Eclipse:
      return hand.Empty() && All(played, purple) ? CulReturn::Add(Float(0)).Times(played.Count()) : CulReturn();
    case MarchingBoots: return If(ShareOwnWeapon(lastPair.cards) && AllOwn(played, lastPair.Weapon())).Marking(played);

    // By the hand and the deck.
    case PaperFan: return AddIfPositive(2 * hand.Count()).Marking(hand);
    // The emptiness test keeps a hand without cards from passing as one where all cards match.
    case SetSquare: return If(!hand.Empty() && All(hand, cube, triangle)).Marking(hand);
    case AmethystRing: return PerCard(Of(hand, purple));
    case FireflyJar: return PerCard(Of(hand, yellow));
    // The factor is raised to the number of purple cards in hand: 1.5 with two of them gives 2.25.
    // Without one there is no effect, instead of a factor of 1.
    case NightOrchid: return If(Any(hand, purple)).Valued(static_cast<float>(std::pow(Value(0), Count(hand, purple))));
    case StarChart: return If(ShareOwnWeapon(Own(pile, purple)));
    case LightKnapsack: return If(deck.Count() <= 31).Valued(static_cast<float>(LiveInt(1)));
    case BulgingSack: return If(LiveInt(2) >= Int(0), 1);
    case PressedFlower: return Effect(0).Valued(static_cast<float>(LiveInt(1)));
    case ArcheryTarget: return If(Count(deck, Enchantment::Arrowhead) >= LiveInt(0), 1);
    case WaxSeal: return If(run.AdvanceCardNum() >= Int(0), 1);
    case TallLadder: return If(Int(0) < RunState::MaxCardLv(), 1);

    // By the state of the run.
    case LastMatch: return If(run.changeCardNum == Int(0), 1);
    case LastStraw: return If(run.charaHp == 1);
    case JewelLoupe: return AddIfPositive(LiveInt(0));
    case EmptyFrame: return Stored(LiveFloat(1));
    case CharmBracelet: return Stored(static_cast<float>(LiveInt(1)));
    case CoinTower: return Stored(static_cast<float>(LiveInt(2)), 1);
    case AvalancheHorn: return If(performance.dp_comboStack >= 100);
    case SpellShelf: {
      const int tricks =
          run.NowAllRuneList().CountIf([](const RunePtr& rune) { return rune->ContainFlag(Tag::Trick); });
      return If(tricks >= 1).Times(tricks);
    }

    // With a skill.
    case DuelingGlove: return If(!Held(Skill::RecklessSwing) || Acted(Skill::RecklessSwing), 1);
    case MaceChain: return If(count != 0);
    case WreckingBall:
      if (!Acted(Skill::HeavyBall)) return {};
      // A share of the combo built up so far, so the result depends on when in the play this runs:
      // 20 percent of 50 adds 10.
      return CulReturn::Add(static_cast<float>(performance.dp_comboStack * (Percent(0) * 0.01)));
    case StormBottle: {
      const RunePtr store = Held(Skill::SparkAndDrop);
      // Needs both skills, and SparkAndDrop must have stored a factor of at least 5, which is then
      // used as this accessory's own multiplier.
      if (!Held(Skill::SteamCloud) || !store || store->runeState.ex_comboMul < 5) return {};
      return CulReturn::Mul(store->runeState.ex_comboMul);
    }

    // By a rolled condition.
    case MoodRing: return IfMet(PairIs(self->RolledPairType()), 1);
    case ShiftingKey: return IfMet(Any(scored, RolledWeapon()), 1);
    case Chameleon: return IfMet(Any(scored, RolledElement()), 1);
    case PuzzleBox:
      // `stack` holds the wanted weapon as a number here, not a gain. Both the pair type and the
      // weapon must match.
      return IfMet(PairIs(self->RolledPairType()) && Any(scored, static_cast<CardWeaponType>(TruncateToInt(stack))), 2);
    case TreasureMap: {
      // The nested filters demand the rolled element and the rolled weapon on the same card; two
      // separate cards with one each do not count.
      const Cards treasure = Of(Of(scored, RolledCardElement()), RolledCardWeapon());
      return IfMet(!treasure.Empty(), 1).Marking(treasure);
    }
    case MimicChest: return Meets(AllOwn(scored, RolledWeapon())) ? OpenMimicChest() : CulReturn();

    // Growing as they trigger.
    case SunsetLantern: return StoreCombo(Count(scored, red, yellow)).Marking(Of(scored, red, yellow));
    case ClimbingIvy: return StoreCombo(Any(scored, green) ? 1 : 0).Marking(Of(scored, green));
    case Bunting: return StoreCombo(Count(scored, triangle)).Marking(Of(scored, triangle));
    case BallOfTwine: return StoreCombo(Count(scored, round)).Marking(Of(scored, round));
    case PearlString: return StoreCombo(Count(scored, round));
    case PaintPot: return StoreCombo(PairIs(sameElement) ? 1 : 0);
    case Metronome: return StoreCombo(!lastPair.IsNull() && repeatsPair ? 1 : 0);
    case PaperCrane: StoreCombo(Count(scored, triangle)); return CulReturn::Add(state.ex_combo);
    case HoningSteel:
      if (!PairIs(sameWeapon)) return {};
      // The factor grows before it is read, so the play that raises it already benefits.
      GrowFactor(Value(1));
      return Effect(1).Valued(state.ex_comboMul);
    case DyedYarn:
      if (PairIs(sameElement)) stack += Value(0);
      // A factor of 1 changes nothing, so it is reported as no effect. From 1, with argument 0 at
      // 0.2, the first matching play gives 1.2, and later plays of other types still get it.
      return stackIf(stack > 1);
    case OddSocks: {
      const PairsType favourite = run.UseMostPairType();
      // Grows when neither this pair nor the last one is of the run's most used type, which takes
      // a previous play to compare with.
      if (!lastPair.IsNull() && !PairIs(favourite) && lastPair.pairsType != favourite) stack += Value(0);
      return stackIf(stack > 1);
    }

    // Grown by other hooks.
    case Whetstone:
    case StampAlbum: return stackIf(stack > 1);
    case RustyNail:
    case EmptySatchel:
    case ShopBell:
    case RavenSkull: return Stored(stack);
    case BrassWeight:
    // Tests for a difference from 1 rather than for more, so a stack below 1 is applied too.
    case Campfire: return stackIf(stack != 1);
    case BoneUrn: return stackIf(stack > self->Data().baseFloat);
    // With a stack of 3, argument 0 at 0.5 and a base of 1, the value is 2.5.
    case HungryIdol: return Effect(0).Valued(stack * Value(0) + self->Data().baseFloat);
    case DentedShield: return If(stack >= Float(0), 1);
    case Seesaw: return Stored(state.ex_combo);
    case RedSash: return Stored(state.ex_combo, 1);
    case DragonScale: return Stored(state.ex_combo).Marking(Of(scored, red));
    case SpiritBoard: return Effect(0).Valued(state.ex_combo);
    case WiltingDaisy: return state.ex_combo > 0 ? CulReturn::Add(state.ex_combo) : CulReturn();
    case CompostBin: return If(state.ex_comboMul > 1).Valued(state.ex_comboMul);

    // On a clock.
    case PatientHourglass:
    case CuckooClock: return If(CountDown(), 1);
    case FestivalRocket: return If(state.disableTurn > 0);
    case WindingKey: return If(state.enableTurn <= 0, 1);
    case MeltingCandle: return MeltCandle(fromReflect);

    // No card is steel or advanced.
    case SteelThimble:
    case SteelIngot:
    case SilverMedal:
    default: return {};
  }
}

/// Gains argument 0 `times` over, then gives all that it has.
CulReturn AccessoryEffects::StoreCombo(int times) const {
  // Zero skips the growth but still returns the earlier gains. With "3" as argument 0 and 4
  // stored, `times` of 2 grows the store by 6 to 10.
  if (times > 0) GrowCombo(Effect(0).Times(times).val);
  return Stored(state.ex_combo);
}

CulReturn AccessoryEffects::MeltCandle(bool fromReflect) const {
  if (state.ex_comboMul <= 1) return {};
  // Taken before the candle shrinks, so this play gets the factor it started with.
  const CulReturn light = Effect(0).Valued(state.ex_comboMul).Marking(played);
  // The loss is capped so that the factor stops at 1: at 1.3, five cards losing 0.1 each take 0.3
  // rather than 0.5. A reflected trigger gives its light without burning any of it.
  if (!fromReflect) GrowFactor(-std::min(Effect(1).Times(played.Count()).val, state.ex_comboMul - 1));
  return light;
}

CulReturn AccessoryEffects::RollDice() const {
  const Cards dice = Of(played, cube);
  int total = 1;
  for (int i = 0; i < dice.Count(); ++i) {
    // Each played cube rolls for itself, and a success applies argument 1 to the running total,
    // which starts at 1. With "x2", two successes among three cubes give 4.
    if (RollAtMost(0)) total = Effect(1).CulInt(total);
  }
  return If(!dice.Empty(), 1).Valued(static_cast<float>(total)).Marking(dice);
}

CulReturn AccessoryEffects::OpenMimicChest() const {
  float factor = 0;
  for (const RunePtr& morph : Tagged(Tag::Morph)) {
    // The shares are summed, not multiplied: three morphs at 1.5 give x4.5.
    factor += Value(1);
    Flash(morph);
  }
  Tally();
  return CulReturn::Mul(factor);
}

}  // namespace quennet
