// How accessories change the counts and limits of a fight, and what colour a card counts as.
#include "game/runes/effects/accessory_effects.h"

namespace quennet {
namespace {

constexpr int kAnyNumberOfCards = 999;
constexpr int kMorphsForCape = 4;

}  // namespace

using enum Accessory;

int AccessoryEffects::CulExRuneRate(int rate) const { return id == DowsingRod ? rate + Int(0) : rate; }

int AccessoryEffects::CulHandCardNum(int handCard) const {
  switch (id) {
    case WideSleeve:
    case DeepPocket: handCard = Effect(0).CulInt(handCard); break;
    case JugglingPins: handCard = Effect(1).CulInt(handCard); break;
    case IronGauntlet:
    case TightBelt:
    case IronMask: handCard -= Int(1); break;
    case LeakyBucket: handCard += LiveInt(2); break;
    case TrophyAntlers: handCard += RoundToInt(stack); break;
    case BorrowedGlove:
      if (state.disableTurn >= 1) handCard += Int(0);
      break;
    case PatchworkCape:
      if (Tagged(Tag::Morph).Count() >= kMorphsForCape) ++handCard;
      break;
    default: break;
  }
  return handCard < 0 ? 1 : handCard;
}

int AccessoryEffects::CulHpMax(int hpMax) const { return id == WideSleeve ? Effect(1).CulInt(hpMax) : hpMax; }

int AccessoryEffects::CulChangeCardMax(int changeMax) const {
  return If(id == JugglingPins || id == ShuffleBox || id == FeatherDuster).CulInt(changeMax);
}

// Takes the damage of a blow and returns what is left of it. Cocoon reads and clears its tally at
// each call, so triggers don't carry over: with three Morph accessories it needs a tally of 3, and
// then 17 damage becomes 17 / 2 = 8.
int AccessoryEffects::CulEnemyDmg(int dmg) const {
  switch (id) {
    case Cocoon:
      if (std::exchange(count, 0) < Tagged(Tag::Morph).Count()) return dmg;
      Flash();
      return dmg / 2;
    case FlameWard: {
      const RunePtr store = Held(Skill::SparkAndDrop);
      // The damage stored in the skill adds to the roll's odds: 30 with a Value(1) of 10 passes 3.
      // Without the skill the extra is 0.
      if (!RollAtMost(0, store ? RoundToInt(static_cast<float>(store->runeState.ex_dmg) / Value(1)) : 0)) return dmg;
      Flash();
      return 0;
    }
    case GuardianDoll:
      // Acts only on a blow that would take all the remaining HP, and only once the enemy is down
      // to a quarter, which is 50 HP or less out of 200.
      if (run.enemyHp > Round(static_cast<float>(run.enemyHpMax) * 0.25f) || dmg < run.charaHp) return dmg;
      Break();
      return 0;
    default: return dmg;
  }
}

int AccessoryEffects::CulPreUseCardMax(int max) const {
  if (id == BrokenChain && run.charaHp < 2) return kAnyNumberOfCards;
  return id == PatchworkCape && Tagged(Tag::Morph).Count() >= kMorphsForCape ? max + 1 : max;
}

int AccessoryEffects::CulPairSkillCombo(int combo) const {
  return If(id == HauntedArmor && run.UseMostPairType() == phantom, 1).CulInt(combo);
}

// Every comparison of two cards asks this of every accessory, so it makes a context only when it needs one.
CardElementType Rune::CulExElement(CardElementType from) const {
  using Play = PlayContext;
  switch (static_cast<Accessory>(id)) {
    case RoseGlasses: return Play::pink;
    case SteamKettle: return from == Play::red ? Play::blue : from == Play::blue ? Play::red : from;
    // Counts by Own colour, since a count by the changed colour would ask this function again. The
    // halving drops the remainder: a pile of 9 needs more than 4 pink cards, and so does a pile of
    // 8. An empty pile changes nothing.
    case SpilledPaint: {
      const Play play;
      return play.Own(play.pile, Play::pink).Count() > play.pile.Count() / 2 ? Play::pink : from;
    }
    default: return from;
  }
}

}  // namespace quennet
