/*
 * Writes language files, events and game data into a temporary folder, packs them with PackTexts
 * and PackGameData, and checks the tables and mistakes that come out. The fixture holds one folder
 * and one packer per test, and both steps work on that packer. Where a test runs both, the texts
 * go first, because the game data is checked against them. Mistakes are mostly matched in any
 * order, by file, line and a piece of the reason.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json.h"
#include "base/numbers.h"
#include "framework/text/csv.h"
#include "game/data/localization_type.h"
#include "pack/steps.h"

namespace quennet {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

class PackTextsTest : public testing::Test {
 protected:
  // Throws when the resource was not packed, which fails the test.
  std::string Packed(const char* resource) const {
    return packer.resources.at(ResourceKey(ResourceKind::Text, resource));
  }

  // Must stay above the packer, which is built from its path.
  const TemporaryFolder folder;
  Packer packer{folder.path, folder.path / "cache"};
};

TEST_F(PackTextsTest, FillsFromEnglishWhatALanguageLacksOrGetsWrong) {
  WriteFile(folder.path / "locale/en-US/a.txt",
            "# Note\nhi = Hi {0}, <b>{1}</b>\nbye = a = b\\nc^\nhp = {0} HP\nbye = 2");
  WriteFile(folder.path / "locale/ja-JP/a.txt", "hi = <b>{1}</b>と{0}\nhp = HP\nother = 他\nnonsense");
  WriteFile(folder.path / "locale/xx/a.txt", "hi = ?");

  // Passing every language as still being written keeps the missing Japanese "bye" from counting
  // as a mistake.
  PackTexts(packer, kLanguageCodes);
  EXPECT_THAT(packer.mistakes.Items(),
              UnorderedElementsAre(HasSubstr("xx/a.txt"), HasSubstr("en-US/a.txt:5"), HasSubstr("ja-JP/a.txt:2"),
                                   HasSubstr("ja-JP/a.txt:3"), HasSubstr("ja-JP/a.txt:4")));
  const CsvSheet table = CsvParser::Parse(Packed(kTextTableResource), kTextTableSeparator, kTextTableEncloser);
  ASSERT_EQ(table.columns.Count(), 1 + kLanguageCount);
  // The languages start at column 1, each headed by its code, and the texts follow in the order of
  // the English file.
  EXPECT_THAT(table.columns[1 + Number(LocalizationType::jpn)].values.Items(),
              ElementsAre("ja-JP", "<b>{1}</b>と{0}", "a = b\nc^", "{0} HP"));
}

TEST_F(PackTextsTest, AWholeLanguageNamesEachTextThatItLacksAndOneBeingWrittenIsFilledWithAWarning) {
  WriteFile(folder.path / "locale/en-US/a.txt", "hi = Hi\n# Note\nbye = Bye\nhp = HP");
  for (const std::string_view code : kLanguageCodes) {
    // English is left out so that the file above is not overwritten. The two files below replace
    // what this loop wrote, so they have to come after it.
    if (code != "en-US") WriteFile(folder.path / "locale" / code / "a.txt", "hi = ?\nbye = ?\nhp = ?");
  }
  WriteFile(folder.path / "locale/ja-JP/a.txt", "hi = やあ\nhp = HP");
  WriteFile(folder.path / "locale/de-DE/a.txt", "hi = Hallo");
  const std::array<std::string_view, 1> beingWritten = {"de-DE"};

  PackTexts(packer, beingWritten);
  EXPECT_THAT(packer.mistakes.Items(),
              ElementsAre(AllOf(HasSubstr("en-US/a.txt:3"), HasSubstr("ja-JP"), HasSubstr("bye"))));
  // German lacks "bye" and "hp", and gets one warning with the count instead of a mistake for
  // each.
  EXPECT_THAT(packer.warnings.Items(), ElementsAre(AllOf(HasSubstr("de-DE"), HasSubstr("lacks 2 texts"))));
  const CsvSheet table = CsvParser::Parse(Packed(kTextTableResource), kTextTableSeparator, kTextTableEncloser);
  EXPECT_THAT(table.columns[1 + Number(LocalizationType::de)].values.Items(),
              ElementsAre("de-DE", "Hallo", "Bye", "HP"));
}

TEST_F(PackTextsTest, AnEnglishTextNamesShapesColoursStrikesAndRunesOnlyAsTheTermsDo) {
  // These titles set the allowed names. In the texts below, capitals and plurals of a shape pass,
  // and so do words that merely contain a shape, such as "roundabout". "Set Square" and "Diamond"
  // pass as titles of a rune and an item, but a plain "square" or "diamonds" does not.
  WriteFile(folder.path / "locale/en-US/terms.txt",
            "CardWeaponType_0 = Spike\nCardWeaponType_1 = Cube\nCardWeaponType_2 = Triangle\nCardWeaponType_3 = Round\n"
            "tagTitle_red = Red\ntagTitle_yel = Yellow\ntagTitle_poi = Green\ntagTitle_blu = Blue\n"
            "tagTitle_pur = Purple\ntagTitle_pin = Pink\nskl_1_title = Single Strike\nskl_3_title = Weapon Strike\n"
            "skl_5_title = Quadruple Blow\nskl_6_title = Grand Quadruple Blow");
  // Lines 1 to 9 are sound; each later one has one mistake.
  WriteFile(folder.path / "locale/en-US/a.txt",
            "fine_1 = Two spikes and a round. Each Weapon Strike of Cubes and TRIANGLES.\n"
            "rune_1_title = Set Square\n"
            "fine_2 = Set Square turns a Single Strike into a Grand Quadruple Blow.\n"
            "item_4_title = Diamond\n"
            "fine_3 = Trade Diamonds for runes at the machine.\n"
            "fine_4 = A Quadruple Blow! Then Quadruple Blows.\n"
            "fine_5 = The balloon circled the orbit of a roundabout.\n"
            "fine_6 = A <color=#2a66c4>Single Strike</color> of red.\n"
            "fine_7 = Strike twice, and blow on your cards.\n"
            "shape_1 = A square and a Spike.\n"
            "shape_2 = Four red diamonds.\n"
            "colour_1 = Crimson cards score again.\n"
            "strike_1 = A Double Strike hits twice.\n"
            "strike_2 = On a weapon strike, more combo.\n"
            "rune_1 = Your first accessory is locked.");
  // Event texts are held to the same terms. Text 2 of event 4 gets the key e_Event_4_2 and is
  // reported at its line in the event file.
  WriteFile(folder.path / "events/4_a.event", "0\n1 Hello.\n2 A circle of stones.");

  PackTexts(packer, kLanguageCodes);
  EXPECT_THAT(packer.mistakes.Items(),
              UnorderedElementsAre(AllOf(HasSubstr("a.txt:10"), HasSubstr("shape_1"), HasSubstr("\"square\"")),
                                   AllOf(HasSubstr("a.txt:11"), HasSubstr("shape_2"), HasSubstr("Spike, Cube")),
                                   AllOf(HasSubstr("a.txt:12"), HasSubstr("colour_1"), HasSubstr("\"crimson\"")),
                                   AllOf(HasSubstr("a.txt:13"), HasSubstr("\"Double Strike\"")),
                                   AllOf(HasSubstr("a.txt:14"), HasSubstr("\"Weapon Strike\"")),
                                   AllOf(HasSubstr("a.txt:15"), HasSubstr("rune_1:")),
                                   AllOf(HasSubstr("4_a.event:3"), HasSubstr("e_Event_4_2"), HasSubstr("circle"))));
}

using PackGameDataTest = PackTextsTest;

TEST_F(PackGameDataTest, JoinsFilesAppliesDefaultsAndNamesTheLineOfEachMistake) {
  // The braces and the quote inside the comment and the id must not upset the search for the line
  // of a row.
  WriteFile(folder.path / "data/Map/a.json", R"({"defaults": {"box": ["x"]}, "rows": [
    // A comment with a { and a ".
    {"id": "{1"},
    {"id": "2", "box": []}]})");
  WriteFile(folder.path / "data/Map/b.json", "[\n{\"id\": \"2\", \"box\": []},\n{\"id\": \"3\"}]");
  WriteFile(folder.path / "data/RuneTreeUnlock.json", R"([{"unlockLv": 1, "id": 9}])");
  WriteFile(folder.path / "data/NPC.json", "[\n\n{\"id\" 4}]");
  WriteFile(folder.path / "data/Maps.json", "[]");
  WriteFile(folder.path / "locale/en-US/world.txt", "map_{1_title = One\nmap_2_title = Two");

  PackTexts(packer, kLanguageCodes);
  PackGameData(packer);
  EXPECT_THAT(packer.mistakes.Items(), UnorderedElementsAre(HasSubstr("no sheet Maps"), HasSubstr("NPC.json:3"),
                                                            AllOf(HasSubstr("b.json:2"), HasSubstr("another row")),
                                                            AllOf(HasSubstr("b.json:3"), HasSubstr("box not found")),
                                                            HasSubstr("RuneTree has no row 9")));
  const Json data = ParseJson(Packed("YorvuPokerData"))["data"];
  // The sheets for which this test writes no file are counted too.
  EXPECT_EQ(data.size(), 27);
  // The first row takes the default box, while the empty box of the second is kept as given.
  EXPECT_EQ(JsonText(data["Map"][0]["box"]) + JsonText(data["Map"][1]["box"]), R"(["x"][])");
}

TEST_F(PackGameDataTest, AnEnemyNeedsASoundForEachOfItsActions) {
  WriteFile(folder.path / "data/Enemys.json", R"([{"enemyId": 5, "ref": "Enemy_5", "skin": ""}])");

  PackGameData(packer);
  // Asks for a superset because other mistakes may be reported for so bare a row.
  EXPECT_THAT(packer.mistakes.Items(), testing::IsSupersetOf({HasSubstr("no sound:event:/Enemy/5/enemy_5_attack"),
                                                              HasSubstr("no sound:event:/Enemy/5/enemy_5_walk"),
                                                              HasSubstr("no sound:event:/Enemy/5/enemy_5_dead")}));
}

}  // namespace
}  // namespace quennet
