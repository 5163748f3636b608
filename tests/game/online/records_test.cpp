/*
 * Checks how online records are packed, sorted and parsed, by calling the conversions directly
 * with literal input, without a driver or a server. Where a form can be read back, the test goes
 * both ways and states what may be lost. Several cases feed broken or unknown input, which has to
 * give a fixed fallback or stay as it was.
 */
#include <gtest/gtest.h>

#include "base/json.h"
#include "engine/text/markup.h"
#include "game/online/data/refresh_data.h"
#include "game/online/mail/mail_ref.h"
#include "game/online/net/http_utils.h"
#include "game/online/rank/rank_data.h"

namespace quennet {
namespace {

TEST(OnlineRecords, RefreshKeysPackPeriodKindAndItem) {
  const auto daily = [](int item) {
    return RefreshLimitManager::GetRefreshEventKey(RefreshMainTypeEnum::DailyKey, RefreshSubTypeEnum::Common, item);
  };
  EXPECT_EQ(daily(1), 0x1000'3000'0000'0001);
  // A negative item fills the low eleven hex digits and must leave the top five, 10003, as they
  // are for item 1.
  EXPECT_EQ(daily(-1), 0x1000'3FFF'FFFF'FFFF);
}

// From 10^15 on, the packed number is the count of dropped 15-digit groups times 10^15, plus the
// digits that remain. 2000000000000005 drops one group and keeps 2, giving 1000000000000002; the
// final 5 is lost on unpacking.
TEST(OnlineRecords, DamagePacksToItsLeadingDigits) {
  const struct {
    const char* damage;
    int64_t packed;
    const char* unpacked;
  } cases[] = {
      {"999999999999999", 999999999999999, "999999999999999"},
      {"2000000000000005", 1000000000000002, "2000000000000000"},
      {"1000000000000000000000000000000", 2000000000000001, "1000000000000000000000000000000"},
  };
  for (const auto& [damage, packed, unpacked] : cases) {
    EXPECT_EQ(RankServerPlayerData::BigIntToLong(ParseBigInt(damage)), packed);
    EXPECT_EQ(ToText(RankServerPlayerData::LongToBigInt(packed)), unpacked);
  }
}

TEST(OnlineRecords, BoardSortsByLevelThenDamage) {
  const auto row = [](int level, int damage) { return Json{{"rankInfo", "{"}, {"level", level}, {"damage", damage}}; };
  const auto placeAmong = [&](const Json& others) {
    return UserRankInfoServerData({{"userRankData", row(5, 50)}, {"allRankData", others}}).userInfoIndex;
  };
  // Rows (6, 1) and (5, 51) beat the player's (5, 50), while damage 999 at level 4 does not, hence
  // index 2.
  EXPECT_EQ(placeAmong({row(4, 999), row(6, 1), row(5, 51), row(5, 49)}), 2);
  EXPECT_EQ(placeAmong(std::vector(18, row(1, 1))), 0);
  EXPECT_EQ(placeAmong(std::vector(19, row(1, 1))), 1);
  // The row's rankInfo is a lone brace, so the name falls back to XXX instead of the parse
  // failing.
  EXPECT_EQ(RankServerInfoData(row(1, 1)).rankInfo.name, "XXX");
}

TEST(OnlineRecords, MailReadsItsMarkupAndSurvivesTheCache) {
  const MailRef mail(ParseJson(R"({"mailID": 17, "mailType": 1, "rewardList": ["4#5"], "title": "T", "endTime": 9,
                                   "content": "Hello[n]world$2#[cr]Open[/cr]#target$3#unknown$2#Go"})"));
  const MailRef cached(ParseJson(mail.GetSaveData()));
  EXPECT_EQ(cached.GetSaveData(), mail.GetSaveData());
  EXPECT_EQ(cached.mailID, "17");
  // The dollar signs cut the content into four pieces, and the one of type 3 is dropped. The first
  // has no type number and is plain text.
  ASSERT_EQ(cached.allContentDic.Count(), 3);
  EXPECT_EQ(cached.allContentDic[0].contentText, "Hello\n  world");
  EXPECT_EQ(cached.allContentDic[1].contentText, "<color=#ea6b61>Open</color>");
  EXPECT_EQ(cached.allContentDic[1].link, "target");
  EXPECT_EQ(cached.allContentDic[2].contentText, "<color=#617CEA>Go</color>");
}

TEST(OnlineRecords, SmallPrintInMailIsSmallerThanItsParagraph) {
  constexpr float kParagraphSize = 0.5f;
  const Markup markup = Markup::Parse(MailContentTypeData::TurnContent("Terms: [s1]see the site[/s1]"), kParagraphSize);
  EXPECT_EQ(markup.plain, "Terms: see the site ");
  ASSERT_EQ(markup.runs.size(), 3);
  EXPECT_EQ(markup.runs[0].style.scale, 1);
  EXPECT_GT(markup.runs[1].style.scale, 0.6f);
  EXPECT_LT(markup.runs[1].style.scale, 1);
}

TEST(OnlineRecords, OnlyWholeEscapesAreReplaced) {
  EXPECT_EQ(HttpUtils::Unicode2String(R"(\u002Bx\U00e9\ud83d\ude00\u12g4\n\u00)"), "+xé😀\\u12g4\\n\\u00");
}

}  // namespace
}  // namespace quennet
