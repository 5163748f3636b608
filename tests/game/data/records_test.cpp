// The readers and records, which need no running game.
#include "game/data/records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include "base/json.h"
#include "base/log.h"
#include "game/battle/battle_types.h"
#include "game/data/game_data.h"
#include "game/data/json_fields.h"
#include "game/data/workbook.h"

namespace quennet {
namespace {

using namespace StaticConfig;  // NOLINT(google-build-using-namespace)
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

// The doubled braces are fmt's escape for single ones, and the value goes in as JSON text, so a
// string must bring its own quotes: 7 gives {"a": 7}, while "x" in quotes gives {"a": "x"}.
Json With(std::string_view value) { return ParseJson(fmt::format(R"({{"a": {}}})", value)); }

TEST(JsonFieldsTest, AnIntegerIsWhateverReadsAsOneAndElseZero) {
  // 7.0 passes because it is whole, while 7.5 gives 0 instead of being rounded. 3000000000 is
  // above the int limit of 2147483647 and gives 0, not a wrapped number.
  const std::pair<const char*, int> cases[] = {{"7", 7},    {R"(" 7 ")", 7}, {"7.0", 7},  {R"("-7")", -7},  {"7.5", 0},
                                               {"true", 0}, {R"("x")", 0},   {"null", 0}, {"3000000000", 0}};
  for (const auto& [text, number] : cases) EXPECT_EQ(readInt(With(text), "a"), number) << text;
  EXPECT_EQ(readInt(With("1"), "b"), 0);
  EXPECT_EQ(readLong(With("3000000000"), "a"), 3'000'000'000);
}

TEST(JsonFieldsTest, TheOtherReadersTellAbsentFromNull) {
  // Here "a" is present and null while "b" is absent: the float and bool readers give a default
  // for the first and throw for the second.
  const Json null = With("null");
  EXPECT_EQ(readFloat(null, "a"), 0);
  EXPECT_FALSE(readBool(null, "a"));
  EXPECT_EQ(tryReadStringOrEmpty(null, "a"), "");
  // A null string throws with the same words as a missing one; tryReadStringOrEmpty is the reader
  // that lets null through.
  EXPECT_THAT([&] { readString(null, "a"); }, ThrowsMessage<Error>(StrEq("a not found in dataJsonObject")));
  EXPECT_ANY_THROW(readFloat(null, "b"));
  EXPECT_ANY_THROW(readBool(null, "b"));
  // readInt forgives a missing field, but not a value that is no object at all.
  EXPECT_ANY_THROW(readInt(Json(), "a"));

  EXPECT_EQ(readFloat(With(R"("1,200.5")"), "a"), 1200.5f);
  EXPECT_TRUE(readBool(With(R"(" tRUE ")"), "a"));
  EXPECT_THAT(readIntList(With(R"([1, "2", 3.0])"), "a").Items(), ElementsAre(1, 2, 3));
  // A value that is no list reads as an empty list, but a fraction inside a list throws, where
  // readInt would give 0.
  EXPECT_TRUE(readIntList(With(R"("1")"), "a").Empty());
  EXPECT_ANY_THROW(readIntList(With("[1.5]"), "a"));
  EXPECT_ANY_THROW(readObjectList(With("1"), "a"));
}

TEST(JsonFieldsTest, ADictionaryComesBackFromItsListOrFromAnObject) {
  const auto read = [](std::string_view text) { return readDictionary<std::string, std::string>(With(text), "a"); };
  const Dictionary<std::string, std::string> original = {{"z", "1"}, {"b", "2"}};
  const std::optional<Dictionary<std::string, std::string>> fromList = read(JsonText(SerializeDictionary(original)));
  // FAIL returns from the test, so the empty optional is not dereferenced below.
  if (!fromList) FAIL() << "the list was not read";
  // The keys come back in the order they were added, z before b, not sorted.
  EXPECT_THAT(fromList->Keys().Items(), ElementsAre("z", "b"));
  EXPECT_EQ(read(R"({"z": "1", "b": "2"})"), original);
  // A repeated key makes the whole read fail with an empty optional; neither value wins.
  EXPECT_FALSE(read(R"([{"Key": "k", "Value": "1"}, {"Key": "k", "Value": "2"}])"));
  EXPECT_FALSE(read("[1]"));
  // The float is written in its own short form, 0.1, not with the extra digits that widening it to
  // double would show.
  EXPECT_EQ(JsonText(SerializeDictionary(Dictionary<int64_t, float>{{3, 0.1f}})), R"([{"Key":3,"Value":0.1}])");
}

TEST(JsonFieldsTest, TheWriterEscapesOnlyItsSevenCharacters) {
  // The tab, quote and backslash are escaped, while é and the vertical tab pass through as they
  // are. 0.00001 must come out as 1E-05, with a capital E and a two-digit exponent.
  EXPECT_EQ(MySerializeJsonObject({{"a", "\t\"\\é\v"}, {"b", {true, nullptr, 0.1, 0.00001, -5}}}),
            "{\"a\":\"\\t\\\"\\\\é\v\",\"b\":[true,null,0.1,1E-05,-5]}");
}

TEST(RecordsTest, AStageDeckIsReadBackwardsAndSurvivesABadLetter) {
  Json row =
      ParseJson(R"({"stage": "1", "bgId": "", "skill": [], "openCut": "", "dropList": [], "dropList_simulate": []})");
  // The row has no deck field yet, which throws; an empty deck, set next, is accepted and means no
  // override.
  EXPECT_ANY_THROW(FightStageData{row});

  row["deck"] = "";
  EXPECT_FALSE(FightStageData(row).deckOverride);
  EXPECT_EQ(FightStageData(row).BgId(), "S1_1");

  int errors = 0;
  // The count starts only here and the row is read once after it, so both errors belong to one
  // reading. A second construction below would add to them.
  const LogHook hook([&](const LogEntry& entry) { errors += entry.IsError(); });
  row["deck"] = "XqLyYfB";
  // The card written last comes first: f gives 方方, then y gives 圆圆, then q gives 尖尖. Seven letters
  // make three cards, and the errors logged on the way do not stop the reading.
  const List<CardWeaponAndElement> expected = {{CardElementType::黄, CardWeaponType::方方},
                                               {CardElementType::length, CardWeaponType::圆圆},
                                               {CardElementType::红, CardWeaponType::尖尖}};
  EXPECT_EQ(FightStageData(row).deckOverride, expected);
  EXPECT_EQ(errors, 2);
}

TEST(RecordsTest, AnAchievementHasALevelForEachFilledColumn) {
  // The number before # is the requirement, and after it come the item's id and its count, so
  // 1000#11_50 gives 1000, 11 and 50.
  const AchieveData achievement(ParseJson(R"({"key": 7, "lv1": "1000#11_50", "lv2": ""})"));
  const auto [req, itemId, itemNum] = achievement.GetReqAndRwd(1);
  EXPECT_THAT((std::array{req, itemId, itemNum}), ElementsAre(1000, 11, 50));
  // The empty lv2 column makes no level, so asking for it throws. The column lvx below fails
  // sooner, in the constructor, as no level number follows its lv.
  EXPECT_ANY_THROW(achievement.GetReqAndRwd(2));
  EXPECT_ANY_THROW(AchieveData(ParseJson(R"({"key": 7, "lvx": "1#1_1"})")));
}

TEST(GameSettingsTest, ReadsEachFormOfRowAndRefusesMalformedOnes) {
  GameSettings settings;
  // The key decides how the data is parsed, so the same text can be right for one key and
  // malformed for another.
  const auto read = [&](int key, const char* data) { settings.ReadSetting({{"key", key}, {"data", data}}); };
  read(30, "ignored");
  read(9, "2#30_0#10_1#20");
  read(12, "30_2_10_1");
  read(18, "1_2_3");
  // The entry is found by the number before its #, not by its place in the row: 2#30 stands first
  // yet is read at index 2.
  EXPECT_EQ(settings.gamedata_storageRateList[2].rate, 30);
  EXPECT_EQ(settings.gamedata_pairScoreDic[0]->pairsType, PairsType::同属性牌);
  EXPECT_EQ(settings.gamedata_pairScoreDic[0]->RealDamage(3), 60);
  EXPECT_EQ(settings.EventTriGapFight, 3);

  // This has the form of the accepted row for key 9, but no entry for 0. Below it, 1_2 lacks the
  // third part, from which EventTriGapFight took its 3.
  EXPECT_ANY_THROW(read(9, "1#5"));
  EXPECT_ANY_THROW(read(18, "1_2"));
  EXPECT_ANY_THROW(read(1, "many"));
  EXPECT_ANY_THROW(settings.ReadSetting({{"key", 0}}));
}

// Each part is opened, written and closed before the next one begins. The final zipClose writes
// the archive's directory, without which a reader could not find the parts.
void WriteZip(const Path& file, const std::map<std::string, std::string>& parts) {
  const zipFile zip = zipOpen(file.c_str(), APPEND_STATUS_CREATE);
  for (const auto& [name, bytes] : parts) {
    zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    zipWriteInFileInZip(zip, bytes.data(), bytes.size());
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
}

TEST(WorkbookTest, TurnsTheSecondSheetIntoEventRows) {
  const TemporaryFolder folder;
  const Path file = folder.path / "events.xlsx";
  // The second sheet is found through its relationship id, b, whose target is relative to xl.
  // Shared string 0 is END and 1 is Hello, joined from two runs. One row has no number and its
  // last cell no reference, so their places follow from what precedes them: that cell comes after
  // D8 and counts as E8.
  WriteZip(file,
           {{"xl/workbook.xml", R"(<workbook><sheets><sheet r:id="a"/><sheet r:id="b"/></sheets></workbook>)"},
            {"xl/_rels/workbook.xml.rels", R"(<Relationships><Relationship Id="b" Target="w/7.xml"/></Relationships>)"},
            {"xl/sharedStrings.xml", "<sst><si><t>END</t></si><si><r><t>Hel</t></r><r><t>lo</t></r></si></sst>"},
            {"xl/w/7.xml", R"(<worksheet><sheetData>
                     <row r="6"><c r="B6"><v>99</v></c></row>
                     <row r="7"><c r="B7"><v>1</v></c><c r="D7" t="s"><v>1</v></c></row>
                     <row><c r="B8"><v>2</v></c><c r="D8"/><c t="inlineStr"><is><t>@go=1</t></is></c></row>
                     <row r="12"><c r="A12" t="s"><v>0</v></c></row>
                     <row r="13"><c r="B13"><v>3</v></c></row></sheetData></worksheet>)"}});
  // Row 6 lies above the data, so its 99 is missing here. END in column A stops the reading, so
  // row 13 with id 3 is missing too.
  EXPECT_EQ(Excel2Json(file), ParseJson(R"([
    {"id": 1, "desc": "Hello", "desc_eng": "", "desc_jpn": "", "config": ""},
    {"id": 2, "desc": "", "desc_eng": "", "desc_jpn": "", "config": "@go=1"}])"));

  WriteFile(file, "no zip");
  EXPECT_THROW(Excel2Json(file), Error);
}

}  // namespace
}  // namespace quennet
