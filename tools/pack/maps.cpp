// Packs the maps, and checks what their tiles refer to.
#include <regex>

#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/events/event_script.h"
#include "game/map/map_config.h"
#include "game/map/map_keys.h"
#include "pack/map_source.h"
#include "pack/sheets.h"
#include "pack/steps.h"

namespace quennet {
namespace {

constexpr std::string_view kChapterFolder = "Chapter/";
// CheckTeleport accepts targets from -1 down to this one without looking for a map. A lower one,
// such as -9, is looked up in MapStage like any map id.
constexpr int kLastTeleportPanel = -8;
constexpr int kLastNpcPanel = -9;

// The loop needs the kinds before 章节 to be numbered from 0 without a gap. Chapter folders have no
// fixed list, so they go by their form: "Chapter/1_2" passes, "Chapter/1" does not.
bool IsKnownFolder(const std::string& folder) {
  for (int kind = 0; kind < Number(MapIsland::章节); ++kind) {
    if (MapLibrary::FolderOf(MapIsland(kind)) == folder) return true;
  }
  return std::regex_match(folder, std::regex(R"(Chapter/\d+_\d+)"));
}

/// Empty, or light_trigger_start in digits. Read by hand, as a regular expression recurses once for each digit and a
/// long number would overflow the stack.
bool IsTowerText(const std::string& info) {
  // So "3_10_25" passes, while "3__25" and "-3_10_25" fail.
  const List<std::string> parts = Split(info, '_');
  return info.empty() || (parts.Count() == 3 && parts.All([](const std::string& part) {
           return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
         }));
}

/// The game tells the town and the abyss by a map's id alone, whatever its folder.
bool HasMisleadingId(const MapSource& map) {
  // The abyss folders are settled first, so the upper limit on ids below does not apply to them.
  // Elsewhere an id must lie from 0 to just under AbyssMapIdGap, and 0 and AbyssMapId are left to
  // MapStage.
  if (map.folder == "Abyss/StartRoom") return map.id < 1;
  if (map.folder.starts_with("Abyss/")) return false;
  if (map.id < 0 || map.id >= MapConfig::AbyssMapIdGap) return true;
  return map.folder != "MapStage" && (map.id == 0 || map.id == MapConfig::AbyssMapId);
}

/// The game finds chapter folders by counting up, and stops at the first gap.
void CheckChapterFolders(Packer& packer, const List<MapSource>& maps) {
  List<MapSource> unfound = maps.Where([](const MapSource& map) { return map.folder.starts_with("Chapter/"); });
  // Removes the maps of one folder from `unfound` and returns how many there were, so 0 means that
  // the folder has no maps.
  const auto find = [&](int chapter, int stage) {
    return unfound.RemoveAll(
        [&](const auto& map) { return map.folder == fmt::format("Chapter/{}_{}", chapter, stage); });
  };
  // The stage number is not reset when a chapter ends: 1_1, 1_2, 2_3 is a good run. At stage 3,
  // Chapter/1_3 has no maps, so the chapter goes up and Chapter/2_3 is tried. When that fails too
  // the loop ends, and whatever is left in `unfound` is out of the run, as a Chapter/2_1 would be.
  int chapter = 1, stage = 1;
  while (find(chapter, stage) > 0 || find(++chapter, stage) > 0) ++stage;
  for (const MapSource& map : unfound)
    packer.Mistake(map.place, "stage numbers must run on across chapters without a gap");
}

// One object serves all the maps, so that each sheet and the events are read once. A failed check
// throws, and `packer.At` files it under the row being checked, so the next tile is still looked
// at.
class ReferenceCheck {
 public:
  ReferenceCheck(Packer& packer, const List<MapSource>& maps) : packer(packer), maps(maps) {}

  void Check(const MapSource& map) {
    // The stage select shows each map of a chapter by its row.
    if (map.folder.starts_with(kChapterFolder)) {
      // Map 3 in Chapter/1_2 needs the row "1_2_3".
      const std::string stage = fmt::format("{}_{}", map.folder.substr(kChapterFolder.size()), map.id);
      packer.At(map.place, [&] { RequireRow("Map", stage); });
    }
    for (const MapTilePtr& tile : map.content.tiles) {
      packer.At(map.PlaceOf(tile->hexPoint), [&] { CheckTile(map, *tile); });
    }
    // The tile that a key puts in place must meet the same rules as one that is there from the
    // start.
    for (const KeyReplacement& key : map.content.keys) {
      packer.At(map.PlaceOf(key.record->hexPoint), [&] { CheckTile(map, *key.record); });
    }
    for (const auto& trigger : map.content.triggers) {
      packer.At(map.PlaceOf(trigger.first), [&] { CheckKey(trigger.second); });
    }
  }

 private:
  // What the text means depends on the tile's type. A chest may have none, but a battle without
  // text fails unless StageConfig has a row with an empty id. Types that are not listed are not
  // checked.
  void CheckTile(const MapSource& map, const MapTileData& tile) {
    const std::string info = tile.Info();
    switch (tile.type) {
      case MapEventType::奖励:
        if (!info.empty() && info != "abyssCampBox") RequireRow("MapBox", info);
        break;
      case MapEventType::战斗:
        if (info != "100_5_1") RequireRow("StageConfig", info);
        break;
      case MapEventType::传送: CheckTeleport(map, info); break;
      case MapEventType::商店: RequireRow("ShopConfig", info); break;
      case MapEventType::灯塔:
        if (!IsTowerText(info)) Fail("a tower's text is light_trigger_start");
        break;
      case MapEventType::温泉:
        if (!TryParseInt(info)) Fail("a spring's text is the amount that it heals");
        break;
      case MapEventType::NPC: CheckNpc(info); break;
      default: break;
    }
  }

  // The order of the tests matters, as the same number means different maps in different places.
  // In Chapter/1_2, "4" needs map 4 of that folder, while "0" needs map 0 of MapStage. "stage$4"
  // needs map 4 of MapStage from anywhere outside the abyss.
  void CheckTeleport(const MapSource& map, const std::string& info) {
    const bool inAbyss =
        map.folder.starts_with("Abyss") || (map.folder == "MapStage" && map.id == MapConfig::AbyssMapId);
    if (inAbyss) return;
    if (info.starts_with('C')) return RequireChapterMap(info);
    if (info.starts_with("stage$")) return RequireMap("MapStage", ParseInt(Replace(info, "stage$", "")));
    const int target = ParseInt(info);
    if (map.folder.starts_with("Chapter/") && target != 0) return RequireMap(map.folder, target);
    if (target >= 0 || target < kLastTeleportPanel) RequireMap("MapStage", target);
  }

  // The first character picks the kind, so the plain NPC row is tried only after the other forms:
  // "Event_12" needs event 12, "@7" the row 7 of MapSpEvent.
  void CheckNpc(const std::string& info) {
    if (info.empty()) return;
    if (info.starts_with("Event")) return RequireEvent(Replace(info, "Event_", ""));
    if (info.starts_with('@')) return RequireRow("MapSpEvent", info.substr(1));
    if (info.starts_with('C')) return RequireChapterMap(info);
    if (!info.starts_with('-')) return RequireRow("NPC", info);
    if (ParseInt(info) < kLastNpcPanel) Fail("there is no town panel {}", info);
  }

  void CheckKey(const std::string& key) {
    if (const auto eventInfo = MapKey(key).eventInfo) RequireEvent(*eventInfo);
  }

  void RequireRow(const std::string& sheet, const std::string& id) {
    if (!idsBySheet.Contains(sheet)) idsBySheet.Set(sheet, SheetIds(packer, sheet));
    if (!idsBySheet[sheet].Contains(id)) Fail("the sheet {} has no row \"{}\"", sheet, id);
  }

  void RequireEvent(const std::string& info) {
    // Parsed at the first use. The step that adds the event resource must have run by then, or
    // `at` throws and each reference to an event becomes a mistake.
    if (events.is_null()) events = ParseJson(packer.resources.at(ResourceKey(ResourceKind::Text, kEventResource)));
    // Only the part before the first `$` is the event's id.
    const int id = ParseInt(Split(info, '$')[0]);
    if (!events["data"].contains(EventData::SheetName(id))) Fail("there is no event {}", id);
  }

  // "C_1_2_3" needs map 3 in Chapter/1_2. The count is checked first, as the fields are then read
  // by position.
  void RequireChapterMap(const std::string& code) const {
    const List<std::string> fields = Split(code, '_');
    if (fields.Count() != 4) Fail("expected C_chapter_stage_map in place of {}", code);
    RequireMap(fmt::format("Chapter/{}_{}", fields[1], fields[2]), ParseInt(fields[3]));
  }

  void RequireMap(const std::string& folder, int id) const {
    if (!maps.Any([&](const MapSource& map) { return map.folder == folder && map.id == id; })) {
      Fail("there is no map {} in {}", id, folder);
    }
  }

  Packer& packer;
  const List<MapSource>& maps;
  Dictionary<std::string, List<std::string>> idsBySheet;
  Json events;
};

}  // namespace

void CheckMapReferences(Packer& packer, const List<MapSource>& maps) {
  ReferenceCheck check(packer, maps);
  for (const MapSource& map : maps) check.Check(map);
}

void PackMaps(Packer& packer) {
  List<MapSource> maps;
  for (const Path& file : packer.Files("maps", ".map")) {
    packer.At({file}, [&] {
      const MapSource map = ReadMapSource(packer, file);
      if (!IsKnownFolder(map.folder)) Fail("the game reads no maps from {}", map.folder);
      if (HasMisleadingId(map)) Fail("the id {} stands for the town, one of its panels or the abyss", map.id);
      // This comes before the map is added, so of two maps with one id the first in natural order
      // is kept and the second is reported.
      if (maps.Any([&](const MapSource& other) { return other.folder == map.folder && other.id == map.id; })) {
        Fail("{} has another map with the id {}", map.folder, map.id);
      }
      const std::string path = fmt::format("{}/{}/{}", MapLibrary::kRoot, map.folder, map.asset.name);
      packer.Add(ResourceKind::Text, path, map.asset.ToJson(), map.place);
      maps.Add(map);
    });
  }
  // These need the full list, as a tile may lead to a map whose file is read later.
  CheckChapterFolders(packer, maps);
  CheckMapReferences(packer, maps);
  CheckMapLayouts(packer, maps);
}

}  // namespace quennet
