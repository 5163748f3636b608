/*
 * Checks the battle's small conversions against fixed pairs of input and result: numbers to text,
 * stages to codes, damage to levels, cards to sound events and playback steps to and from strings.
 * No test uses a fixture or leaves state for another, so they run in any order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/error.h"
#include "game/battle/card_looks.h"
#include "game/battle/enemy_hit.h"
#include "game/battle/fight.h"
#include "game/battle/number_text.h"
#include "game/battle/play_back_data.h"
#include "game/data/card_types.h"

namespace quennet {
namespace {

TEST(NumberText, UsesTheUnitsOfTheLanguage) {
  using enum LocalizationType;
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The M form cuts instead:
  // 1,234.56 million stays 1,234M. In Chinese, a rounded lower part can carry: 199,999,999 is 1亿
  // and 9999.9999万, which becomes 2亿0万.
  const struct {
    double number;
    LocalizationType language;
    const char* twoLines;
    const char* oneLine;
  } cases[] = {
      {2.5, eng, "2", "2"},
      {3.5, eng, "4", "4"},
      {999'999, eng, "999,999", "999,999"},
      {12'005'678, eng, "12,\r\n005,678", "12,005,678"},
      {1'000'000'001, eng, "1,000,\r\n000,001", "1,000,000,001"},
      {1'234'567'890, eng, "1,234M", "1,234M"},
      {-1'234'567, eng, "-1,234,567", "-1,234,567"},
      {-1'234'567, chs, "-1234567", "-1234567"},
      {20'000, chs, "2万\r\n0", "2万"},
      {99'999'999, chs, "9999万\r\n9999", "9999万9999"},
      {123'456'789, zhTW, "1億\r\n2346萬", "1億2346萬"},
      {199'999'999, chs, "2亿\r\n0万", "2亿0万"},
      {999'999'999'999, chs, "10000亿", "10000亿"},
      {std::numeric_limits<double>::infinity(), eng, "∞", "∞"},
  };
  for (const auto& [number, language, twoLines, oneLine] : cases) {
    EXPECT_EQ(GetCuledNumStr(number, false, language), twoLines);
    EXPECT_EQ(GetCuledNumStr(number, true, language), oneLine);
  }
  // These 21 leading digits are more than a double or a 64-bit integer holds, so they survive only
  // if the big number is divided exactly.
  EXPECT_EQ(GetCuledNumStr(ParseBigInt("123456789012345678901000000"), true, eng), "123,456,789,012,345,678,901M");
}

TEST(StageCodes, PackTheStageForTheStatistics) {
  // 2 * 256 + 255: the second part, 300, is held at 255 so that it can't spill into the first.
  EXPECT_EQ(StageCode("2_300"), 767);
  EXPECT_EQ(StageCode("x_3"), 3);
  EXPECT_EQ(StageCode("boss"), 60000 * 256 + 250);
  EXPECT_EQ(AbyssStageCode(3, 2, 5), (int64_t{1} << 32) + (3 << 18) + (2 << 11) + 5);
}

TEST(DamageLevels, RiseOnlyAboveTheirThresholds) {
  // With 100 as the base, the steps lie at 30, 100 and 1000, and a value right on a step still has
  // the lower level.
  for (const auto& [damage, level] : {std::pair{30, 0}, {31, 1}, {100, 1}, {101, 2}, {1000, 2}, {1001, 3}}) {
    EXPECT_EQ(DamageLevel(damage, 100), level) << damage;
  }
}

TEST(CardSounds, FollowWeaponElementAndStrength) {
  const CardFlySounds strong = GetCardFlySfxEvents(CardWeaponType::圆圆, CardElementType::蓝, 3);
  EXPECT_EQ(strong.fly, "event:/sfx/battle/stones/yuanFly_02");
  EXPECT_EQ(strong.hit, "event:/sfx/battle/stones/yuanHit_02");
  EXPECT_EQ(strong.elementHit, "event:/sfx/battle/anim/blue_02");
  EXPECT_EQ(GetCardFlySfxEvents(CardWeaponType::三角, CardElementType::length, 0).elementHit,
            "event:/sfx/battle/anim/red_00");
}

TEST(PlayBackSteps, KeepIntegersOnlyWhereTheirTypeHasThem) {
  EXPECT_EQ(PlayBackData("5#88#1#64#7").intList, (List{1, 64, 7}));
  EXPECT_EQ(PlayBackData("5#88#1#64#7").SaveStr(), "5#88#1#64#7");
  // A step of type 3 drops the trailing 9, while type 5 above keeps its integers through a round
  // trip.
  EXPECT_EQ(PlayBackData("3#12#9").SaveStr(), "3#12");
  EXPECT_FLOAT_EQ(PlayBackData("2#417#3#1005#8").WaitTime(7), 4.4f);
  EXPECT_FLOAT_EQ(PlayBackData("17#0").WaitTime(7), 3);
  EXPECT_THROW(PlayBackData("7"), Error);
}

}  // namespace
}  // namespace quennet
