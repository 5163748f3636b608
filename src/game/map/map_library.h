// The maps that ship with the game, by kind and by chapter.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "game/map/map_records.h"

namespace quennet {

/// One map asset.
struct MapDataObj {
  static MapDataObj FromJson(std::string_view text);
  std::string ToJson() const;

  /// Begins with the map's id and '_'.
  std::string name;
  /// In the random choice among the maps of a folder.
  int weight = 100;
  /// The stored map text.
  std::string info;
  /// The bundle of the background picture; empty for the default one.
  std::string bgInfo;
};

using MapTable = Dictionary<int, MapDataObj>;

/// Each table is read on first use and keeps its address.
class MapLibrary {
 public:
  /// The resource folder that holds one folder for each kind of map.
  static constexpr std::string_view kRoot = "Map/MapData";

  /// Under `kRoot`.
  static std::string_view FolderOf(MapIsland kind);

  /// The maps of a folder under `kRoot`, by id.
  const MapTable& Table(std::string_view folder);
  const MapTable& GetMapDataList(MapIsland kind, const std::string& chapterId = "");
  const MapTable& Id2MapData_map() { return GetMapDataList(MapIsland::主地图); }
  const MapTable& Id2MapData_absStart() { return GetMapDataList(MapIsland::起始房间); }
  const MapTable& Id2MapData_boss() { return GetMapDataList(MapIsland::bossSingle); }

  /// Draws from the unseeded generator.
  int GetRandomIslandMapIdWithWeight(MapIsland kind);

  /// A chapter folder is named "chapter_stage", and a chapter map "chapter_stage_id".
  const MapTable& GetChapterMapList(const std::string& chapter) { return Id2chapterList()[chapter]; }
  const MapDataObj& GetChapterMap(const std::string& chapter, int id) { return GetChapterMapList(chapter)[id]; }
  const Dictionary<std::string, MapTable>& Id2chapterList() { return Chapters().byFolder; }
  const Dictionary<std::string, MapDataObj>& Chapter2MapDic() { return Chapters().byMapName; }
  const Dictionary<int, List<std::string>>& Chapter2WholeMapList() { return Chapters().mapNames; }

 private:
  struct ChapterTables {
    Dictionary<std::string, MapTable> byFolder;
    Dictionary<std::string, MapDataObj> byMapName;
    Dictionary<int, List<std::string>> mapNames;
  };

  const ChapterTables& Chapters();
  void InitChapterDic();

  Dictionary<std::string, MapTable> tables;
  std::optional<ChapterTables> chapters;
};

}  // namespace quennet
