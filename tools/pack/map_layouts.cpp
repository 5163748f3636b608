// Puts maps together with their islands, as the game will, and checks that the result can be played.
#include <fmt/format.h>

#include <optional>
#include <random>
#include <set>

#include "base/error.h"
#include "base/numbers.h"
#include "game/data/json_fields.h"
#include "pack/map_source.h"
#include "pack/sheets.h"

namespace quennet {
namespace {

/// How many choices of islands are tried on a map that has slots.
constexpr int kRounds = 200;
/// More than any sound map has; islands that hold one another would never end.
constexpr int kMaxIslands = 200;

struct LaidCell {
  /// What the cell is at first, and what keys may turn it into.
  List<MapTilePtr> forms;
  std::string trigger;
  bool isIslandStart = false;
  /// Its own source, and its point there: enough to find its place, which is only needed for a mistake. None for a
  /// cell that only a key makes.
  const MapSource* source = nullptr;
  HexPoint authored;
};

using Layout = std::map<HexPoint, LaidCell>;

bool IsEvent(const MapTilePtr& tile) { return tile->type >= MapEventType::奖励 && tile->type <= MapEventType::NPC; }
bool IsStart(const MapTilePtr& tile) { return tile->type == MapEventType::起点; }
bool IsEntered(const MapSource& map) { return !map.folder.starts_with("Abyss/") || map.folder == "Abyss/StartRoom"; }

std::string Describe(const LaidCell& cell) {
  return fmt::format("the cell at {},{}", cell.authored.x, cell.authored.y);
}

class LayoutCheck {
 public:
  LayoutCheck(Packer& packer, const List<MapSource>& maps) : packer(packer), maps(maps) {
    for (const SheetRow& row : ReadSheet(packer, "ShopConfig")) {
      if (StaticConfig::readInt(row.fields, "type") != 0) closingShops.Add(StaticConfig::readString(row.fields, "id"));
    }
  }

  void Check(const MapSource& map) {
    const bool hasSlots = map.content.tiles.Any([](const auto& tile) { return tile->type == MapEventType::地块; });
    const int mistakesBefore = packer.mistakes.Count();
    for (int round = 0; round < (hasSlots ? kRounds : 1) && packer.mistakes.Count() == mistakesBefore; ++round) {
      Assemble(map);
      CheckReach(map.content.tiles.Find(IsStart)->hexPoint);
    }
  }

 private:
  void Assemble(const MapSource& map) {
    layout.clear();
    slots.Clear();
    pieces = {map.asset.name};
    Lay(map, map.content);
    for (int i = 0; i < slots.Count(); ++i) {
      if (i == kMaxIslands) Fail("the islands of this map hold one another without end");
      const MapSource& island = Draw(MapIsland(ParseInt(slots[i]->Info())));
      MapText moved = ReadIsland(island);
      moved.MoveIslandTo(slots[i]->hexPoint);
      pieces.Add(island.folder + "/" + island.asset.name);
      Lay(island, moved);
    }
  }

  /// An island's text as the game reads it: read once, and copied with cells of its own for each slot.
  MapText ReadIsland(const MapSource& island) {
    auto read = islandTexts.find(&island);
    if (read == islandTexts.end()) read = islandTexts.emplace(&island, MapText::Parse(island.content.ToPlain())).first;
    MapText copy = read->second;
    for (MapTilePtr& tile : copy.tiles) tile = std::make_shared<MapTileData>(*tile);
    for (KeyReplacement& key : copy.keys) key.record = std::make_shared<MapTileData>(*key.record);
    return copy;
  }

  const MapSource& Draw(MapIsland kind) {
    List<const MapSource*> choices;
    for (const MapSource& map : maps) {
      if (map.folder == MapLibrary::FolderOf(kind)) choices.Add(&map);
    }
    if (choices.Empty()) Fail("an island slot needs a map in {}", MapLibrary::FolderOf(kind));
    return *choices[static_cast<int>(random() % choices.Count())];
  }

  void Lay(const MapSource& source, const MapText& placed) {
    const bool isIsland = !layout.empty();
    for (int i = 0; i < placed.tiles.Count(); ++i) {
      const MapTilePtr& tile = placed.tiles[i];
      const MapTilePtr& authored = source.content.tiles[i];
      const LaidCell cell{
          {tile}, placed.triggers.GetOr(tile->hexPoint), isIsland && IsStart(authored), &source, authored->hexPoint};
      if (tile->hexPoint.y < 0) Report(cell, "lands on a negative row, where neighbours are not where they are drawn");
      const auto covered = layout.find(tile->hexPoint);
      if (covered != layout.end() && (covered->second.forms.Any(IsEvent) || covered->second.forms.Any(IsStart))) {
        Report(covered->second, "is covered by an island");
      }
      layout[tile->hexPoint] = cell;
      if (tile->type == MapEventType::地块) slots.Add(tile);
    }
    for (const KeyReplacement& key : placed.keys) layout[key.record->hexPoint].forms.Add(key.record);
  }

  /// At once, or when its event is over.
  bool CanCross(const LaidCell& cell) const {
    return cell.trigger == "temp" || cell.forms.Any([&](const MapTilePtr& form) {
      if (form->type == MapEventType::商店) return closingShops.Contains(form->Info());
      return form->type != MapEventType::障碍 && form->type != MapEventType::传送 && form->type != MapEventType::NPC;
    });
  }

  /// The cells that the hero can stand on or beside, with every key added.
  std::set<HexPoint> Reach(HexPoint start, bool overIslandStarts) const {
    std::set<HexPoint> reached{start};
    for (List<HexPoint> open{start}; !open.Empty();) {
      const HexPoint from = open.RemoveLast();
      for (int i = 0; i < 9; ++i) {
        const HexPoint next = from + HexPoint{i % 3 - 1, i / 3 - 1};
        const auto cell = layout.find(next);
        if (from.Distance(next) != 1 || cell == layout.end() || !reached.insert(next).second) continue;
        if (CanCross(cell->second) || (overIslandStarts && cell->second.isIslandStart)) open.Add(next);
      }
    }
    return reached;
  }

  void CheckReach(HexPoint start) {
    const std::set<HexPoint> reached = Reach(start, false);
    std::optional<std::set<HexPoint>> reachedOverStarts;
    for (const auto& [point, cell] : layout) {
      if (reached.contains(point) || (!cell.forms.Any(IsEvent) && cell.trigger.empty())) continue;
      if (!reachedOverStarts) reachedOverStarts = Reach(start, true);
      Report(cell, reachedOverStarts->contains(point)
                       ? "can only be reached over an island's start cell, which becomes an obstacle"
                       : "cannot be reached");
    }
  }

  void Report(const LaidCell& cell, std::string_view what) {
    const std::string assembly = pieces.Count() > 1 ? fmt::format(" (with {})", fmt::join(pieces, ", ")) : "";
    packer.Mistake(cell.source ? cell.source->PlaceOf(cell.authored) : Place{},
                   fmt::format("{} {}{}", Describe(cell), what, assembly));
  }

  Packer& packer;
  const List<MapSource>& maps;
  /// The shops that leave the map after one visit.
  List<std::string> closingShops;
  std::mt19937 random;
  std::map<const MapSource*, MapText> islandTexts;
  Layout layout;
  List<MapTilePtr> slots;
  List<std::string> pieces;
};

}  // namespace

void CheckMapLayouts(Packer& packer, const List<MapSource>& maps) {
  LayoutCheck check(packer, maps);
  for (const MapSource& map : maps) {
    packer.At(map.place, [&] {
      if (map.content.tiles.CountIf(IsStart) != 1) Fail("a map needs exactly one start cell");
      if (IsEntered(map)) return check.Check(map);
      if (!map.content.decorations.Empty()) Fail("decorations do not move with an island");
    });
  }
}

}  // namespace quennet
