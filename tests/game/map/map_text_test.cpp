/*
 * Feeds map text to the parser and checks the fields read, the text written back and the errors
 * thrown. Single tiles come first, then whole maps, where a newline starts the next section and #
 * parts the entries. The last test moves parsed tiles and checks that what refers to them by
 * position follows.
 */
#include "game/map/map_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/error.h"

namespace quennet {
namespace {

TEST(MapTileDataTest, ReadsSizeTextAndTowerReach) {
  const struct {
    const char* text;
    int size, triDis;
    // No text part gives nullopt, while a bare trailing underscore gives an empty string.
    std::optional<std::string> spInfo;
    // A size of 1 and an empty text are dropped on writing, so the last two cases come back
    // shorter.
    const char* written;
  } cases[] = {
      {"3_4_1_2_7_2_3_1", 1, 3, "2_3_1", "3_4_1_2_7_2_3_1"},
      {"3_4_1_2_7_5_3", 1, 1, "5_3", "3_4_1_2_7_5_3"},
      {"3_4_1_2_6=2", 2, 1, std::nullopt, "3_4_1_2_6=2"},
      {"3_4_1_2_6=1", 1, 1, std::nullopt, "3_4_1_2_6"},
      {"3_4_1_2_6_", 1, 1, "", "3_4_1_2_6"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.text);
    const MapTileData tile(each.text);
    EXPECT_EQ(tile.size, each.size);
    EXPECT_EQ(tile.triDis, each.triDis);
    EXPECT_EQ(tile.spInfo, each.spInfo);
    EXPECT_EQ(tile.ToSaveStr(), each.written);
  }
}

TEST(MapTextTest, WritesBackEveryLineAndKeepsAKeysSizeAndText) {
  const std::string text =
      "0_0_1_0_2#1_0_1_5_4_0_1\n3_.50_-.25_12.00|gate=1_0_1_2_9=2_@1=3\nevent:/bgm/"
      "town\n1_0_0-2#\n1_0_0_0#\n0_0=save$a$1";
  const MapText map = MapText::FromStored(MapText::Parse(text).ToStored());
  EXPECT_EQ(map.ToPlain(), text);
  EXPECT_EQ(map.keys[0].record->size, 2);
  // The first = ends the key's name and the second gives the size; the third stays in the text.
  EXPECT_EQ(map.keys[0].record->spInfo, "@1=3");
}

TEST(MapTextTest, NamesTheMalformedEntry) {
  // Leading newlines leave the earlier sections empty, so the bad entry falls in a later one.
  const std::pair<const char*, const char*> cases[] = {
      {"0_0_1_0_2#1_0_1", "1_0_1"}, {"0_x_1_0_2", "0_x_1_0_2"}, {"0_2147483647_1_0_2", "out of range"},
      {"0_0_1_0_2|gate", "gate"},   {"0_0_1_0_2\n1_2", "1_2"},  {"\n\n\n1_1_0#1_1_2", "twice"},
      {"\n\n\n1_1_#", "1_1_"},      {"\n\n\n\n\n1_1", "1_1"},
  };
  for (const auto& each : cases) {
    EXPECT_THAT([&] { MapText::Parse(each.first); }, testing::ThrowsMessage<Error>(testing::HasSubstr(each.second)));
  }
  EXPECT_ANY_THROW(MapText::FromStored("not a map"));
}

TEST(MapTextTest, AnIslandKeepsItsShapeOnEveryRow) {
  // Rows 1 and 2 moved to rows 4 and 3 cover each pairing of odd and even.
  for (const HexPoint start : {HexPoint{2, 1}, HexPoint{2, 2}}) {
    for (const HexPoint slot : {HexPoint{5, 4}, HexPoint{5, 3}}) {
      // 2_3 is a tile, the key's position and the start of a link to 3_1, so one move must update
      // them all.
      const std::string text = fmt::format(
          "{}_{}_1_0_2#3_1_1_0_0#1_2_1_0_0#2_3_1_0_0\n|k=2_3_1_0_0\n\n2_3_0\n2_3_3_1\n2_3=k", start.x, start.y);
      const MapText before = MapText::Parse(text);
      MapText island = MapText::Parse(text);
      island.MoveIslandTo(slot);

      EXPECT_EQ(island.tiles[0]->hexPoint, slot);
      EXPECT_EQ(island.tiles[0]->type, MapEventType::障碍);
      for (int i = 1; i < 4; ++i) {
        const HexPoint::Cube now = island.tiles[i]->hexPoint.RealPos(), was = before.tiles[i]->hexPoint.RealPos();
        EXPECT_EQ(now.q - slot.RealPos().q, was.q - start.RealPos().q);
        EXPECT_EQ(now.y - slot.y, was.y - start.y);
      }
      const HexPoint moved = island.tiles[3]->hexPoint;
      EXPECT_EQ(island.keys[0].record->hexPoint, moved);
      EXPECT_TRUE(island.acts.Contains(moved) && island.triggers.Contains(moved));
      EXPECT_EQ(island.links[moved], island.tiles[1]->hexPoint);
    }
  }
}

}  // namespace
}  // namespace quennet
