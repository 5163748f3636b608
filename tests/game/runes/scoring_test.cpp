/*
 * Checks the numbers that runes give, with no battle running: a test gives the run a rune, lays
 * out cards, then asks the rune directly or raises an event through the dispatcher and reads the
 * answer. The tables of rows share one run within a test, so each row starts with a reset. Buffs
 * are compared as the short text that Told makes of them, while money, HP, cards, the pair and the
 * performance's stacks are read from the game's state. The later tests set several runes side by
 * side, where one skill's calculation or one event must reach the others.
 */
#include "game/battle/damage_performance.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune_table.h"

namespace quennet {
namespace {

using enum Accessory;
using RuneScoring = RuneTable;

// The same rune is asked once per expected part while the cards lie still, so a change between
// parts comes from what the rune itself remembers. EmberJar on "Rj Rf" tells +4 and then +8.
TEST_F(RuneScoring, AccessoriesGiveTheirNumbers) {
  struct Row {
    Accessory rune;
    const char* played;
    const char* hand;
    /// What it gives in one play after another, separated by '|'.
    const char* gives;
  };
  // Rows that end in "" mark where a condition stops, often one card away from a paying row:
  // InkBottle pays for "Rj Rf" but not for "Rj Rj", and Eclipse loses its +50 combo once an Mj is
  // left in the hand. "" means that no buff was valid, which differs from PaperCrane's "0 combo",
  // a valid buff of nothing.
  const Row rows[] = {
      {PebbleSling, "Rj", "", "+25 damage"},
      {GiantSlayer, "Rj", "", "+30 damage"},
      {BrassWeight, "Rj", "", "x1.5 combo"},
      {InkBottle, "Rj Rf", "", "+45 damage"},
      {InkBottle, "Rj Rj", "", ""},
      {Spyglass, "Rj", "Yj Gj Bj", "+54 damage"},
      {Pinwheel, "Rj Yf Gs By", "", "+75 damage"},
      {Toolbox, "Rj Yf Gs By", "", "+108 damage"},
      {GlassCannon, "Rj Yj Gj Bj", "", "x3 damage"},
      {GlassCannon, "Rj Yj Gj", "", ""},
      {RoseBrooch, "Pj Pf", "", "+30 damage +4 combo"},
      {LilyPad, "Gj Gf Bs", "", "+18 damage +3 combo"},
      {Brick, "Rf Yf", "", "+40 damage"},
      {Brick, "Rf Yf Gf", "", ""},
      {ToyCastle, "Rf Yf Gf", "", "+75 damage"},
      {CottonCandy, "Rj", "Pj Pf", "x3 damage"},
      {CottonCandy, "Rj", "", ""},
      {ThickTome, "Rj", "", "+64 damage"},
      {PorcupineQuill, "Rj Yj", "", "+24 damage|+48 damage|+48 damage"},
      {EmberJar, "Rj Rf", "", "+4 damage|+8 damage"},
      {EmberJar, "Yj Yf", "", ""},
      {BambooShoot, "Gj Gf", "", "+25 damage|+50 damage"},
      {SturdyStool, "Rj Rf Ys Gy", "", "+4 damage|+8 damage"},
      {RainBarrel, "Rj", "Yj Gj", "+10 damage|+20 damage"},
      {CoralBranch, "Pj Pf", "", "+16 damage|+32 damage"},
      {IceLolly, "Rj", "", "+100 damage|+95 damage"},
      {Woodpecker, "Yf Rj Rs", "", "1 again"},
      {PeacockFeather, "Bj Bf Bs", "", "3 again"},
      {ChoirBook, "Rj", "Yj Yf Ys Gy", "3 again"},
      {PuppetStrings, "Rj", "", ""},
      {PaperFan, "Rj", "Yj Gj Bj", "+6 combo"},
      {NightOrchid, "Rj", "Mj Mf", "x2.56 combo"},
      {Prism, "Rj Yj Gj", "", "x2 combo"},
      {Prism, "Rj Rj Gj", "", ""},
      {TwinBlades, "Rj Yj Gj", "", "+3 combo"},
      {TentPeg, "Rs Rj Rj", "", "x2 combo"},
      {TentPeg, "Rs Rj Rf", "", ""},
      {Cornerstone, "Gy Rf Rj", "", "x2 combo"},
      {CompassRose, "Rj Rf Rs Ry", "", "x2 combo"},
      {SetSquare, "Rj", "Yf Gs", "x3 combo"},
      {Eclipse, "Mj Mf", "", "+50 combo"},
      {Eclipse, "Mj Mf", "Mj", ""},
      {EmptyFrame, "Rj", "", "x3.8 combo"},
      {JewelLoupe, "Rj", "", "+4 combo"},
      {PressedFlower, "Rj", "", "+4 combo"},
      {RockingHorse, "Rj", "", ""},
      {SunsetLantern, "Rj Yj", "", "+0.4 combo|+0.8 combo"},
      {HoningSteel, "Rj Yj", "", "x1.2 combo|x1.4 combo"},
      {MeltingCandle, "Rj Yj", "", "x4 combo|x3.8 combo"},
      {PatientHourglass, "Rj", "", "||x4 combo|"},
      {PaperCrane, "Rj", "", "0 combo"},
  };
  for (const Row& row : rows) {
    Reset();
    const RunePtr rune = Give(row.rune);
    Lay(row.played, row.hand);
    // PorcupineQuill's +24, +48, +48 needs the third part: it shows that the growth has stopped.
    for (const std::string& expected : Split(row.gives, '|')) {
      EXPECT_EQ(Told(rune->TriggerRune()), expected) << "rune " << rune->id << " on " << row.played;
    }
  }
}

// Only the first card is asked about, yet the answer may hang on the whole play: ArrowBundle gives
// Rs its +14 with three cards laid and nothing with two.
TEST_F(RuneScoring, AccessoriesAddToTheFirstCard) {
  struct Row {
    Accessory rune;
    const char* played;
    const char* gives;
  };
  for (const Row& row :
       {Row{SeaGlass, "Gj", "+10 damage"}, Row{SeaGlass, "Rj", ""}, Row{Cactus, "Rj", "+16 damage"},
        Row{ArrowBundle, "Rs Ys Gs", "+14 damage"}, Row{ArrowBundle, "Rs Ys", ""}, Row{GiantTonic, "Rj", "x2 damage"},
        Row{HammerAndNail, "Rf", "+1 combo"}, Row{AmbushHood, "Rs", "+3 combo"}, Row{BowstringWax, "Rj", "+1 combo"}}) {
    Reset();
    const RunePtr rune = Give(row.rune);
    Lay(row.played);
    EXPECT_EQ(Told(rune->RuneTriggerCard(run.card_played[0], true, true)), row.gives) << "rune " << rune->id;
  }
}

// Each row is read twice: first for what the event did at once to money, HP and the deck, then for
// what the rune adds to a play afterwards. A rune that only pays must tell "" there.
TEST_F(RuneScoring, EventsPayHealChangeTheDeckAndFeedThePlayAfter) {
  using enum RuneEvent;
  struct Row {
    Accessory rune;
    RuneEvent event;
    /// Played, or changed away.
    const char* cards;
    // Net changes over the event: healed counts from the starting 50 HP, and cardsGained from the
    // deck as it stood once the row's cards were laid.
    int money, healed, cardsGained;
    const char* thenGives;
  };
  const Row rows[] = {
      {BuskerHat, 出牌后, "Rj", 8, 0, 0, ""},
      {PayPacket, 出牌后, "Rj", 1, 0, 0, ""},
      {SpringWater, 出牌后, "Bj", 0, 3, 0, ""},
      {PrintingBlock, 出牌后, "Rj Rf", 0, 0, 1, ""},
      {PrintingBlock, 出牌后, "Rj Rj", 0, 0, 0, ""},
      {ArmoryKey, 出牌后, "Rj Yj", 0, 0, 1, ""},
      {DragonScale, 出牌后, "Rj", 0, 0, 0, "+3 damage +0.5 combo"},
      {SpiritBoard, 出牌后, "Rj Rj", 0, 0, 0, "+1.5 combo"},
      {Bouquet, 换掉的卡进入弃牌堆后, "Pj Pf Ps", 6, 0, 0, ""},
      {Bouquet, 换掉的卡进入弃牌堆后, "Pj Pf Rs", 0, 0, 0, ""},
      {StrawberryRunner, 换掉的卡进入弃牌堆后, "Pj Pf Rs", 2, 0, 2, ""},
      {CompostBin, 换掉的卡进入弃牌堆后, "Gj Gf", 0, 0, 0, "x1.6 combo"},
      {MarbleBag, 换掉的卡进入弃牌堆后, "Ry Gy Gj", 0, 0, 0, "+6 damage"},
      {Seesaw, 换掉的卡进入弃牌堆后, "Rj", 0, 0, 0, "+3 damage"},
      {GrudgeBook, 失去生命值时, "Rj", 0, 0, 0, "+7 damage"},
      {BoxingWraps, 失去生命值时, "Rj", 0, 0, 0, "+4 damage"},
      {SeedPouch, 获得生命值时, "Rj", 0, 0, 1, ""},
      {TipJar, 战斗结束, "Rj", 2, 0, 0, ""},
      {PadlockedBox, 战斗结束, "Rj", 6, 0, 0, ""},
      {HotSoup, 战斗结束, "Rj", 0, 8, 0, ""},
      {WiltingDaisy, 战斗结束, "Rj", 0, 0, 0, "+8 combo"},
      {DragonEgg, 战斗结束, "Rj Yf Gs By", 0, 0, 0, "x2.5 combo"},
      {Campfire, 出售其他饰品时, "Rj", 0, 0, 0, "x1.5 combo"},
      {Whetstone, 进行卡牌强化, "Rj", 0, 0, 0, "x1.5 combo"},
      {RustyNail, 跳过卡牌强化, "Rj", 0, 0, 0, "+5 combo"},
      {RavenSkull, 摧毁卡牌, "Rj", 0, 0, 1, "+2 combo"},
      {SmithyPurse, 进入武器店时, "Rj", 30, 0, 0, ""},
  };
  // At 50 of 100 HP a heal shows in full, such as HotSoup's 8; at full HP it could be lost to the
  // maximum.
  constexpr int kHp = 50, kHpChange = 7;
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.rune));
    Reset();
    run.charaHp = kHp;
    const RunePtr rune = Give(row.rune);
    Lay(row.cards, "Yj Gj");
    // Counted after Lay, because laying cards adds them to the run and they would pass for cards
    // gained.
    const int cards = run.card_all.Count();
    // Most events here carry the row's cards. The battle's end takes a bool instead, and a loss of
    // HP takes the amount lost.
    RuneEventArgs args = run.card_played;
    if (row.event == 战斗结束) args = false;
    if (row.event == 失去生命值时) args = kHpChange;
    // The event only reports a loss and takes no HP itself, so GrudgeBook's row still expects a
    // change of 0.
    Raise(row.event, args);
    // Compared with the row's number outright, so this relies on the reset leaving the run without
    // money.
    EXPECT_EQ(run.dungeonMoney, row.money);
    EXPECT_EQ(run.charaHp - kHp, row.healed);
    EXPECT_EQ(run.card_all.Count() - cards, row.cardsGained);
    EXPECT_EQ(Told(rune->TriggerRune()), row.thenGives);
  }
}

TEST_F(RuneScoring, OnlyAnActiveCardPaysOrDraws) {
  const RunePtr needle = Give(GoldenNeedle), cookie = Give(FortuneCookie), crown = Give(ThornCrown);
  const List<int> cards = Cards("Rj Ry");
  const int draws = run.seedOffset;
  // The inactive pass comes first because money and seedOffset carry over: after an active pass
  // they would stand at 1 where the inactive one expects 0.
  for (const bool active : {false, true}) {
    EXPECT_EQ(Told(crown->RuneTriggerCard(cards[0], active, false)), "+2 combo");
    needle->RuneTriggerCard(cards[0], active, false);
    EXPECT_EQ(cookie->RuneTriggerCard(cards[1], active, false).IsValid(), active);
    EXPECT_EQ(run.dungeonMoney, active ? 1 : 0);
    EXPECT_EQ(run.seedOffset - draws, active ? 1 : 0);
  }
}

// With one rune in the run, the step from one number to the other is that rune's alone. IronMask
// takes a limit of 2 down to 0 but leaves 1 as it is.
TEST_F(RuneScoring, LimitsFoldThroughTheRunes) {
  struct Row {
    Accessory rune;
    RuneCul cul;
    int from, to;
  };
  for (const Row& row : {Row{WideSleeve, RuneCul::手牌数量, 7, 9}, Row{IronMask, RuneCul::手牌数量, 1, 1},
                         Row{IronMask, RuneCul::手牌数量, 2, 0}, Row{LeakyBucket, RuneCul::手牌数量, 7, 11},
                         Row{JugglingPins, RuneCul::换牌次数, 3, 6}, Row{ShuffleBox, RuneCul::换牌次数, 3, 4},
                         Row{Cocoon, RuneCul::敌人攻击力, 7, 3}, Row{GuardianDoll, RuneCul::敌人攻击力, 500, 500}}) {
    Reset();
    Give(row.rune);
    EXPECT_EQ(game.runes->TriRuneCul(row.cul, row.from), row.to) << static_cast<int>(row.rune);
  }
}

TEST_F(RuneScoring, APlayCanRewriteItsPair) {
  // Lay names the pair from all three cards, so the two-card pair found below can only have been
  // put there by the event.
  Give(ShadowShears);
  Lay("Rj Yj Gj");
  Raise(RuneEvent::出牌后, run.card_played);
  EXPECT_EQ(game.hand->nowShowingPair.pairsType, PairsType::幻影重击);
  EXPECT_EQ(game.hand->nowShowingPair.cards.Count(), 2);
}

TEST_F(RuneScoring, RecklessSwingHearsTheRunesThatAnswerIt) {
  const RunePtr swing = Give(Skill::RecklessSwing);
  Give(Skill::HeavierBlade);
  Give(Skill::FoxFury);
  Give(BerserkerHorn);
  const RunePtr sword = Give(NotchedSword);
  run.charaHp = run.CharaHpMax() / 2;
  game.performance->dp_comboStack = 2;
  Lay("Rj Yj");
  // The call is made for its side effects too: the combo goes from 2 to 5 and the sword gains 8,
  // so both are checked after it. The tolerance of 1 around 112.5 leaves room for rounding.
  EXPECT_NEAR(swing->CulDamageBuff_Skill().val, 75 * 1.5, 1);
  EXPECT_EQ(game.performance->dp_comboStack, 5);
  EXPECT_EQ(sword->runeState.ex_dmg, 8);
}

TEST_F(RuneScoring, TheMaceAnnouncesItselfToItsAccessories) {
  const RunePtr mace = Give(Skill::SpikedMace), chain = Give(MaceChain);
  Lay("Rj Yy");
  // The result is dropped; the calculation has to run before the chain is asked, since that is
  // when the chain hears of the mace.
  mace->CulDamageBuff_Skill();
  EXPECT_EQ(Told(chain->TriggerRune()), "x2 combo");
}

TEST_F(RuneScoring, BigBangBurnsTheComboAndALitFuseDoublesIt) {
  Give(Skill::BigBang);
  Give(Skill::LitFuse);
  // Both cards are round and differ only in colour, so the colour decides which one leaves the
  // deck.
  const List<int> rounds = Cards("Ry By");
  Raise(RuneEvent::换掉的卡进入弃牌堆后, rounds);
  EXPECT_FALSE(run.card_all.Contains(rounds[0]));
  EXPECT_TRUE(run.card_all.Contains(rounds[1]));

  DamagePerformance& performance = *game.performance;
  performance.dp_dmgStack = 50;
  performance.dp_comboStack = 4;
  Raise(RuneEvent::总伤害处理);
  // The stacks are read only after the performance's own delay, not in the frame of the event.
  driver.Wait(performance.performExDelayTime);
  // Three of the four combo burn for 120 each: 50 + 360 = 410, doubled to 820. The doubling comes
  // last; doubling the 50 first would give 460.
  EXPECT_EQ(performance.dp_dmgStack, (50 + 3 * 120) * 2);
  EXPECT_EQ(performance.dp_comboStack, 1);
}

TEST_F(RuneScoring, TalentsAndGrowingCardRunesAddToACard) {
  // Talents sit in a list of their own, which neither form of Give fills, so this one is added by
  // hand.
  run.nowRuneList_runeTree.Add(std::make_shared<Rune>(static_cast<int>(Talent::FourfoldThorn), RuneType::天赋树));
  Lay("Rj Yf Gs By");
  EXPECT_EQ(game.pairRules->TriCardCulDmg(run.card_played[0], false), 4);

  // The ring is on no card and hears its events directly; three plays bring it to 15.
  CardRune ring(static_cast<int>(Enchantment::GrowthRing));
  for (int play = 0; play < 3; ++play) ring.TriEvent(RuneEvent::出牌后, run.card_played[0]);
  EXPECT_EQ(ring.ExDmg(), 15);
}

}  // namespace
}  // namespace quennet
