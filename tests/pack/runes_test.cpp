/*
 * Feeds small JSON files of runes to PackRunes and checks the mistakes it reports and the rows it
 * still packs. Show supplies the texts and the icon that a rune needs, and has to run before
 * PackRunes, which looks them up in the packer. None of the tests gives a rune of rarity SS, so
 * that mistake comes last in both lists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "korund/catalogue.h"
#include "pack/steps.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Gives a rune the title, text and icon that the game shows of it.
void Show(Packer& packer, int id) {
  const std::string name = "rune_" + std::to_string(id);
  packer.englishTexts[name + "_title"] = "Title";
  packer.englishTexts[name + "_desc"] = "Text";
  packer.resources[ResourceKey(ResourceKind::Sprite, "SkillIconPack/" + name)] = "";
}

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
  Show(packer, 1);
  Show(packer, 3);
  PackRunes(packer);
  // Stops the test here if the count is wrong, since the lines below index the list.
  ASSERT_EQ(packer.mistakes.Count(), 4);
  EXPECT_THAT(packer.mistakes[0], HasSubstr("a.json:4"));
  EXPECT_THAT(packer.mistakes[1], HasSubstr("b.json:3"));
  EXPECT_THAT(packer.mistakes[2], HasSubstr("c.json:2"));
  EXPECT_THAT(packer.mistakes[3], HasSubstr("rarity SS has no row"));
  // Runes 1 and 3 remain: the bad rarity, the repeated id and the unreadable file cost no other
  // row.
  EXPECT_EQ(korund::ReadRows(packer.resources.at(ResourceKey(ResourceKind::Text, "RuneCfgData"))).size(), 2);
}

TEST(PackRunesTest, AnAccessoryOrATalismanNeedsATitleATextAndAnIcon) {
  const TemporaryFolder folder;
  WriteFile(folder.path / "runes/a.json", R"([
    {"id": 1, "name": "Shown", "rare": "C"},
    {"id": 2, "name": "Untitled", "rare": "C"},
    {"id": 3, "name": "Undrawn", "rare": "C", "type": "Talisman"},
    {"id": 4, "name": "Material", "rare": "C", "type": "Material"}])");

  Packer packer(folder.path, folder.path / "cache");
  Show(packer, 1);
  Show(packer, 2);
  // Show gives everything first and one piece is then taken away, so each of the two runes lacks a
  // single thing. Rune 4 gets nothing at all and still raises no mistake, because it is a
  // Material.
  packer.englishTexts.erase("rune_2_title");
  Show(packer, 3);
  packer.resources.erase(ResourceKey(ResourceKind::Sprite, "SkillIconPack/rune_3"));
  PackRunes(packer);
  EXPECT_THAT(packer.mistakes, ElementsAre(HasSubstr("a.json:3: error: there is no text with the key rune_2_title"),
                                           HasSubstr("a.json:4: error: there is no sprite:SkillIconPack/rune_3"),
                                           HasSubstr("rarity SS has no row")));
}

}  // namespace
}  // namespace quennet
