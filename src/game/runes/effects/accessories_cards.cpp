// What each accessory adds to one card of the pair.
#include "game/runes/effects/accessory_effects.h"

namespace quennet {

using enum Accessory;

// The first switch answers previews and real scoring alike; the second is reached only when the
// card is really being scored. An accessory in neither switch, or a case that breaks, ends in an
// empty result.
RuneTriggerResult AccessoryEffects::RuneTriggerCard(int card, bool isCardActive, bool isRecul) const {
  const auto shown = [&](RuneTriggerResult result) {
    if (isCardActive && result.IsValid()) Flash();
    return result;
  };
  const auto damage = [&](const CulReturn& effect) { return shown({.damage = effect}); };
  const auto combo = [&](const CulReturn& effect) { return shown({.combo = effect}); };

  switch (id) {
    case SeaGlass: return damage(If(Is(card, blue) || Is(card, green)));
    case LemonDrop: return damage(If(IsOwn(card, yellow)));
    case Cactus: return damage(If(IsOwn(card, spike)));
    case BarbedTip: return damage(If(Is(card, Enchantment::Arrowhead)));
    // The test is on the whole scored set, so the given card earns the effect whatever its own
    // weapon is.
    case ArrowBundle: return damage(If(Count(scored, triangle) >= 3));
    case HauntedArmor: return damage(If(run.UseMostPairType() == phantom));
    case GiantTonic: return damage(state.disableTurn >= 1 ? CulReturn::Mul(2) : CulReturn());

    case HammerAndNail: return combo(If(Is(card, spike) || Is(card, cube)));
    case ThornCrown: return combo(If(Is(card, spike)));
    case ChiliPepper: return combo(If(IsOwn(card, red)));
    case HoneyDipper: return combo(If(Is(card, yellow)));
    case AmbushHood: return combo(If(run.enemyHp >= run.enemyHpMax && Is(card, triangle)));
    case MorningStar: return combo(count != 0 && Any({card}, spike, round) ? CulReturn::Mul(Float(0)) : CulReturn());
    default: break;
  }

  // The rest pay, draw or count, so they take no part in a preview of the score.
  if (!isCardActive) return {};
  switch (id) {
    case BowstringWax: return combo(If(isRecul));
    case GoldenNeedle:
      // The money is paid on the spot and is not part of the returned result, which stays empty.
      if (Is(card, spike)) Pay(LiveInt(0));
      break;
    case GoldNugget:
      if (Is(card, yellow)) Pay(LiveInt(0));
      break;
    case CoinSorter:
      if (!Meets(Is(card, RolledWeapon()))) break;
      Pay(LiveInt(1));
      Tally();
      break;
    case Weathervane:
      if (!Meets(Is(card, RolledWeapon()))) break;
      // The note "1" records that the tally has been made, so with Cocoon held further matching
      // cards do not tally again while the note stands. The combo below is given either way.
      if (Held(Cocoon) && Note() != "1") {
        SetNote("1");
        Tally();
      }
      return combo(Effect(1));
    case SpiritArrow: {
      if (!Is(card, triangle) || !PairIs(phantom)) break;
      // The roll is made even when EagleEye turns it into a sure hit, so holding that rune does
      // not change which random draws follow.
      const bool hit = RollAtMost(0);
      const RunePtr eye = Held(EagleEye);
      if (eye) Flash(eye);
      return combo(If(hit || eye, 1));
    }
    case FortuneCookie: {
      if (!IsOwn(card, triangle) && !IsOwn(card, round)) break;
      const int fortune = Draw(3);
      // A draw of 2 gives argument 0 as damage; 0 and 1 give arguments 1 and 2 as combo.
      return fortune == 2 ? damage(Effect(0)) : combo(Effect(fortune + 1));
    }
    default: break;
  }
  return {};
}

}  // namespace quennet
