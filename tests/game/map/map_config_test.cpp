/*
 * Checks how maps are built from stored text, restored, scanned by chapter, resized in the editor
 * and changed by keys. The fixture starts an engine on an archive that mixes shipped resources
 * with the small maps written here, and the tests load either those or a text of their own.
 * Results are mostly compared through the saved string turned back into plain text, which covers
 * the whole map at once.
 */
#include "game/map/map_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "engine/render/sprite_renderer.h"
#include "support/test_engine.h"

namespace quennet {
namespace {

/// The shipped cell and its art, with these maps in place of the game's.
Archive::Entries ResourcesWith(const Dictionary<std::string, std::string>& maps) {
  Archive::Entries entries;
  const Archive shipped = Archive::Open(ShippedFolder() / "resources.pak");
  for (const std::string& name : shipped.NamesAfter("")) {
    // Shipped maps under kRoot stay out, so a scan of the library meets just the maps passed in.
    if (Contains(name, ":Map/") && !Contains(name, MapLibrary::kRoot)) {
      if (const auto entry = shipped.Find(name)) entries[name] = *entry;
    }
  }
  for (const auto& [path, text] : maps) {
    const MapDataObj asset{.name = Path(path).filename(), .info = MapText::Parse(text).ToStored()};
    entries[ResourceKey(ResourceKind::Text, fmt::format("{}/{}", MapLibrary::kRoot, path))] = asset.ToJson();
  }
  return entries;
}

class MapConfigTest : public testing::Test {
 protected:
  static std::string Stored(std::string_view plain) { return MapText::Parse(plain).ToStored(); }

  TestEngine engine{ResourcesWith({
      // Three levels of islands, each of which lies over a cell of its parent.
      {"MapStage/10_platform", "0_0_1_0_2#2_0_1_0_10_5|own=0_0_2_0_0"},
      {"Abyss/Normal/1_room", "0_0_2_0_2#1_0_2_0_10_10#2_0_2_0_0|inner=0_0_3_0_0"},
      {"Abyss/NormalChoose/1_fork", "0_1_3_0_2#1_1_3_0_10_8#2_1_3_0_0#0_2_3_27_3#1_2_3_35_8_30"},
      {"Abyss/Minion/1_a", "0_0_4_0_2#1_0_4_71_4_a"},
      {"Abyss/Minion/2_b", "0_0_4_0_2#1_0_4_72_4_b"},
      {"Chapter/1_1/1_a", ""},
      {"Chapter/1_1/2_b", ""},
      {"Chapter/2_2/1_c", ""},
      {"Chapter/3_4/1_lost", ""},
  })};
  // Declared after the engine, so that it is built once the engine runs and destroyed before it.
  MapConfig map{Node::Create("grid"), Node::Create("objects")};
};

TEST_F(MapConfigTest, ARestoreGivesTheSameMapThroughThreeLevelsOfIslands) {
  List<std::string> fightsSeen;
  for (int run = 0; run < 12; ++run) {
    map.LoadMap(MapConfig::AbyssMapId, true, "");
    const std::string built = MapText::FromStored(map.ToSaveString()).ToPlain();
    // The fork's first cell {0, 1} lands on {3, 0}, which puts its {1, 1} on {4, 0}; the minion
    // map starts there, so its second cell, with the fight, is {5, 0}.
    fightsSeen.AddUnique(map.GetMapData({5, 0})->Info());

    map.RestoreMap();
    EXPECT_EQ(MapText::FromStored(map.ToSaveString()).ToPlain(), built);
    EXPECT_EQ(map.AddKey("inner")[0]->tile, (map.hex2TileDic[{2, 0}]));
    // The fork's {0, 2} lies one row on and half a cell left of its first cell, which from {3, 0}
    // gives {2, 1}.
    EXPECT_TRUE(map.chooseIslandDic.Contains(map.GetMapData({2, 1})));
  }
  // Both minion maps must turn up within the twelve loads, so the pick has to vary between them.
  EXPECT_THAT(fightsSeen.Items(), testing::UnorderedElementsAre("a", "b"));
}

TEST_F(MapConfigTest, ChaptersAreScannedUpToTheFirstGap) {
  // The second number runs on across chapters: 2_2 follows 1_1, but 3_4 has no 3_3 before it and
  // is left out, though its map exists.
  const Dictionary<int, List<std::string>> expected = {{1, {"1_1_1", "1_1_2"}}, {2, {"2_2_1"}}};
  EXPECT_EQ(map.library.Chapter2WholeMapList(), expected);
  EXPECT_THROW(map.library.GetChapterMap("3_4", 1), Error);
}

TEST_F(MapConfigTest, TheEditorSeesTheWholeRectangleAndShrinkingDropsKeys) {
  map.LoadMap(Stored("0_0_1_0_2#2_1_1_0_10_5\n|k=2_1_2_0_0\n\n\n\n2_1=k"), true, false);
  // Cells {0, 0} and {2, 1} span 3 by 2, so four blank cells are added, which the save leaves out.
  EXPECT_EQ(map.hex2TileDic.Count(), 6);
  EXPECT_EQ(MapText::FromStored(map.ToSaveString()).tiles.Count(), 2);

  // Still six cells, but column 2 is gone, and with it {2, 1}, which held both the key's
  // replacement and its trigger.
  map.mapSize = {2, 3};
  map.RefreshGridSize();
  EXPECT_EQ(map.hex2TileDic.Count(), 6);
  EXPECT_TRUE(map.key2TileReplaceList.Empty() && map.hex2TriKey.Empty());
}

TEST_F(MapConfigTest, ClearingAnEventKeepsTheGroundThatAKeyLaid) {
  map.LoadMap(Stored("0_0_18_0_1|bridge=0_0_17_27_3_box"), false, true);
  const MapTilePtr cell = map.GetMapData({0, 0});
  map.ReplaceMapGrip(map.AddKey("bridge")[0], true);
  // The record fetched before the key was applied shows the new text, so it is changed in place
  // and held pointers stay good.
  EXPECT_EQ(cell->spInfo, "box");

  map.ClearMapEvent(cell, false);
  EXPECT_EQ(cell->tile->Icon()->sprite, nullptr);
  // Ground 17 came with the key; the map's own text had 18.
  EXPECT_EQ(cell->tile->Ground()->sprite, map.Id2GroundSpr()[17]);
}

}  // namespace
}  // namespace quennet
