/*
 * Checks how a play is scored by rebuilding the expected result from the game's own data rows: the
 * row's damage plus the cards' damage, times the row's combo, changed by runes, accessories,
 * blessings and locks. The tests of pair choice ask the pair rules directly. The others start a
 * fight, get their cards into the hand, play them and compare what the play dealt.
 */
#include "game/battle/card_views.h"
#include "game/battle/in_fight.h"
#include "game/battle/pair_rules.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/runes/card_rune.h"
#include "game/runes/gift_rune.h"

namespace quennet {
namespace {

using enum PairsType;

// Card runes.
constexpr int kWild = 3;
constexpr int kComboTimesTwo = 4;
constexpr int kScoresAgain = 11;
constexpr int kHealingItem = 26;
// Accessories.
constexpr int kFirstCardThrice = 54;
constexpr int kHandScoresToo = 135;

class Scoring : public InFight {
 protected:
  void Enchant(int cardId, int cardRuneId) {
    run.GetCardData(cardId)->AddCardRune(std::make_shared<CardRune>(cardRuneId));
  }
  // An id that is listed twice counts twice, which a test of repeated cards relies on.
  int Damage(const List<int>& cards) {
    int sum = 0;
    for (const int id : cards) sum += run.GetCardData(id)->dmg;
    return sum;
  }
  const PairData& Row(PairsType type) { return *game.pairRules->GetPairData(type); }
};

TEST_F(Scoring, ChoosesTheLargestPairAndThenTheBestType) {
  run.exPairFlags = ExPairType::狼牙锤击;
  // Size decides before type: "Rj Rj Rf" gives 同属性牌 with three cards, not 幻影重击 with two. The rows
  // with locks show what comes next at equal size: "Rj Rj" falls to 同武器牌 with 幻影重击 and 同属性牌
  // locked.
  const struct {
    const char* cards;
    PairsType type;
    int size;
    List<PairsType> locked;
  } cases[] = {
      {"Rf Bs", 单打, 1},
      {"Rj Rj Bf Bs By", 四重揍, 4},
      {"Rj Rj Rf Rf Bj", 同属性牌, 4},
      {"Rj Rj Rf", 同属性牌, 3},
      {"Rj Rj Bf", 幻影重击, 2},
      {"Rj Rj", 同武器牌, 2, {幻影重击, 同属性牌}},
      {"Rj Rf Rs Ry", 大四重揍, 4, {四重揍}},
      {"Rj Rf Rs Ry", 四重揍, 4, {大四重揍}},
      {"Rj By Gy", 狼牙锤击, 3},
      {"Rj Bj", 同武器牌, 2},
      {"Lf Ls", 单打, 1},
  };
  for (const auto& [cards, type, size, locked] : cases) {
    // Assigned for each case, so that a case without locks clears those of the case before.
    game.locks->lockPairTypeList = locked;
    const Pairs pair = game.pairRules->GetMaxPairs(AddCards(cards));
    EXPECT_EQ(pair.pairsType, type) << cards;
    EXPECT_EQ(pair.cards.Count(), size) << cards;
  }

  // Two L cards alone make no pair, as the last case shows, yet an L card between two wild ones
  // joins theirs, and the cards keep their order.
  const List<int> greyBetweenWilds = AddCards("Rf Ls Bj");
  Enchant(greyBetweenWilds[0], kWild);
  Enchant(greyBetweenWilds[2], kWild);
  EXPECT_EQ(game.pairRules->GetMaxPairs(greyBetweenWilds).cards, greyBetweenWilds);
}

TEST_F(Scoring, ListsPairsOfOneSizeInTheOrderOfTheirCards) {
  const List<int> c = AddCards("Rj Rf Rs");
  List<List<int>> found;
  // The 2 is the least size, not the exact one: the strike of all three comes first, then the twos
  // by the positions of their cards.
  for (const Pairs& pair : game.pairRules->GetAllPairs(c, 2)) found.Add(pair.cards);
  EXPECT_EQ(found, (List<List<int>>{c, {c[0], c[1]}, {c[0], c[2]}, {c[1], c[2]}}));
}

TEST_F(Scoring, EveryPairTypeDealsDamageTimesCombo) {
  run.exPairFlags = ExPairType::狼牙锤击;
  Start();
  const std::pair<const char*, PairsType> plays[] = {
      {"Lf", 单打},        {"Mj Mf Ms", 同属性牌},  {"Rs Bs", 同武器牌},
      {"Pf Pf", 幻影重击}, {"Rj Bf Gs Ly", 四重揍}, {"Yj Yf Ys Yy", 大四重揍},
      {"Rj By", 狼牙锤击},
  };
  for (const auto& [letters, type] : plays) {
    run.pairTypeBuildDic[type]->LvUp();
    const List<int> cards = AddCards(letters);
    for (const int id : cards) game.hand->DrawCardWithId(id);
    WaitForTurn(driver);
    const PairData& row = Row(type);
    EXPECT_EQ(Play(cards), (row.Damage() + row.exDmg_Lv + Damage(cards)) * (row.Combo() + row.exCombo_Lv)) << letters;
    EXPECT_EQ(run.pairTypeBuildDic[type]->used_total, 1) << letters;
  }
  ExpectOnlyTheHandIsShown();
}

TEST_F(Scoring, LockedAndUnpairedCardsAddNothing) {
  const List<int> cards = AddCards("Rj Rf Rs Ly");
  Enchant(cards[0], kComboTimesTwo);
  Enchant(cards[1], kComboTimesTwo);
  Start({}, cards);
  game.locks->AddCardLock(cards[1]);
  // These cards have four different weapons and would otherwise score as a 四重揍 of four; with that
  // type locked, Ly is left out.
  game.locks->lockPairTypeList = {四重揍};
  // The locked card loses its doubling along with its damage, so the combo is doubled once, not
  // twice.
  EXPECT_EQ(Play(cards), (Row(同属性牌).Damage() + Damage({cards[0], cards[2]})) * Row(同属性牌).Combo() * 2);
  EXPECT_TRUE(game.locks->lockCard.Empty());
}

TEST_F(Scoring, ACardThatScoresAgainDoesSoOnce) {
  const List<int> card = AddCards("Rj");
  Enchant(card[0], kScoresAgain);
  Start({}, card);
  EXPECT_EQ(Play(card),
            (Row(单打).Damage() + 2 * (Damage(card) + run.GetCardData(card[0])->ExDmg())) * Row(单打).Combo());
}

TEST_F(Scoring, BlessingsCountOnceAndInTheirOrder) {
  const auto bless = [&](Blessing blessing) {
    run.AddGiftRune(std::make_shared<GiftRune>(static_cast<int>(blessing), GiftRune::RuneType::祝福));
    const List<std::string>& args = run.nowGiftRuneList.Last()->Data().Args;
    return args.Empty() ? 0 : std::stoi(args[0]);
  };
  // Frenzy is added first, yet its factor applies to the finished product, and to the first play
  // only: the second expectation has no lastFactor, while the other two blessings still hold.
  const int lastFactor = bless(Blessing::Frenzy);
  const int damage = Row(同属性牌).Damage() + bless(Blessing::StrongArm);
  const int combo = Row(同属性牌).Combo() + bless(Blessing::SteadyRhythm);
  const List<int> cards = AddCards("Rj Rf Bj Bf");
  Start({}, cards);
  EXPECT_EQ(Play({cards[0], cards[1]}), (damage + Damage({cards[0], cards[1]})) * combo * lastFactor);

  bless(Blessing::DistantEcho);
  EXPECT_EQ(Play({cards[2], cards[3]}), (damage + Damage({cards[2], cards[3], cards[2]})) * combo);
  ExpectOnlyTheHandIsShown();
}

TEST_F(Scoring, ItemCardsAloneEndTheTurnWithoutABlow) {
  const List<int> item = AddCards("Rj");
  Enchant(item[0], kHealingItem);
  Start({.attack = 10}, item);
  run.charaHp = 1;
  EXPECT_EQ(Play(item), 0);
  EXPECT_GT(run.charaHp, 1);
  EXPECT_FALSE(run.card_all.Contains(item[0]));
  ExpectOnlyTheHandIsShown();
}

TEST_F(Scoring, ARecalculationStillPutsAllPlayedCardsAway) {
  AddAccessory(kFirstCardThrice);
  const List<int> cards = AddCards("Rj Rf Rs");
  Start({}, cards);
  // Damage(cards) holds the first card once already, so two more make its three times.
  EXPECT_EQ(Play(cards), (Row(同属性牌).Damage() + Damage(cards) + 2 * Damage({cards[0]})) * Row(同属性牌).Combo());
  ExpectOnlyTheHandIsShown();
}

TEST_F(Scoring, HandCardsThatScoreStayInTheHand) {
  AddAccessory(kHandScoresToo);
  const List<int> cards = AddCards("Ps Rj Rf Mj Yf Gs By");
  Start({}, cards);
  // Only Ps is played and the type stays 单打: Rj and Rf add their damage from the hand, and the
  // other four cards add nothing.
  EXPECT_EQ(Play({cards[0]}), (Row(单打).Damage() + Damage({cards[0], cards[1], cards[2]})) * Row(单打).Combo());
  EXPECT_TRUE(run.card_inHand.Contains(cards[1]) && run.card_inHand.Contains(cards[2]));
  ExpectOnlyTheHandIsShown();
}

TEST_F(Scoring, HugeScoresStayExact) {
  const List<int> card = AddCards("Rj");
  // A float holds every whole number only up to 2^24, so rounding on the way would show. A combo
  // of 256 already takes the score to 2^32, beyond 32-bit integers too.
  run.GetCardData(card[0])->dmg = 1 << 24;
  run.pairTypeBuildDic[单打]->lv = 1000;
  const Pairs pair{card, 单打};
  const int64_t expected = (int64_t{Row(单打).RealDamage(1000)} + (1 << 24)) * Row(单打).RealCombo(1000);
  ASSERT_GT(expected, int64_t{1} << 32);
  EXPECT_EQ(pair.AllDamage(), expected);

  // The enemy has far less HP than the blow deals, so the record must hold the whole score and not
  // just the HP that was left.
  Start({.hp = 100}, card);
  Play(card);
  EXPECT_EQ(ToText(run.total_maxDamage), std::to_string(expected));
  EXPECT_TRUE(driver.TryFind("btn_enemyDrop"));
}

}  // namespace
}  // namespace quennet
