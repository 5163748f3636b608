// Changed map sources for the packer, and changed map texts for the game's reader.
#include <gtest/gtest.h>

#include <regex>

#include "base/archive.h"
#include "base/error.h"
#include "base/text.h"
#include "fuzz/fuzz_loop.h"
#include "game/map/map_library.h"
#include "game/map/map_text.h"
#include "pack/packer.h"
#include "pack/steps.h"

namespace quennet {
namespace {

/// The names of the map's art and decorations, as the packer's earlier steps would have added them.
List<std::string> MapArtNames() {
  List<std::string> names;
  const std::regex symbol(R"re(<(?:symbol id|node name)="(\d+_\w+)")re");
  for (const char* folder : {"assets/art/Map/Ground", "assets/art/Map/Icon", "assets/scenes/Map/Obj"}) {
    const std::string prefix = Contains(folder, "scenes")   ? "Map/Obj/"
                               : Contains(folder, "Ground") ? "Map/Ground/"
                                                            : "Map/Icon/";
    for (const std::string& text : SourceTexts(folder, Contains(folder, "scenes") ? ".xml" : ".svg")) {
      for (std::sregex_iterator match(text.begin(), text.end(), symbol), end; match != end; ++match) {
        names.Add(prefix + (*match)[1].str());
      }
    }
  }
  return names;
}

class FuzzMapSource : public testing::Test {
 protected:
  FuzzMapSource() {
    for (const std::string legend : {"abyss", "desert", "duskwood", "forest", "town", "waystone"}) {
      WriteFile(folder.path / "maps" / (legend + ".legend"), ReadFile(SourcePath("assets/maps/" + legend + ".legend")));
    }
  }

  /// The whole map step of the packer over one map, with a fresh packer each time.
  Feed Pack() {
    return [this](const std::string& input) {
      Packer packer(folder.path, folder.path / "cache");
      for (const std::string& name : art) {
        packer.Add(name.starts_with("Map/Obj/") ? ResourceKind::Template : ResourceKind::Sprite, name, "", {});
      }
      WriteFile(folder.path / "maps/MapStage/1_fuzz.map", input);
      PackMaps(packer);
      return packer.mistakes.Empty();
    };
  }

  const TemporaryFolder folder;
  const List<std::string> art = MapArtNames();
};

TEST_F(FuzzMapSource, Maps) { Fuzz("map-source", SourceTexts("assets/maps", ".map"), Pack()); }

/// The game reads a map text when it builds a map, and refuses one that it cannot read with an exception that says
/// why.
bool ReadMapText(const std::string& input) {
  try {
    const MapText map = input.starts_with('\x01') ? MapText::Parse(input.substr(1)) : MapText::FromStored(input);
    MapText::FromStored(map.ToStored());
    return true;
  } catch (const std::exception& refusal) {
    if (Trim(refusal.what()).empty()) Fail("a map text was refused without a word");
    return false;
  }
}

TEST_F(FuzzMapSource, MapTexts) {
  // What the packer makes of the real maps, stored and plain.
  List<std::string> seeds;
  for (const std::string& source : SourceTexts("assets/maps", ".map")) {
    Packer packer(folder.path, folder.path / "cache");
    for (const std::string& name : art) {
      packer.Add(name.starts_with("Map/Obj/") ? ResourceKind::Template : ResourceKind::Sprite, name, "", {});
    }
    WriteFile(folder.path / "maps/MapStage/1_fuzz.map", source);
    PackMaps(packer);
    const auto packed = packer.resources.find(ResourceKey(ResourceKind::Text, "Map/MapData/MapStage/1_fuzz"));
    if (packed == packer.resources.end()) continue;
    const std::string stored = MapDataObj::FromJson(packed->second).info;
    seeds.Add(stored);
    seeds.Add('\x01' + MapText::FromStored(stored).ToPlain());
  }
  Fuzz("map-text", seeds, ReadMapText);
}

}  // namespace
}  // namespace quennet
