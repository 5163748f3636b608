/*
 * Picks the cards for one move of a battle at four levels of skill, and rates a set of accessories
 * against the deck. The strongest player and the rating share one path: PairsIn lists the strikes
 * in a hand, Score tries each on borrowed run state, and BestPlay keeps the highest. The two
 * weaker players that look at their cards consider only those lying face up, and judge them
 * without Score. All of it works on the one run held by Game(), which must exist.
 */
#include "playtest/tactics.h"

#include <algorithm>
#include <utility>

#include "game/battle/hand.h"
#include "game/battle/locks.h"
#include "game/battle/pair_rules.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/card_data.h"
#include "game/runes/rune.h"

namespace quennet {
namespace {

constexpr int kSampleHands = 16;
/// A hand is poor below this share of the usual score.
constexpr double kPoorShare = 1.1;

/// Gives a variable another value for the length of a scope.
template <class T>
class Pretend {
 public:
  // The old value moves into real as the new one takes its place, and the destructor puts it back
  // however the scope ends, by an exception too. The variable must outlive this object.
  Pretend(T& variable, T value) : variable(variable), real(std::exchange(variable, std::move(value))) {}
  ~Pretend() { variable = std::move(real); }

 private:
  T& variable;
  T real;
};

struct Play {
  List<int> cards;
  double score = 0;
};

// Drops cards at random until count are left, which keep their order; a list that is already short
// enough comes back whole.
List<int> Draw(List<int> cards, int count, RandomGenerator& dice) {
  while (cards.Count() > count) cards.RemoveAt(dice.Range(0, cards.Count()));
  return cards;
}

List<int> Without(const List<int>& cards, const List<int>& others) {
  return cards.Where([&](int id) { return !others.Contains(id); });
}

/// Runes grow and roll as they trigger, so copies of them are asked, on a seed that is not the run's.
double Score(const Pairs& pair, const List<int>& hand, const List<RunePtr>& accessories) {
  RunState& run = *Game().run;
  List<RunePtr> copies;
  for (const RunePtr& rune : accessories) {
    if (!rune->Data().IsReflect) copies.Add(std::make_shared<Rune>(*rune));
  }
  // The run's bar holds the same copies that are triggered below, so a rune that looks at its
  // neighbours sees them as they change.
  const Pretend bar(run.nowRuneList, copies);
  const Pretend seed(run.oriSeed, 0);
  // Hangs on the hand and not on the pair, so every pair of one hand is scored from the same
  // starting point for its rolls.
  const Pretend draws(run.seedOffset, hand[0]);
  const Pretend shown(Game().hand->nowShowingPair, pair);
  const Pretend played(run.card_played, pair.cards);
  const Pretend held(run.card_inHand, Without(hand, pair.cards));

  double damage = pair.Damage();
  double combo = pair.Combo();
  for (const RunePtr& rune : copies) {
    const RuneTriggerResult result = rune->TriggerRune();
    // Each result works on what the runes before it left, so the order of the accessories can
    // change the score.
    if (result.damage.IsValid()) damage = result.damage.CulFloat(damage);
    if (result.combo.IsValid()) combo = result.combo.CulFloat(combo);
  }
  return damage * combo;
}

/// For each set of cards that can score, the pair that the game would make of it.
List<Pairs> PairsIn(const List<int>& hand) {
  const GameMain& game = Game();
  const List<int> usable =
      hand.Where([&](int id) { return game.run->GetCardData(id)->Pairable() && !game.locks->IsCardLock(id); });
  List<Pairs> pairs;
  // A pair is compared only with the last one kept, so this relies on GetAllPairs listing the
  // pairs of the same cards in a row. The first stays on a tie.
  for (const Pairs& pair : game.pairRules->GetAllPairs(usable, 2)) {
    if (pairs.Empty() || pairs.Last().cards != pair.cards) {
      pairs.Add(pair);
    } else if (pair.AllDamageOri() > pairs.Last().AllDamageOri()) {
      pairs.Last() = pair;
    }
  }
  for (const int id : usable) pairs.Add({{id}, PairsType::单打});
  return pairs;
}

// Both lists are taken by value because BestMove passes the run's own, which Score swaps out while
// it works; references would change under the loop.
Play BestPlay(const List<int> hand, const List<RunePtr> accessories) {
  // The hand must hold a card: its first is the answer, with score 0, when no pair scores above
  // that.
  Play best{{hand[0]}};
  for (const Pairs& pair : PairsIn(hand)) {
    const double score = Score(pair, hand, accessories);
    if (score > best.score) best = {pair.cards, score};
  }
  return best;
}

}  // namespace

double UsualScore(const List<RunePtr>& accessories) {
  const RunState& run = *Game().run;
  // The same hands each time, so that two bars can be compared.
  RandomGenerator dice;
  double total = 0;
  for (int i = 0; i < kSampleHands; ++i) {
    total += BestPlay(Draw(run.card_all, run.HandCardsNum(), dice), accessories).score;
  }
  return total / kSampleHands;
}

Move BestMove() {
  const RunState& run = *Game().run;
  const Play best = BestPlay(run.card_inHand, run.nowRuneList);
  List<int> others = Without(run.card_inHand, best.cards);
  while (others.Count() > run.PreUseCardMax()) others.RemoveLast();

  const bool canChange = run.changeCardNum > 0 && !Game().locks->changeCardLock() && !others.Empty();
  // A play that already covers the enemy's health is made even if it is poor. With a usual score
  // of 100 the bar is 110: a best of 90 is changed against 500 health, but played against 80.
  if (canChange && best.score < std::min(run.enemyHp, kPoorShare * UsualScore(run.nowRuneList))) return {others, true};
  return {best.cards};
}

Move PlainMove() {
  const GameMain& game = Game();
  const RunState& run = *game.run;
  const List<int> faceUp = Without(run.card_inHand, game.locks->card_showBack);
  Pairs best;
  for (const Pairs& pair : PairsIn(faceUp)) {
    if (best.IsNull() || pair.AllDamage() > best.AllDamage()) best = pair;
  }
  List<int> others = Without(run.card_inHand, best.cards);
  while (others.Count() > run.PreUseCardMax()) others.RemoveLast();
  const bool canChange = run.changeCardNum > 0 && !game.locks->changeCardLock() && !others.Empty();
  // A single card, or nothing at all to strike with, counts as no strike. The cards to change may
  // include face-down ones, since they come from the whole hand.
  if (canChange && best.cards.Count() < 2) return {others, true};
  // A hand of face-down cards alone is played blind.
  return {best.IsNull() ? List<int>{run.card_inHand[0]} : best.cards};
}

Move NoviceMove() {
  const GameMain& game = Game();
  const RunState& run = *game.run;
  const auto printed = [&](int id) {
    const auto card = run.GetCardData(id);
    return card->dmg + card->ExDmg();
  };
  List<int> faceUp = Without(run.card_inHand, game.locks->card_showBack);
  if (faceUp.Empty()) return {{run.card_inHand[0]}};
  // Strongest first, an order that the groups below inherit, so trimming a group from its end
  // drops its weakest cards.
  faceUp.Sort([&](int a, int b) { return printed(a) > printed(b); });
  const List<int> usable =
      faceUp.Where([&](int id) { return run.GetCardData(id)->Pairable() && !game.locks->IsCardLock(id); });
  // Each colour and each shape of the hand, as a group of its strongest cards that one play takes.
  List<List<int>> groups;
  // Compares by size first and by damage only between equal sizes: three cards of 5 beat two of
  // 20, though 15 is less than 40.
  const auto weigh = [&](const List<int>& group) {
    int total = 0;
    for (const int id : group) total += printed(id);
    return std::pair(group.Count(), total);
  };
  for (const int first : usable) {
    const auto card = run.GetCardData(first);
    for (const bool byColour : {true, false}) {
      List<int> group = usable.Where([&](int id) {
        const auto other = run.GetCardData(id);
        return byColour ? other->elementType == card->elementType : other->weaponType == card->weaponType;
      });
      while (group.Count() > run.PreUseCardMax()) group.RemoveLast();
      groups.Add(std::move(group));
    }
  }
  List<int> best;
  for (const List<int>& group : groups) {
    if (weigh(group) > weigh(best)) best = group;
  }
  // A group of one is no match. The fallback comes from all the face-up cards, so it may be one
  // that usable leaves out.
  return {best.Count() >= 2 ? best : List<int>{faceUp[0]}};
}

Move RandomMove(RandomGenerator& dice) {
  const RunState& run = *Game().run;
  // The upper end of Range is exclusive, hence the + 1: with a limit of 5 this gives 1 to 5 cards.
  const int count = dice.Range(1, run.PreUseCardMax() + 1);
  return {Draw(run.card_inHand, count, dice)};
}

}  // namespace quennet
