// What each accessory adds to a play's damage, pays for it, or has scored again.
#include "game/runes/effects/accessory_effects.h"

namespace quennet {
namespace {

// Without cards there is nothing to score again, so the answer is no effect even when the
// condition holds. Callers need not test for an empty list.
CulReturn AgainIf(bool condition, const List<int>& cards, int times = 0) {
  return condition && !cards.Empty() ? CulReturn::Again(cards, times) : CulReturn();
}

CulReturn AddIfPositive(float damage) { return damage > 0 ? CulReturn::Add(damage) : CulReturn(); }

}  // namespace

using enum Accessory;

// Money and repeated scoring are returned here too, and RuneTriggerResult::Join moves them out of
// the damage slot. As in CulComboBuff, the growing cases change the rune's state, so an extra call
// for one play would grow them again.
CulReturn AccessoryEffects::CulDamageBuff() const {
  // The index picks the argument that the stored damage is paired with.
  const auto stored = [this](int index) { return Stored(static_cast<float>(state.ex_dmg), index); };
  const auto growIf = [&](bool condition) {
    // Growth comes before the read, so a matching play is paid with its own gain included. Other
    // plays still get what was stored.
    if (condition) GrowDamage(Rounded(0));
    return stored(0);
  };
  switch (id) {
    // Always.
    case IronGauntlet:
    case PebbleSling:
    case OakClub: return Effect(0);
    // Works on the enemy's current HP: 5 percent of 300 adds 15.
    case GiantSlayer: return CulReturn::Add(static_cast<float>(Round(run.enemyHp * Percent(0) / 100)));

    // By the type of pair.
    case InkBottle: return If(PairIs(sameElement));
    case SpectralAxe: return If(PairIs(phantom));
    case HeartStamp: return If(PairIs(quadruple));
    case SiegeRam: return If(PairIs(grand));
    case BattleStandard: return If(PairIs(grand, quadruple));
    case GlassCannon: return If(PairIs(sameWeapon) && scored.Count() >= 4);
    case Spyglass: return If(PairIs(single)).Times(hand.Count());
    case Pinwheel: return PairIs(quadruple) ? CulReturn::Add(Value(0)).Times(run.changeCardNum) : CulReturn();
    case Toolbox: return PairIs(quadruple) ? CulReturn::Add(LiveFloat(1)) : CulReturn();

    // By the cards.
    case RoseBrooch:
    // Damage is argument 1 here, as CulComboBuff uses argument 0 of both accessories.
    case LoveLetter: return PerCard(Of(scored, pink), 1);
    case CandyCane: return PerCard(Of(scored, pink));
    case Nightshade: return PerCard(Of(scored, purple));
    case LilyPad: return PerCard(Of(played, green, blue));
    case HotCoal: return If(Any(scored, red)).Times(Count(scored, red));
    case IcePick: return If(Any(scored, blue));
    case Matchbox: return If(Any(scored, red, yellow));
    // Covers one or two cubes, and ToyCastle three or four, so the two do not pay on the same
    // play.
    case Brick: return If(Count(scored, cube) == 1 || Count(scored, cube) == 2);
    case ToyCastle: return If(Count(scored, cube) == 3 || Count(scored, cube) == 4);
    case BowlingPin: return If(Count(scored, round) >= 3);
    case CottonCandy: return If(!hand.Empty() && All(hand, pink));
    case ClayBlade: return IfMet(Any(scored, RolledWeapon()), 1);
    case AutumnLeaf: return IfMet(Any(scored, RolledElement()), 1);
    case PorcupineQuill: {
      // The note carries the spike count from the previous call and must be read before it is
      // overwritten. With 2 spikes last time, 3 now and "4" as argument 0, the damage is 20. An
      // empty note counts as 0.
      const int before = Note().empty() ? 0 : ParseInt(Note());
      SetNote(std::to_string(Count(scored, spike)));
      return AddIfPositive(Effect(0).Times(before + Count(scored, spike)).val);
    }

    // By the state of the run.
    case ThickTome: return If(!pile.Empty()).Times(pile.Count());
    case GoldKnuckles: return Stored(static_cast<float>(LiveInt(1)));
    case FullCanteen: return If(run.changeCardNum > 0).Times(run.changeCardNum);
    case EmptyFlask: return If(run.changeCardNum == 0);
    case ShinyApple: return If(run.charaHp == run.CharaHpMax());
    case SpikedCollar:
      if (!Acted(Skill::SharpSpikes)) return {};
      Flash();
      // A share of the damage built up so far in the play, so it depends on when this runs: 20
      // percent of 80 adds 16.
      return CulReturn::Add(static_cast<float>(Round(performance.dp_dmgStack * (Percent(0) * 0.01))));

    // Growing as they trigger.
    case EmberJar: return StoreDamage(Of(scored, red), Count(scored, red));
    case Snowball: return StoreDamage(Of(scored, round), Count(scored, round));
    case Pincushion: return StoreDamage(Of(scored, spike), Count(scored, spike));
    // Gains once per play, however many green cards were scored.
    case BambooShoot: return StoreDamage(Of(scored, green), Any(scored, green) ? 1 : 0);
    // Four played cards are the condition, but the gain follows the number scored.
    case SturdyStool: return StoreDamage(scored, played.Count() == 4 ? scored.Count() : 0);
    case GhostBell: return growIf(PairIs(phantom));
    case WeaponRack: return growIf(PairIs(sameWeapon));
    case WolfFang: return growIf(scored.Count() == 1);
    case CherryJam: {
      const Cards cherries = Of(scored, pink);
      stack += Effect(0).Times(cherries.Count()).val;
      // Marking would attach even an empty list, so without pink cards the effect is returned
      // unmarked.
      return cherries.Empty() ? Effect(0).Valued(stack) : Effect(0).Valued(stack).Marking(cherries);
    }
    case CoralBranch:
      // The increase is worked out once from the old stack and then multiplied by the pink cards.
      // With "x1.5", a stack of 10 and two pink cards, it is 5 twice, giving 20 rather than a
      // compounded 22.5.
      stack += static_cast<float>(Effect(0).CulDelta(RoundToInt(stack)) * Count(scored, pink));
      return If(Any(scored, pink)).Valued(stack).Marking(Of(scored, pink));
    case RainBarrel: stack += static_cast<float>(5 * hand.Count()); return Stored(stack).Marking(hand);
    case DyeVat:
      // If argument 0 multiplies, the floor in CulFloat lifts a stack of 0 to 1, from where it can
      // grow.
      if (PairIs(sameElement)) stack = static_cast<float>(Effect(0).CulFloat(stack));
      return Stored(stack);

    // Grown by other hooks.
    case BoxingWraps: return stored(0);
    case Seesaw:
    case NotchedSword:
    case MarbleBag:
    case DragonScale: return stored(1);
    case GrudgeBook: return AddIfPositive(static_cast<float>(state.ex_dmg));
    case ShedSkin: return Held(Skill::RestlessMind) ? AddIfPositive(static_cast<float>(state.ex_dmg)) : CulReturn();
    case ScrapMagnet:
      if (state.ex_dmg > 0) Tally();
      return stored(1);

    // On a clock.
    case IceLolly: {
      const CulReturn damage = AddIfPositive(static_cast<float>(state.ex_dmg));
      // `damage` was copied before this change, so the new amount applies from the next call on.
      // Once the store is 0 or less, it is left alone.
      if (damage.IsValid()) GrowDamage(Rounded(1));
      return damage;
    }
    // The doubling itself is given card by card in RuneTriggerCard; this call contributes no
    // damage.
    case GiantTonic: WearDown(); return {};
    case SleepingGolem:
      if (state.enableTurn < 1) {
        Flash();
        return Effect(1);
      }
      // While `enableTurn` is 1 or more the golem gives nothing, and the countdown is called only
      // on plays where SharpSpikes has acted.
      if (Acted(Skill::SharpSpikes)) CountDown(true);
      return {};

    // Money.
    case VelvetPurse: return MoneyByChance(Of(hand, pink, purple), LiveInt(1));
    case GrapePress: return MoneyByChance(Of(scored, purple), Int(1));

    // Scoring again.
    case PeacockFeather: return AgainIf(PairIs(sameElement), Of(scored, blue, green, purple));
    case FizzyBottle: return AgainIf(stack > 0, scored);
    case PuppetStrings: return AgainIf(stack > 0, hand);
    case TwilightChime: return AgainIf(RollAtMost(0), Of(scored, pink, purple));
    case Woodpecker: return AgainIf(true, FirstScored(), 2);
    case GrandOrgan: return AgainIf(PairIs(grand), scored, 2);
    case LonelyMoon: return AgainIf(deck.Count() == 1 && IsOwn(deck[0], purple), scored, 4);
    // The played cards must be able to form the pair, whichever type was scored. A deck of a
    // single card raises the repeats from 1 to 4.
    case TuningFork: return AgainIf(CanForm(played, sameElement, 4), scored, deck.Count() == 1 ? 4 : 1);
    case SplittingArrow: return AgainIf(stack > 0, ScoredArrowheads(), 1);
    case SwanFeather:
      if (run.charaHp == 1) stack = 1;
      return AgainIf(run.charaHp == 1, played, 2);
    case ChoirBook: {
      Cards choir;
      for (const Pairs& voices : PairsAmong(hand, sameElement, 2)) {
        // A card can belong to several pairs; adding it once keeps it from being scored again for
        // each of them.
        for (const int card : voices.cards) choir.AddUnique(card);
      }
      return AgainIf(true, choir);
    }

    // No card is advanced.
    case GildedEdge:
    default: return {};
  }
}

/// Gains argument 0 `times` over, then gives all that it has.
CulReturn AccessoryEffects::StoreDamage(const Cards& cards, int times) const {
  // The product is rounded, not the argument, so 0.5 over four cards gains 2.
  if (times > 0) GrowDamage(RoundToInt(Effect(0).Times(times).val));
  return Stored(static_cast<float>(state.ex_dmg)).Marking(cards);
}

CulReturn AccessoryEffects::MoneyByChance(const Cards& cards, int moneyEach) const {
  if (cards.Empty()) return {};
  int money = 0;
  // Each card gets its own roll against argument 0, so five cards with three successes at 2 each
  // pay 6. An empty list has already returned without a roll.
  for (int i = 0; i < cards.Count(); ++i) money += RollBelow(0) ? moneyEach : 0;
  // The kind stays addMoney even if no roll succeeded, so the effect is valid with an amount of 0
  // and its cards are still marked.
  return CulReturn(CulReturn::CulType::addMoney, static_cast<float>(money)).Marking(cards);
}

}  // namespace quennet
