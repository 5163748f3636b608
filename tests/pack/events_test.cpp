/*
 * Writes event scripts and a translation into a temporary folder, runs the packing steps on them,
 * and checks the packed text table and the mistakes collected by the packer. Files must be written
 * before the step runs. A rejected translation is reported while the original row takes its place
 * in the table.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "framework/text/csv.h"
#include "game/data/localization_type.h"
#include "pack/steps.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class PackEventsTest : public testing::Test {
 protected:
  const TemporaryFolder folder;
  // Declared after `folder`, whose path it is built from.
  Packer packer{folder.path, folder.path / "cache"};
};

TEST_F(PackEventsTest, ATranslationChangesTheWordsAndNeverACommand) {
  WriteFile(folder.path / "events/4_a.event",
            "0\n1 @name=Ann\n2 @btn1=Pay@next#money#3\n3 @btn2=Go@go#end\n4 @delay=1\n5 Hello.\n6 Take @Item.");
  // Keys join the number at the front of the script's file name with the row number. The first two
  // lines translate plain words and pass. The other four add a command, replace a command's value,
  // turn speech into a command, or drop `@Item`, and are refused.
  WriteFile(folder.path / "locale/ja-JP/events.txt",
            "e_Event_4_1 = アン\ne_Event_4_2 = 払う\ne_Event_4_3 = 行く@go#1\ne_Event_4_4 = 9\ne_Event_4_5 = @getItem\n"
            "e_Event_4_6 = どうぞ。");
  PackTexts(packer, kLanguageCodes);

  EXPECT_THAT(packer.mistakes.Items(), ElementsAre(HasSubstr("events.txt:3"), HasSubstr("events.txt:4"),
                                                   HasSubstr("events.txt:5"), HasSubstr("events.txt:6")));
  const CsvSheet table = CsvParser::Parse(packer.resources.at(ResourceKey(ResourceKind::Text, kTextTableResource)),
                                          kTextTableSeparator, kTextTableEncloser);
  // The 1 skips the column in front of the languages. In `@btn1` just the label changes and the
  // original target stays; `#end` is stored as `#-1`.
  EXPECT_THAT(table.columns[1 + Number(LocalizationType::jpn)].values.Items(),
              ElementsAre("ja-JP", "@name=アン", "@btn1=払う@next#money#3", "@btn2=Go@go#-1", "@delay=1", "Hello.",
                          "Take @Item."));
}

TEST_F(PackEventsTest, NamesTheLineOfEachBadCommand) {
  const List<std::string> badRows = {"@dance",
                                     "@go#77",
                                     "@btn1=Go@away",
                                     "@delay=soon",
                                     "@chara=nobody",
                                     "@getItem",
                                     "@savePoint=50",
                                     "@blackFull=2",
                                     "@charaEffect=wink",
                                     "@addLove=1.5",
                                     "@endPlayCutScene=battle#9_9"};
  std::string script = "0\n";
  for (int i = 0; i < badRows.Count(); ++i) script += fmt::format("{} {}\n", i + 1, badRows[i]);
  WriteFile(folder.path / "events/4_a.event", script + "20 Fine.\n  @name=Untranslated");
  PackEvents(packer);

  // Stops the test on a wrong count, since the loop below indexes the mistakes. The extra one
  // comes from the last line, a command without a row number.
  ASSERT_EQ(packer.mistakes.Count(), badRows.Count() + 1);
  for (int i = 0; i < badRows.Count(); ++i) EXPECT_THAT(packer.mistakes[i], HasSubstr(fmt::format("event:{}:", i + 2)));
  EXPECT_THAT(packer.mistakes.Last(), HasSubstr("a row of its own"));
}

}  // namespace
}  // namespace quennet
