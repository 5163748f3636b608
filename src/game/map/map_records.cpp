/*
 * Turns the map's saved texts into records and back: tiles, islands and the extra text of a cell.
 * Each constructor splits its text at a separator and reads the parts by position, so the order of
 * fields there and in the matching ToSaveStr must change together. Points pass through one range
 * check.
 */
#include "game/map/map_records.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"

namespace quennet {
namespace {

/// Far beyond any map, and small enough that sums of points cannot overflow.
constexpr int kCoordinateLimit = 10000;

int ParseCoordinate(std::string_view text) {
  const int value = ParseInt(text);
  if (value < -kCoordinateLimit || value > kCoordinateLimit) Fail("map coordinate {} is out of range", value);
  return value;
}

}  // namespace

std::string_view NameOf(MapIsland kind) {
  static constexpr std::string_view kNames[] = {
      "主地图",         "旧深渊中",     "旧深渊左",       "旧深渊右",       "旧深渊",      "普通怪Block",
      "起始房间",       "bossBlock",    "小怪Single",     "bossSingle",     "二选一Block", "shopBlock",
      "深渊起始事件块", "深渊营地房间", "深渊营地事件块", "深渊营地宝箱块", "章节"};
  // The names stand in the order of the enum's numbers, so a new kind needs its name at the same
  // position. The range check matters because kinds read from saved text are cast unchecked.
  return kind >= MapIsland::主地图 && kind < MapIsland::lengh ? kNames[Number(kind)] : "?";
}

HexPoint ParseHexPoint(std::string_view x, std::string_view y) { return {ParseCoordinate(x), ParseCoordinate(y)}; }

MapTileData::MapTileData(std::string_view text) {
  constexpr int kFixedParts = 5;
  const List<std::string> parts = Split(text, '_');
  if (parts.Count() < kFixedParts) Fail("a tile needs x, y, ground, icon and type");
  hexPoint = ParseHexPoint(parts[0], parts[1]);
  groundId = ParseInt(parts[2]);
  iconId = ParseInt(parts[3]);
  const List<std::string> typeAndSize = Split(parts[4], '=');
  type = static_cast<MapEventType>(ParseInt(typeAndSize[0]));
  if (typeAndSize.Count() > 1) size = ParseInt(typeAndSize[1]);
  if (parts.Count() == kFixedParts) return;

  // The extra text may hold underscores itself, so it is not taken from the parts: the head is
  // rebuilt and cut off. "3_-2_1_4_7=3_a_b" loses "3_-2_1_4_7=3_" and leaves "a_b". This needs a
  // head written just as ToSaveStrWithoutSp writes it, with no "=" for a size of 1.
  spInfo = Replace(text, ToSaveStrWithoutSp() + "_", "");
  if (type != MapEventType::灯塔) return;
  try {
    triDis = MapLightTower(*spInfo).triDis;
  } catch (const Error&) {
    // A tower with a malformed text has no area event.
  }
}

std::string MapTileData::ToSaveStrWithoutSp() const {
  const std::string sizeText = size > 1 ? fmt::format("={}", size) : "";
  return fmt::format("{}_{}_{}_{}_{}{}", hexPoint.x, hexPoint.y, groundId, iconId, Number(type), sizeText);
}

// An empty extra text adds no trailing underscore, so the result has just the five fixed parts.
std::string MapTileData::ToSaveStr() const { return ToSaveStrWithoutSp() + (Info().empty() ? "" : "_" + Info()); }

MapLightTower::MapLightTower(std::string_view text) {
  // An empty text is valid and leaves the distances at their defaults.
  if (text.empty()) return;
  const List<std::string> parts = Split(text, '_');
  lightDis = ParseInt(parts[0]);
  triDis = ParseInt(parts[1]);
  startDis = ParseInt(parts[2]);
}

MapIslandData::MapIslandData(std::string_view text) {
  const List<std::string> parts = Split(text, '_');
  point = ParseHexPoint(parts[0], parts[1]);
  type = static_cast<MapIsland>(ParseInt(parts[2]));
  id = ParseInt(parts[3]);
}

std::string MapIslandData::ToSaveStr() const { return fmt::format("{}_{}_{}_{}", point.x, point.y, Number(type), id); }

// The arrow separates the parts because the extra text may contain underscores: "3↑-2↑1_4_2" keeps
// "1_4_2" whole. Only the third part is read, so that text must hold no arrow.
MapSpInfoData::MapSpInfoData(std::string_view text) {
  const List<std::string> parts = Split(text, "↑");
  point = ParseHexPoint(parts[0], parts[1]);
  spInfo = parts[2];
}

std::string MapSpInfoData::ToSaveStr() const { return fmt::format("{}↑{}↑{}", point.x, point.y, spInfo); }

}  // namespace quennet
