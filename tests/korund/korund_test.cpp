/*
 * Exercises the Korund rune library through its `korund_` calls, which return a `Ret`, and through
 * the wrappers that hand back plain values or optionals. Most tests load one sample configuration
 * with `Start`, then ask for definitions, stat curves, rarity rewards or weighted rolls. The
 * loaded configuration and the random state live in the library and not in an object the tests
 * hold, so each start affects what follows and the fixture has to clear up behind itself. The
 * later tests feed in broken configurations and check the reported line, and the last one covers
 * the bounds and hashing of `JUtf8String`.
 */
#include "framework/native/korund.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "base/log.h"

namespace quennet {
namespace {

using Korund::Ret;
using Korund::RuneRare;
using Korund::RuneStatType;
using testing::HasSubstr;

/// The rarity tables on line 1, then the rows from line 2.
std::string Config(const std::string& rows) {
  std::string text = "[";
  for (const std::string rarity : {"SS", "S", "A", "B", "C"}) {
    text += R"({"rarity": ")" + rarity + R"(", "maxLevel": 5, "price": 4, "weight": 10, "upgradeExp": [10, 5], )" +
            R"("dupExp": 5, "dupPower": 1, "overflowPower": 2},)";
  }
  return text + "\n" + rows + "]";
}

const std::string kSample = Config(R"(
  {"id": 0, "name": "Blank", "rare": "C", "weight": 0},  // Never offered.
  {"id": 1, "name": "Plain", "rare": "C"},
  {"id": 2, "name": "Common", "rare": "C", "weight": 30},
  {"id": 4, "name": "Kettle", "type": "Talisman", "rare": "A", "price": 9, "tags": "Trick Evolve", "hero": 2,
   "unlock": 5, "owned": true, "args": ["@raise_dmgAmt", "#cul", 3], "#cul": "@money#*2", "rs_dmg": 7,
   "reflect": true, "recul": false, "dmgAmt": [20, 4], "lvlupExp": [100, 50, 20]})");

class KorundTest : public testing::Test {
 protected:
  // Leaves the library with nothing to roll from. A start over a loaded configuration answers
  // `ok_refreshed`, so without this the tests that expect a plain `ok` would depend on which test
  // ran before them.
  void TearDown() override { Start(""); }

  // Clears `logged` first, so afterwards it holds the messages of this start and not of earlier
  // ones. The callback captures nothing and therefore reaches the text through a static member. It
  // appends by size and does not look for a terminating zero.
  static Ret Start(std::string_view config, uint32_t seed = 1) {
    logged.clear();
    const Korund::InitParams params{.cfgData = JUtf8String(config), .randSeed = seed};
    return Korund::korund_init(&params, [](const char* text, int32_t size, const Korund::Log_Info*) {
      logged.append(text, size);
      return 0;
    });
  }

  static inline std::string logged;
};

TEST_F(KorundTest, EveryIdAnswersWithItsDefinition) {
  ASSERT_EQ(Start(kSample), Ret::ok) << logged;
  int32_t count = 0;
  Korund::korund_rune_getIDCount(&count);
  // The count is the highest id plus one, 4 + 1, and not the four runes defined. The missing id 3
  // is still answered, as a removed rune, whereas 5 is out of range.
  EXPECT_EQ(count, 5);

  Korund::RuneInfo gap;
  EXPECT_EQ(Korund::korund_rune_getInfo(3, &gap), Ret::ok);
  EXPECT_EQ(gap.type, Korund::RuneType::Removed);
  EXPECT_EQ(Korund::korund_rune_getInfo(5, &gap), Ret::err_indexOutOfRange);
  EXPECT_EQ(Korund::korund_rune_getInfo(1, nullptr), Ret::err_pOutputNull);

  EXPECT_EQ(Korund::GetInfo(1).price, 4);
  EXPECT_TRUE(Korund::GetInfo(1).IsValidNormalRune());
  const Korund::RuneInfo kettle = Korund::GetInfo(4);
  // The text after `jsonConfig` holds the keys that have no field of their own. `dmgAmt` and
  // `lvlupExp` have become stats, `recul` is left out, and `#cul` loses its hash sign as a key but
  // keeps it inside `args`.
  EXPECT_EQ(kettle.ToString(),
            "name[Kettle], desc[], stats:damageAmount, charaLvlupExp, id:4, price:9, type:Talisman, rare: A, "
            R"(jsonConfig[{"args":["@raise_dmgAmt","#cul",3],"rs_dmg":7,"reflect":true,"cul":"@money#*2"}])");
  EXPECT_TRUE(kettle.IsValidCharaRune());
  EXPECT_TRUE(kettle.IsInitOwned());
  EXPECT_EQ(kettle.unlockAtCharaLvl, 5);
  EXPECT_EQ(kettle.GetTagIdx(), 2);
}

TEST_F(KorundTest, CurvesAnswerAtAnyLevel) {
  Start(kSample);
  // A two-number curve is the value at level 1 and the step per level: level 7 gives 20 + 6 * 4 =
  // 44, and level 0 counts as level 1. With a third number the step itself grows, so [100, 50, 20]
  // adds 50, then 70, then 90 by level 4.
  EXPECT_EQ(Korund::EvalStat(4, 0, RuneStatType::damageAmount), 20);
  EXPECT_EQ(Korund::EvalStat(4, 7, RuneStatType::damageAmount), 44);
  EXPECT_EQ(Korund::EvalStat(4, 4, RuneStatType::charaLvlupExp), 100 + 50 + 70 + 90);
  float value = 0;
  EXPECT_EQ(Korund::korund_rune_evalStat(4, 1, RuneStatType::hpGet, &value), Ret::err_statNotFound);

  EXPECT_EQ(Korund::GetUpgradeExp(RuneRare::B, 3), 20);
  EXPECT_EQ(Korund::GetUpgradeExp(RuneRare::B, INT32_MIN), 10);
  // The curve is 10 + 5 * (level - 1), far beyond 32 bits at this level, so the result has to stop
  // at the maximum instead of wrapping round.
  EXPECT_EQ(Korund::GetUpgradeExp(RuneRare::B, INT32_MAX), INT32_MAX);
  EXPECT_EQ(Korund::GetUpgradeExp(RuneRare{}, 1), std::nullopt);
}

TEST_F(KorundTest, RaritiesTellWhatADuplicateIsWorth) {
  Start(kSample);
  int32_t exp = 0, power = 0, overflow = 0;
  Korund::korund_rune_getDupDropExp(RuneRare::S, &exp);
  Korund::korund_rune_getDupDropRunePowerReward(RuneRare::S, &power);
  Korund::korund_rune_getOverflowDropRunePowerReward(RuneRare::S, &overflow);
  EXPECT_EQ(std::tie(exp, power, overflow), std::tuple(5, 1, 2));

  native::Temporary_Storage_State mark;
  EXPECT_EQ(Korund::korund_temp_getMark(&mark), Ret::ok);
  EXPECT_EQ(Korund::korund_temp_reset(&mark), Ret::ok);
}

TEST_F(KorundTest, ItsMessagesReachTheLogAsWarningsWithTheirPlace) {
  std::string warning;
  const LogHook hook([&](const LogEntry& entry) {
    if (entry.type == LogType::Warning) warning = entry.message;
  });
  // Goes past `Start`, because the log callback under test must be installed in place of the one
  // that fills `logged`.
  const Korund::InitParams params{.cfgData = JUtf8String(kSample)};
  ASSERT_EQ(Korund::korund_init(&params, Korund::LogToEngineConsole), Ret::ok);
  Korund::korund_hullo(3);
  EXPECT_THAT(warning, testing::MatchesRegex(R"(\[LF_NONE\]\[.*korund.cpp:[0-9]+:[0-9]+\]hullo 3)"));
}

TEST_F(KorundTest, RollsFollowTheWeightsAndSkipWhatIsExcluded) {
  Start(kSample);
  // Two candidates can win: rune 1 with 10 * 1 and rune 2 with 30 * 0.5. The others have no
  // weight, a removed or unknown id, a ban, or a multiplier that is zero, negative or not a
  // number. None of these may spoil the sum of weights.
  std::vector<Korund::RuneState> candidates = {
      {.id = 0, .rollMult = 1}, {.id = 1, .rollMult = 1},   {.id = 2, .rollMult = 0.5},
      {.id = 3, .rollMult = 1}, {.id = 4, .rollMult = 0},   {.id = 4, .banned = 1, .rollMult = 1},
      {.id = 9, .rollMult = 1}, {.id = 4, .rollMult = NAN}, {.id = 4, .rollMult = -1}};
  std::vector<int> draws(candidates.size());
  for (int i = 0; i < 5000; ++i) {
    const std::optional<int> drawn = Korund::RollOne(candidates);
    if (!drawn) FAIL() << "nothing was drawn";
    ++draws.at(*drawn);
  }
  EXPECT_EQ(draws[1] + draws[2], 5000);
  // Rune 1 holds 10 of the 25 parts, and 5000 * 10 / 25 = 2000. The standard deviation is about
  // 35, so 150 leaves ample room for chance.
  EXPECT_NEAR(draws[1], 2000, 150);

  candidates[1].rollMult = candidates[2].rollMult = 0;
  int32_t id = 0;
  int32_t index = 0;
  // With no weight left, the call reports that nothing was drawn and still writes both outputs.
  // They start at 0, a valid id and index, so that -1 proves the write.
  EXPECT_EQ(Korund::korund_rune_rollOne(candidates, false, &id, &index), Ret::err_unchanged);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(Korund::RollOne({}), std::nullopt);
}

TEST_F(KorundTest, EachStarPastTheFirstRaisesARuneByAQuarterOfItsWeight) {
  // The factor is 1 + (stars - 1) / 4, held between 1 and 2: no stars count as one, three give 10
  // * 1.5 = 15, and 200 count as five. The multiplier applies as well, so rune 2 comes to 30 * 0.5
  // * 2 = 30.
  Start(kSample);
  // Rune 1 weighs 10 and rune 2 weighs 30; what is banned, unweighted or never offered stays out at any stars.
  const std::vector<Korund::RuneState> candidates = {
      {.id = 1, .resonance = 0, .rollMult = 1},   {.id = 1, .resonance = 1, .rollMult = 1},
      {.id = 1, .resonance = 3, .rollMult = 1},   {.id = 1, .resonance = 5, .rollMult = 1},
      {.id = 1, .resonance = 200, .rollMult = 1}, {.id = 2, .resonance = 5, .rollMult = 0.5},
      {.id = 0, .resonance = 5, .rollMult = 1},   {.id = 1, .resonance = 5, .banned = 1, .rollMult = 1},
      {.id = 1, .resonance = 5, .rollMult = 0}};
  // Weights 10, 10, 15, 20, 20 and 30: 105 in all.
  const double expected[] = {10, 10, 15, 20, 20, 30, 0, 0, 0};
  // 21000 is 200 times the total weight of 105, so each part of weight stands for 200 expected
  // draws: a weight of 15 should win about 3000 times.
  constexpr int kDraws = 21000;
  std::vector<int> draws(candidates.size());
  for (int i = 0; i < kDraws; ++i) {
    const std::optional<int> drawn = Korund::RollOne(candidates);
    if (!drawn) FAIL() << "nothing was drawn";
    ++draws.at(*drawn);
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    EXPECT_NEAR(draws[i], kDraws * expected[i] / 105, 200) << "candidate " << i;
  }
}

TEST_F(KorundTest, StopsAndStartsAgainWithTheSameRollsForASeed) {
  const auto rolls = [] {
    // Both runes weigh 10, so each draw is an even choice, and 32 of them make a sequence that two
    // seeds are very unlikely to share.
    const Korund::RuneState candidates[] = {{.id = 1, .rollMult = 1}, {.id = 4, .rollMult = 1}};
    std::vector<int> drawn(32);
    for (int& index : drawn) index = Korund::RollOne(candidates).value_or(-1);
    return drawn;
  };
  ASSERT_EQ(Start(kSample, 7), Ret::ok);
  const std::vector<int> first = rolls();
  EXPECT_EQ(Start(""), Ret::ok);
  EXPECT_THAT(rolls(), testing::Each(-1));
  EXPECT_EQ(Start(kSample, 8), Ret::ok);
  EXPECT_NE(rolls(), first);
  EXPECT_EQ(Start(kSample, 7), Ret::ok_refreshed);
  // A refused start must leave the earlier configuration and its random state alone. The rolls
  // below therefore still begin the sequence of seed 7.
  EXPECT_EQ(Start("[oops"), Ret::err_invalidInput);
  EXPECT_EQ(rolls(), first);
}

TEST_F(KorundTest, AMistakeIsNamedWithItsLine) {
  // The closing brace is left off so that a case can append further keys before it ends the
  // object.
  const std::string rune = R"({"id": 1, "name": "A", "rare": "C")";
  const std::pair<std::string, std::string> cases[] = {
      {"{}", "line 1: expected an array"},
      {"[]", "rarity SS has no row"},
      {Config("7\n"), "line 2: a row must be an object"},
      {Config(rune + "}\n" + rune + "}"), "line 3: [json.exception.parse_error"},
      {Config(rune + "},\n/* {\n */" + rune + "}"), R"(line 4: id 1 is already "A")"},
      {Config(R"({"id": 10000})"), R"(line 2: "id" must be a whole number from 0 to 9999)"},
      {Config(R"({"id": 1, "rare": "C"})"), R"("name" is missing)"},
      {Config(rune + R"(, "prize": 1})"), R"(unknown key "prize")"},
      {Config(rune + R"(, "rare": "B"})"), R"("rare" is given twice)"},
      {Config(rune + R"(, "tags": "Forge Froge"})"), R"("Froge" is none of Talis, )"},
      {Config(rune + R"(, "args": ["@raise_hpGet"], "hpRec": [1, 1]})"), "reads a stat that the rune lacks"},
      {Config(rune + R"(, "args": ["#cul"]})"), R"(the formula "#cul" is missing)"},
      {Config(rune + R"(, "args": [1], "baseAtIdx": 1})"), "from -1 to 0"},
      {Config(rune + R"(, "lvlupExp": [10, -1]})"), "never fall"},
      {Config(rune + R"(, "dmgAmt": [1]})"), R"("dmgAmt" must be [at level 1, step])"},
      {Config(rune + R"(, "dmgAmt": [1, "2"]})"), R"("dmgAmt" must be [at level 1, step])"},
      {Config(rune + R"(, "dmgAmt": [1, 2e9]})"), R"("dmgAmt" must be [at level 1, step])"},
      {Config(rune + R"(, "dmgAmt": [1, 1e999]})"), "line 2: [json.exception.out_of_range"},
      {R"([{"rarity": "C", "maxLevel": 5, "price": 4, "weight": 1, "upgradeExp": [0, 5], "dupExp": 5,)"
       R"( "dupPower": 1, "overflowPower": 2}])",
       R"(line 1: "upgradeExp" must start at 1 or more)"},
      {Config(rune + R"(, "args": )" + std::string(100000, '[')), "a plain value or a list"},
  };
  // The cases also fix how mistakes are placed. A comment that spans lines, with a brace inside,
  // must not shift the count. 2e9 parses and is refused by the rule for stats, while 1e999 already
  // fails in the parser. The 100000 open brackets must end in a message and not exhaust the stack.
  for (const auto& [config, message] : cases) {
    EXPECT_EQ(Start(config), Ret::err_invalidInput) << message;
    EXPECT_THAT(logged, HasSubstr(message));
  }
}

TEST_F(KorundTest, ADamagedConfigurationLoadsOrIsRefused) {
  std::mt19937 random(1);
  // Starts at 1 because an empty text is accepted as a stop, which would fail the check on cut-off
  // texts. Every shorter prefix lacks the closing bracket and must be refused. The fixed seed
  // makes the changed bytes the same on each run.
  for (size_t i = 1; i < kSample.size(); ++i) {
    std::string changed = kSample;
    changed[i] = static_cast<char>(random());
    EXPECT_THAT(Start(changed), testing::AnyOf(Ret::ok, Ret::ok_refreshed, Ret::err_invalidInput)) << changed;
    EXPECT_EQ(Start(kSample.substr(0, i)), Ret::err_invalidInput);
  }
}

TEST(JUtf8StringTest, ChecksItsBoundsAndHashesByContent) {
  const JUtf8String text("abc");
  EXPECT_EQ(text.At(2), 'c');
  EXPECT_THROW(text.At(3), std::out_of_range);
  EXPECT_TRUE(text.Slice(3).MatchAscii(""));
  // Each argument alone lies within the text, but 1 + 3 runs past its end. The next check uses a
  // length at which adding `from` would overflow, so the bound has to hold there too.
  EXPECT_THAT([&] { text.Slice(1, 3); }, testing::ThrowsMessage<std::out_of_range>("from: 1, len: 3, originLen: 3"));
  EXPECT_THROW(text.Slice(1, INT64_MAX), std::out_of_range);

  JUtf8String rest;
  EXPECT_TRUE(JUtf8String("->abc").SuffixIfStartsWithAscii("->", rest));
  EXPECT_TRUE(JUtf8String::EqCmp::Default.Equals(rest, text));
  EXPECT_EQ(rest.Hash32(), 1577058);
  // A failed match resets the output, so `rest` does not keep the suffix from the earlier success.
  EXPECT_FALSE(text.SuffixIfStartsWithAscii("abcd", rest));
  EXPECT_EQ(rest.data, nullptr);
}

}  // namespace
}  // namespace quennet
