// Changed map sources for the packer, and changed map texts for the game's reader.
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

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

/// Each seed names in its first line the real map that it is, so that a changed map takes that map's place: its folder
/// and id decide what it may refer to, and a real map, unchanged, packs without a mistake.
constexpr std::string_view kPlaceMark = "# fuzz: ";
/// Where an input goes that names no real map, as some fixtures do: a map of its own.
constexpr std::string_view kNewMap = "MapStage/99_fuzz.map";

bool IsIsland(const std::string& place) {
  return place.starts_with("Abyss/") && !place.starts_with("Abyss/StartRoom/");
}

/// The sources, with a folder of maps that each input fills anew, and a packer that has run every step before the maps
/// over them. Made once, as the earlier steps take a while.
struct PackedSources {
  PackedSources() : packer(folder.path, QUENNET_PACK_CACHE) {
    const Path assets = SourcePath("assets");
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
      if (entry.path().filename() != "maps")
        std::filesystem::create_symlink(entry.path(), folder.path / entry.path().filename());
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / "maps")) {
      const std::string place = entry.path().lexically_relative(assets / "maps").string();
      if (entry.path().extension() == ".legend") legends.Set(place, ReadFile(entry.path()));
      if (entry.path().extension() == ".map") maps.Set(place, ReadFile(entry.path()));
    }
    PackBeforeMaps(packer);
    // The map step reads only the names of the art, templates and sounds: their bytes, most of them recordings, are
    // left out of the copy that each input packs with.
    const std::string texts = ResourceKey(ResourceKind::Text, "");
    for (auto& [key, bytes] : packer.resources) {
      if (!key.starts_with(texts)) bytes = std::string();
    }
  }

  /// The real maps, each naming its place, and what each needs beside it.
  List<std::string> Seeds() {
    List<std::string> seeds;
    for (const auto& [place, text] : maps) {
      seeds.Add(fmt::format("{}{}\n{}", kPlaceMark, place, text));
      companions.Set(place, Companions(place));
    }
    return seeds;
  }

  /// Fills the maps folder with the legends, the maps in `others` and the input in `place`.
  void Arrange(const std::string& place, const std::string& input, const List<std::string>& others) const {
    const Path root = folder.path / "maps";
    std::filesystem::remove_all(root);
    for (const auto& [name, text] : legends) WriteFile(root / name, text);
    for (const std::string& name : others) WriteFile(root / name, maps[name]);
    WriteFile(root / place, input);
  }

  /// The map step over the maps in the folder, on a copy of the packer.
  Packer PackMapsAgain() const {
    Packer copy = packer;
    PackMaps(copy);
    return copy;
  }

  /// The other maps with which a real map packs without a mistake, taken a group at a time: the maps in its folder,
  /// the islands, then each other folder. An island needs none; a map that a hero enters needs the islands that it
  /// draws and the maps that it leads to. Packing every map for each input would take a second or so, as each map
  /// that a hero enters is laid out with many choices of its islands.
  List<std::string> Companions(const std::string& place) const {
    const auto folderOf = [](const std::string& name) { return Path(name).parent_path().string(); };
    List<std::function<bool(const std::string&)>> groups{
        [&](const std::string& name) { return folderOf(name) == folderOf(place); }, IsIsland};
    List<std::string> folders;
    for (const auto& [name, text] : maps) {
      if (!IsIsland(name) && folderOf(name) != folderOf(place) && folders.AddUnique(folderOf(name))) {
        groups.Add([&, folder = folderOf(name)](const std::string& other) { return folderOf(other) == folder; });
      }
    }
    List<std::string> others;
    for (int added = 0;; ++added) {
      Arrange(place, maps[place], others);
      if (PackMapsAgain().mistakes.Empty() || added == groups.Count()) return others;
      for (const auto& [name, text] : maps) {
        if (groups[added](name) && name != place) others.AddUnique(name);
      }
    }
  }

  const TemporaryFolder folder;
  Packer packer;
  /// The real legends and maps, by their places under maps/.
  Dictionary<std::string, std::string> legends, maps;
  /// What each real map needs beside it.
  Dictionary<std::string, List<std::string>> companions;
};

class FuzzMapSource : public testing::Test {
 protected:
  static void SetUpTestSuite() { sources = new PackedSources(); }
  static void TearDownTestSuite() {
    delete sources;
    sources = nullptr;
  }

  void SetUp() override { ASSERT_THAT(sources->packer.mistakes.Items(), testing::IsEmpty()); }

  /// The map step of the packer over an input, in place of the real map that it names and with the maps that that map
  /// needs, or alone.
  static Feed Pack() {
    return [](const std::string& input) {
      const std::string named =
          input.starts_with(kPlaceMark) ? input.substr(kPlaceMark.size(), input.find('\n') - kPlaceMark.size()) : "";
      const bool real = sources->maps.Contains(named);
      sources->Arrange(real ? named : std::string(kNewMap), input, sources->companions.GetOr(named));
      return sources->PackMapsAgain().mistakes.Empty();
    };
  }

  static PackedSources* sources;
};

PackedSources* FuzzMapSource::sources = nullptr;

TEST_F(FuzzMapSource, Maps) { Fuzz("map-source", sources->Seeds(), Pack(), {.keepFirstLine = true}); }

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
  const auto& [place, text] = *sources->maps.begin();
  sources->Arrange(place, text, sources->maps.Keys());
  const Packer packer = sources->PackMapsAgain();
  ASSERT_THAT(packer.mistakes.Items(), testing::IsEmpty());
  const std::string prefix = ResourceKey(ResourceKind::Text, std::string(MapLibrary::kRoot) + "/");
  List<std::string> seeds;
  for (auto packed = packer.resources.lower_bound(prefix);
       packed != packer.resources.end() && packed->first.starts_with(prefix); ++packed) {
    const std::string stored = MapDataObj::FromJson(packed->second).info;
    seeds.Add(stored);
    seeds.Add('\x01' + MapText::FromStored(stored).ToPlain());
  }
  Fuzz("map-text", seeds, ReadMapText);
}

}  // namespace
}  // namespace quennet
