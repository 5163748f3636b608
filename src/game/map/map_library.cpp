/*
 * Loads map assets from resource folders into tables by id and keeps them for later calls. A kind
 * of map leads to its folder and so to its table, from which one id can be drawn by weight.
 * Chapter maps pass through the same cache, but are found by probing numbered folders once and are
 * then also indexed by folder, by full name and by chapter.
 */
#include "game/map/map_library.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/random.h"
#include "engine/services/resources.h"
#include "game/data/json_fields.h"

namespace quennet {

MapDataObj MapDataObj::FromJson(std::string_view text) {
  using namespace StaticConfig;
  const Json json = ParseJson(text);
  return {readString(json, "name"), readInt(json, "weight"), readString(json, "info"), readString(json, "bgInfo")};
}

std::string MapDataObj::ToJson() const {
  return JsonText({{"name", name}, {"weight", weight}, {"info", info}, {"bgInfo", bgInfo}});
}

std::string_view MapLibrary::FolderOf(MapIsland kind) {
  static constexpr std::pair<MapIsland, std::string_view> kFolders[] = {
      {MapIsland::普通怪Block, "Abyss/Normal"},     {MapIsland::起始房间, "Abyss/StartRoom"},
      {MapIsland::bossBlock, "Abyss/BossRoom"},     {MapIsland::小怪Single, "Abyss/Minion"},
      {MapIsland::bossSingle, "Abyss/Boss"},        {MapIsland::二选一Block, "Abyss/NormalChoose"},
      {MapIsland::shopBlock, "Abyss/NormalShop"},   {MapIsland::深渊起始事件块, "Abyss/StartRoomEvent"},
      {MapIsland::深渊营地房间, "Abyss/CampRoom"},  {MapIsland::深渊营地事件块, "Abyss/CampEvent"},
      {MapIsland::深渊营地宝箱块, "Abyss/CampBox"},
  };
  for (const auto& [each, folder] : kFolders) {
    if (each == kind) return folder;
  }
  // Any kind without a row above shares this folder, the main map among them.
  return "MapStage";
}

const MapTable& MapLibrary::Table(std::string_view folder) {
  const std::string path = fmt::format("{}/{}", kRoot, folder);
  // A folder with no maps is cached too, as an empty table, so its assets are listed only once.
  if (const MapTable* table = tables.Find(path)) return *table;
  MapTable table;
  for (const std::string& asset : Resources::Get().Paths(ResourceKind::Text, path)) {
    const MapDataObj map = MapDataObj::FromJson(Resources::Get().LoadText(asset));
    // The id is the number before the first underscore: "12_a" is stored under 12.
    table.Set(ParseInt(Split(map.name, '_')[0]), map);
  }
  return tables.Set(path, std::move(table));
}

const MapTable& MapLibrary::GetMapDataList(MapIsland kind, const std::string& chapterId) {
  return kind == MapIsland::章节 ? GetChapterMapList(chapterId) : Table(FolderOf(kind));
}

int MapLibrary::GetRandomIslandMapIdWithWeight(MapIsland kind) {
  const MapTable& table = GetMapDataList(kind);
  // Reading the first entry below needs a table that is not empty.
  if (table.Empty()) Fail("there are no maps in {}", FolderOf(kind));
  int sum = 0;
  for (const auto& [id, map] : table) sum += map.weight;

  int roll = Random::Get().Range(0, sum);
  int result = table.begin()->first;
  // The first map that brings the roll to zero or below is taken. With weights 100 and 50, a roll
  // of 100 leaves 0 and picks the first; 101 leaves 1, then -49, and picks the second.
  for (const auto& [id, map] : table) {
    roll -= map.weight;
    if (roll > 0) continue;
    result = id;
    break;
  }
  Log::Info("mapIsland: {}: {}", NameOf(kind), result);
  return result;
}

const MapLibrary::ChapterTables& MapLibrary::Chapters() {
  if (!chapters) InitChapterDic();
  return *chapters;  // NOLINT(bugprone-unchecked-optional-access): InitChapterDic() fills it.
}

// Probes upwards from 1_1. With folders 1_1, 1_2 and 2_3, the miss at 1_3 moves on to 2_3; then
// 2_4 and 3_4 both miss and the search ends. A skipped stage or chapter number therefore hides
// whatever follows it.
void MapLibrary::InitChapterDic() {
  ChapterTables found;
  const auto scan = [&](int chapter, int stage) {
    const std::string folder = fmt::format("{}_{}", chapter, stage);
    const MapTable& table = Table("Chapter/" + folder);
    if (table.Empty()) return false;
    found.byFolder.Set(folder, table);
    for (const auto& [id, map] : table) {
      const std::string name = fmt::format("{}_{}", folder, id);
      found.mapNames.GetOrAdd(chapter).Add(name);
      found.byMapName.Set(name, map);
    }
    return true;
  };

  // Stage numbers run on across chapters.
  int chapter = 1, stage = 1;
  while (scan(chapter, stage) || scan(++chapter, stage)) ++stage;
  // Set only when complete, so a scan that throws leaves it empty and the next call starts over.
  chapters = std::move(found);
}

}  // namespace quennet
