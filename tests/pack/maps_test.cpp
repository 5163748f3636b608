/*
 * Writes small map sources into a temporary folder, runs PackMaps on them and checks either the
 * stored map text or the mistakes reported. PackedMap does the whole job in its constructor, so a
 * test just reads its packer afterwards. The refusal tests give one fault per case and expect
 * exactly one mistake, which pins both its place and its reason.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/map/map_library.h"
#include "game/map/map_text.h"
#include "pack/steps.h"

namespace quennet {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

/// Packs a main map, and an island for its slots 'I' when one is given.
class PackedMap {
 public:
  explicit PackedMap(const std::string& map, const std::string& island = "") {
    // The legend below names its pictures without the leading number, so these sprites must be
    // known before PackMaps runs.
    for (const char* sprite : {"Map/Ground/1_grass", "Map/Icon/2_tree", "Map/Icon/10_chest"}) {
      packer.Add(ResourceKind::Sprite, sprite, "", {});
    }
    WriteFile(folder.path / "maps/wood.legend",
              ". = grass\nS = grass - start\nT = grass tree obstacle\nc = grass chest reward\nI = - - island Normal");
    WriteFile(folder.path / "maps/MapStage/1_test.map", "use wood\n" + map);
    if (!island.empty()) WriteFile(folder.path / "maps/Abyss/Normal/1_isle.map", "use wood\n" + island);
    PackMaps(packer);
  }

  // The folder is declared before the packer because members are built in this order and the
  // packer takes its path.
  const TemporaryFolder folder;
  Packer packer{folder.path, folder.path / "cache"};
};

TEST(PackMapsTest, TurnsTheGridIntoAMapTextFromTheLowestRowUp) {
  const PackedMap packed("1| T c\n0|S l\nl = grass - tower 4_2_1 trigger:open act:0-1\non open T = grass");
  EXPECT_THAT(packed.packer.mistakes.Items(), ElementsAre());
  const auto asset =
      MapDataObj::FromJson(packed.packer.resources.at(ResourceKey(ResourceKind::Text, "Map/MapData/MapStage/1_test")));
  // A tile reads column, row, ground, icon, type and then any details. Icons count by the order of
  // their numbers, not by the numbers themselves: 2_tree becomes 1 and 10_chest becomes 2, so T at
  // column 0 of row 1 is 0_1_1_1_1.
  EXPECT_EQ(MapText::FromStored(asset.info).ToPlain(),
            "0_0_1_0_2#1_0_1_0_7_4_2_1#0_1_1_1_1#1_1_1_2_3\n|open=0_1_1_0_0\n\n1_0_0-1#\n\n1_0=open");
}

TEST(PackMapsTest, RefusesWhatTheGameWouldMishandle) {
  const struct {
    const char *map, *island, *place, *reason;
  } cases[] = {
      {"0|S T c", "", "1_test.map:2", "cannot be reached"},
      {"0|S\n1|.", "", "1_test.map:3", "every second column"},
      {"0|S ?", "", "1_test.map:2", "not in the legend"},
      {"0|. .", "", "1_test.map:1", "one start"},
      {"0|S\non k 4,4 = grass", "", "1_test.map:3", "no base cell"},
      {"0|S\nx = grass - npc @1=2", "", "1_test.map:3", "cannot hold '='"},
      {"0|S x\nx = grass - fight 9_9", "", "1_test.map:2", "no row \"9_9\""},
      {"0|S x\nx = grass - teleport stage$4", "", "1_test.map:2", "no map 4"},
      {"0|S I", "1| S\n0|.", "1_isle.map:3", "negative row"},
      {"0|S I", "0|S c", "1_isle.map:2", "over an island's start"},
      {"0|S c I", "0|. S", "1_test.map:2", "covered by an island"},
      {"0|S I", "0|S I", "1_test.map:1", "without end"},
  };
  for (const auto& each : cases) {
    EXPECT_THAT(PackedMap(each.map, each.island).packer.mistakes.Items(),
                ElementsAre(AllOf(HasSubstr(each.place), HasSubstr(each.reason))))
        << each.map;
  }
}

TEST(PackMapsTest, RefusesAnIdThatTheGameTakesForTheTownOrTheAbyss) {
  for (const char* file :
       {"Chapter/1_1/0_a.map", "Chapter/1_1/10_a.map", "MapStage/1000_a.map", "Abyss/StartRoom/0_a.map"}) {
    // A new folder for each name keeps the cases apart. The map text is the same in all four, so
    // the refusal can come from the path alone.
    const TemporaryFolder folder;
    Packer packer{folder.path, folder.path / "cache"};
    WriteFile(folder.path / "maps" / file, "S = - - start\n0|S");
    PackMaps(packer);
    EXPECT_THAT(packer.mistakes.Items(), ElementsAre(HasSubstr("stands for the town"))) << file;
  }
}

TEST(PackMapsTest, RefusesAChapterMapThatTheStageSelectDoesNotList) {
  const TemporaryFolder folder;
  Packer packer{folder.path, folder.path / "cache"};
  // The folder 1_1 and the file number 2 together make the id 1_1_2, which this list lacks, while
  // 1_a.map finds its row 1_1_1.
  WriteFile(folder.path / "data/Map.json", R"([{"id": "1_1_1"}])");
  for (const char* file : {"Chapter/1_1/1_a.map", "Chapter/1_1/2_b.map"}) {
    WriteFile(folder.path / "maps" / file, "S = - - start\n0|S");
  }
  PackMaps(packer);
  EXPECT_THAT(packer.mistakes.Items(), ElementsAre(AllOf(HasSubstr("2_b.map:1"), HasSubstr("no row \"1_1_2\""))));
}

}  // namespace
}  // namespace quennet
