#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "korund/catalogue.h"
#include "pack/steps.h"

namespace quennet {
namespace {

using testing::HasSubstr;

TEST(PackRunesTest, NamesEachMistakeByFileAndLineAndJoinsTheRest) {
  const TemporaryFolder folder;
  WriteFile(folder.path / "runes/a.json", R"([
    // A comment.
    {"id": 1, "name": "One", "rare": "C"},
    {"id": 2, "name": "Two", "rare": "D"}])");
  WriteFile(folder.path / "runes/b.json", R"([{"id": 3, "name": "Three",
                                               "rare": "C"},
                                              {"id": 1, "name": "Again", "rare": "C"}])");
  WriteFile(folder.path / "runes/c.json", "[\n{\"id\" 4}]");

  Packer packer(folder.path, folder.path / "cache");
  PackRunes(packer);
  ASSERT_EQ(packer.mistakes.Count(), 4);
  EXPECT_THAT(packer.mistakes[0], HasSubstr("a.json:4"));
  EXPECT_THAT(packer.mistakes[1], HasSubstr("b.json:3"));
  EXPECT_THAT(packer.mistakes[2], HasSubstr("c.json:2"));
  EXPECT_THAT(packer.mistakes[3], HasSubstr("rarity SS has no row"));
  EXPECT_EQ(korund::ReadRows(packer.resources.at(ResourceKey(ResourceKind::Text, "RuneCfgData"))).size(), 2);
}

}  // namespace
}  // namespace quennet
