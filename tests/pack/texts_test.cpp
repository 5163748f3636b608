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
  std::string Packed(const char* resource) const {
    return packer.resources.at(ResourceKey(ResourceKind::Text, resource));
  }

  const TemporaryFolder folder;
  Packer packer{folder.path, folder.path / "cache"};
};

TEST_F(PackTextsTest, FillsFromEnglishWhatALanguageLacksOrGetsWrong) {
  WriteFile(folder.path / "locale/en-US/a.txt",
            "# Note\nhi = Hi {0}, <b>{1}</b>\nbye = a = b\\nc^\nhp = {0} HP\nbye = 2");
  WriteFile(folder.path / "locale/ja-JP/a.txt", "hi = <b>{1}</b>と{0}\nhp = HP\nother = 他\nnonsense");
  WriteFile(folder.path / "locale/xx/a.txt", "hi = ?");

  PackTexts(packer);
  EXPECT_THAT(packer.mistakes.Items(),
              UnorderedElementsAre(HasSubstr("xx/a.txt"), HasSubstr("en-US/a.txt:5"), HasSubstr("ja-JP/a.txt:2"),
                                   HasSubstr("ja-JP/a.txt:3"), HasSubstr("ja-JP/a.txt:4")));
  const CsvSheet table = CsvParser::Parse(Packed(kTextTableResource), kTextTableSeparator, kTextTableEncloser);
  ASSERT_EQ(table.columns.Count(), 1 + kLanguageCount);
  EXPECT_THAT(table.columns[1 + Number(LocalizationType::jpn)].values.Items(),
              ElementsAre("ja-JP", "<b>{1}</b>と{0}", "a = b\nc^", "{0} HP"));
}

using PackGameDataTest = PackTextsTest;

TEST_F(PackGameDataTest, JoinsFilesAppliesDefaultsAndNamesTheLineOfEachMistake) {
  WriteFile(folder.path / "data/Map/a.json", R"({"defaults": {"box": ["x"]}, "rows": [
    // A comment with a { and a ".
    {"id": "{1"},
    {"id": "2", "box": []}]})");
  WriteFile(folder.path / "data/Map/b.json", "[\n{\"id\": \"2\", \"box\": []},\n{\"id\": \"3\"}]");
  WriteFile(folder.path / "data/RuneTreeUnlock.json", R"([{"unlockLv": 1, "id": 9}])");
  WriteFile(folder.path / "data/NPC.json", "[\n\n{\"id\" 4}]");
  WriteFile(folder.path / "data/Maps.json", "[]");
  WriteFile(folder.path / "locale/en-US/world.txt", "map_{1_title = One\nmap_2_title = Two");

  PackTexts(packer);
  PackGameData(packer);
  EXPECT_THAT(packer.mistakes.Items(), UnorderedElementsAre(HasSubstr("no sheet Maps"), HasSubstr("NPC.json:3"),
                                                            AllOf(HasSubstr("b.json:2"), HasSubstr("another row")),
                                                            AllOf(HasSubstr("b.json:3"), HasSubstr("box not found")),
                                                            HasSubstr("RuneTree has no row 9")));
  const Json data = ParseJson(Packed("YorvuPokerData"))["data"];
  EXPECT_EQ(data.size(), 27);
  EXPECT_EQ(JsonText(data["Map"][0]["box"]) + JsonText(data["Map"][1]["box"]), R"(["x"][])");
}

TEST_F(PackGameDataTest, AnEnemyNeedsASoundForEachOfItsActions) {
  WriteFile(folder.path / "data/Enemys.json", R"([{"enemyId": 5, "ref": "Enemy_5", "skin": ""}])");

  PackGameData(packer);
  EXPECT_THAT(packer.mistakes.Items(), testing::IsSupersetOf({HasSubstr("no sound:event:/Enemy/5/enemy_5_attack"),
                                                              HasSubstr("no sound:event:/Enemy/5/enemy_5_walk"),
                                                              HasSubstr("no sound:event:/Enemy/5/enemy_5_dead")}));
}

}  // namespace
}  // namespace quennet
