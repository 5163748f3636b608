/*
 * Turns the text source of a map into its tiles, triggers, acts, links and key replacements. The
 * work has two phases: the lines are read first, which fills a grid of characters, a legend and a
 * list of replacements, and only then are cells made from them. A legend line may therefore stand
 * below the rows that use it. Shared legends go through the same line reader and fill the same
 * state. Mistakes are tied to a line of the source, and work goes on with the next line or cell.
 */
#include "pack/map_source.h"
#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/map/hex_grid.h"

namespace quennet {
namespace {

/// In the order of `MapEventType`.
const List<std::string> kTypeNames = {"plain", "obstacle", "start",  "reward", "fight", "teleport",
                                      "shop",  "tower",    "spring", "npc",    "island"};

/// What a character of the grid stands for.
struct Cell {
  /// One of each is picked by the cell's point.
  List<int> grounds, icons;
  // Stays like this when the legend line names no type.
  MapEventType type = MapEventType::无;
  // For an island slot, the number of its `MapIsland` kind, written as text.
  std::string info;
  int size = 1;
  std::string trigger;
  List<int> acts;
  std::optional<HexPoint> link;
  // The line that defined the cell; `Define` also uses its file to tell a map's own legend from a
  // shared one.
  Place place;
};

// A line such as "on KEY TARGET = ...": the cell that a key puts in place of a base cell.
struct Replacement {
  std::string key;
  /// A character, or "x,y".
  std::string target;
  Cell cell;
};

HexPoint ParsePoint(const std::string& text) {
  const List<std::string> parts = Split(text, ',');
  if (parts.Count() != 2) Fail("expected a point such as 3,4 in place of {}", text);
  return ParseHexPoint(parts[0], parts[1]);
}

/// The map text and the run save have no escapes.
std::string Unescaped(const std::string& text) {
  // The text is returned as it came; the point is to refuse the separators, so "a=b" fails.
  for (const std::string_view separator : {"#", "=", "|", "↑", "→"}) {
    if (Contains(text, separator)) Fail("{} cannot hold '{}'", text, separator);
  }
  return text;
}

/// Scattered, and the same in every build.
int PickFor(HexPoint point, const List<int>& choices, uint32_t salt) {
  // The arithmetic is unsigned, so large products wrap around instead of overflowing. The salt
  // keeps the choice of ground and the choice of icon at one point apart.
  uint32_t hash = (point.x * 73856093u) ^ (point.y * 19349663u) ^ salt;
  hash = (hash ^ (hash >> 13)) * 0x5bd1e995u;
  // `choices` must not be empty. At point 0,0 with salt 1 and three choices, the shifted hash is
  // 47011, and 47011 % 3 picks index 1. Changing a constant, or the number or order of choices,
  // changes the look of existing maps.
  return choices[static_cast<int>((hash >> 15) % choices.Count())];
}

// Each call makes a record of its own, so no two cells share one. Triggers, acts and links have no
// place in it and are stored by point in `AddCell`.
MapTilePtr MakeRecord(HexPoint point, const Cell& cell) {
  auto record = std::make_shared<MapTileData>();
  record->hexPoint = point;
  record->groundId = PickFor(point, cell.grounds, 1);
  record->iconId = PickFor(point, cell.icons, 0x9e3779b9u);
  record->type = cell.type;
  record->size = cell.size;
  if (!cell.info.empty()) record->spInfo = cell.info;
  return record;
}

// Tries the kinds from the first up to, but not including, 章节, and compares their folders with the
// given one.
MapIsland IslandKindOf(const std::string& folder) {
  for (int kind = Number(MapIsland::普通怪Block); kind < Number(MapIsland::章节); ++kind) {
    if (MapLibrary::FolderOf(MapIsland(kind)) == "Abyss/" + folder) return MapIsland(kind);
  }
  Fail("Abyss/{} is not a folder of islands", folder);
}

// Reads one map and writes into the `MapSource` it was given. Call `ReadFileLines` before `Build`.
class MapReader {
 public:
  MapReader(Packer& packer, MapSource& map) : packer(packer), map(map) {}

  /// "12| . S" gives the row's number and its cells. Read by hand, as a regular expression recurses once for each
  /// character and a long row would overflow the stack.
  static std::optional<std::pair<std::string, std::string>> GridRow(std::string_view line) {
    // When nothing is found, `npos` is cut down to the length of the line, so the positions stay
    // valid for `substr` and the comparisons below.
    const size_t start = std::min(line.find_first_not_of(" \t\r\f\v"), line.size());
    const size_t end = std::min(line.find_first_not_of("0123456789", start), line.size());
    // No digits, nothing after them, or something other than a bar right behind them: not a row.
    // "12 |" is therefore none either.
    if (end == start || end == line.size() || line[end] != '|') return std::nullopt;
    // The spaces after the bar are kept, since `ReadRow` counts its columns from there.
    return std::pair(std::string(line.substr(start, end - start)), std::string(line.substr(end + 1)));
  }

  void ReadFileLines(const Path& file) {
    Place place{file, 0};
    for (const std::string& line : Split(ReadFile(file), '\n')) {
      // Counted before the line is looked at, so numbers begin at 1 and include blank lines and
      // comments.
      ++place.line;
      const List<std::string> words = Words(line);
      if (!words.Empty() && !words[0].starts_with('#')) packer.At(place, [&] { ReadLine(line, words, place); });
    }
  }

  void Build() {
    List<HexPoint> points = grid.Keys();
    // Sorted by row and then by column, so the order of the tiles does not depend on the
    // dictionary.
    points.Sort([](HexPoint a, HexPoint b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    for (const HexPoint point : points) packer.At(map.places[point], [&] { AddCell(point); });
    for (const Replacement& replacement : replacements) {
      packer.At(replacement.cell.place, [&] { AddReplacement(replacement, points); });
    }
  }

 private:
  // The order of the tests matters. A grid row is recognised first, by its number and bar; a
  // legend line needs a first word of a single character, so "on" cannot be mistaken for one; any
  // remaining line of two words is a setting.
  void ReadLine(const std::string& line, const List<std::string>& words, const Place& place) {
    const auto rest = [&](int from) { return List<std::string>(words.begin() + from, words.end()); };
    const std::string& first = words[0];
    if (const auto row = GridRow(line)) {
      // Decoded first, so that columns count characters and not bytes.
      ReadRow(ParseInt(row->first), DecodeUtf8(row->second), place);
    } else if (words.Count() > 2 && words[1] == "=" && DecodeUtf8(first).size() == 1) {
      Define(first, ReadCell(rest(2), place));
    } else if (first == "on" && words.Count() > 4 && words[3] == "=") {
      replacements.Add({Unescaped(words[1]), words[2], ReadCell(rest(4), place)});
    } else if (first == "decoration" && words.Count() == 4) {
      // From grid units to the position in the map; the second number ends up as z, as y is the
      // height.
      const Vec2 at = HexGrid::mapOffset + Vec2(ParseFloat(words[2]), ParseFloat(words[3])) * HexGrid::gridGap;
      map.content.decorations.Add({DecorationId(words[1]), {at.x, 0, at.y}});
    } else if (words.Count() == 2) {
      ReadSetting(first, words[1], place);
    } else {
      Fail("this is neither a row of the grid, a line of the legend nor a setting");
    }
  }

  void ReadSetting(const std::string& name, const std::string& value, const Place& place) {
    if (name == "use") {
      // A legend named a second time is not read again, so legends that use each other come to an
      // end.
      if (usedLegends.AddUnique(value)) ReadFileLines(packer.sources / "maps" / (value + ".legend"));
    } else if (name == "music") {
      packer.Require(ResourceKind::Sound, value, place);
      map.content.music = value;
    } else if (name == "background") {
      packer.RequireBundle(ResourceKind::Sprite, value, place);
      map.asset.bgInfo = value;
    } else if (name == "weight") {
      map.asset.weight = ParseInt(value);
      if (map.asset.weight < 1) Fail("a weight is at least 1");
    } else {
      Fail("there is no setting {}", name);
    }
  }

  // Halving the column gives x. In row 2 the columns 0, 2 and 4 become x 0, 1 and 2; in row 3 the
  // same x come from columns 1, 3 and 5. Spaces leave gaps, where the map has no cell.
  void ReadRow(int y, const std::u32string& characters, const Place& place) {
    if (!rows.AddUnique(y)) Fail("row {} is given twice", y);
    for (int column = 0; column < static_cast<int>(characters.size()); ++column) {
      if (characters[column] == U' ') continue;
      if (column % 2 != y % 2) Fail("cells stand in every second column, one further right in odd rows");
      grid.Set({column / 2, y}, EncodeUtf8(characters.substr(column, 1)));
      map.places.Set({column / 2, y}, place);
    }
  }

  /// A map may give a character of a shared legend another meaning.
  void Define(const std::string& character, const Cell& cell) {
    // The same character twice in one file is a mistake; from another file, the later definition
    // wins. A map's own meaning for a character therefore has to stand below the "use" line of the
    // legend it overrides.
    const Cell* earlier = legend.Find(character);
    if (earlier && earlier->place.file == cell.place.file) Fail("{} is already in the legend", character);
    legend.Set(character, cell);
  }

  // Takes a copy of the words, because the options are removed from its end. In "grass/stone tree
  // reward 5 size:2" the option goes first, which leaves ground, icon, type and text. Options have
  // to come last, as the loop stops at the first word without a colon.
  Cell ReadCell(List<std::string> words, const Place& place) const {
    Cell cell;
    cell.place = place;
    while (!words.Empty() && Contains(words.Last(), ":")) ReadOption(words.RemoveLast(), cell);
    if (words.Empty() || words.Count() > 4) Fail("expected a ground, an icon, a type and its text, and then options");
    cell.grounds = SpriteIds(grounds, words[0]);
    cell.icons = SpriteIds(icons, words.HasIndex(1) ? words[1] : "-");
    if (words.HasIndex(2)) {
      if (!kTypeNames.Contains(words[2])) Fail("the types are {}", Join(kTypeNames, ", "));
      cell.type = MapEventType(kTypeNames.IndexOf(words[2]));
    }
    if (words.HasIndex(3)) cell.info = Unescaped(words[3]);
    // Replaces the folder name by the number of its kind, which `LayoutCheck` reads back with
    // `ParseInt`. It has to follow the line that reads the text.
    if (cell.type == MapEventType::地块) cell.info = std::to_string(Number(IslandKindOf(cell.info)));
    return cell;
  }

  // The caller makes sure that there is a colon. Only the first one separates, so a value may hold
  // others. "act:1-2-5" adds the acts 1, 2 and 5.
  static void ReadOption(const std::string& option, Cell& cell) {
    const std::string name = option.substr(0, option.find(':'));
    const std::string value = option.substr(name.size() + 1);
    if (name == "trigger") {
      cell.trigger = Unescaped(value);
    } else if (name == "act") {
      for (const std::string& index : Split(value, '-')) cell.acts.Add(ParseInt(index));
    } else if (name == "link") {
      cell.link = ParsePoint(value);
    } else if (name == "size") {
      cell.size = ParseInt(value);
    } else {
      Fail("the options are trigger, act, link and size");
    }
  }

  void AddCell(HexPoint point) {
    const Cell* cell = legend.Find(grid[point]);
    if (!cell) Fail("{} is not in the legend", grid[point]);
    map.content.tiles.Add(MakeRecord(point, *cell));
    if (!cell->trigger.empty()) map.content.triggers.Set(point, cell->trigger);
    if (!cell->acts.Empty()) map.content.acts.Set(point, cell->acts);
    if (cell->link) map.content.links.Set(point, *cell->link);
    // Checked against the whole grid, which is complete by now, so a link may lead to a row
    // further down.
    if (cell->link && !grid.Contains(*cell->link)) Fail("the link of {} leads off the grid", grid[point]);
  }

  // Adds one key record for each base cell that the target names. The base cell itself stays in
  // the tiles.
  void AddReplacement(const Replacement& replacement, const List<HexPoint>& points) {
    const auto& [key, target, cell] = replacement;
    if (cell.type == MapEventType::地块) Fail("a key cannot place an island");
    if (!cell.trigger.empty() || !cell.acts.Empty() || cell.link)
      Fail("triggers, acts and links belong to the base cell");
    // A single character means every cell drawn with it; anything else has to be a point such as
    // 3,4, which names one cell.
    const bool byCharacter = DecodeUtf8(target).size() == 1;
    // A cell whose character is not in the legend has been reported, and left off the map.
    const List<HexPoint> targets = points.Where([&](HexPoint point) {
      return legend.Contains(grid[point]) && (byCharacter ? grid[point] == target : point == ParsePoint(target));
    });
    if (targets.Empty()) Fail("the key {} has no base cell at {}", key, target);
    for (const HexPoint point : targets) {
      if (legend.GetOr(grid[point]).type == MapEventType::地块) Fail("an island slot is no base cell for a key");
      map.content.keys.Add({key, MakeRecord(point, cell)});
    }
  }

  /// The resources of a folder, in the order in which the game lists them.
  List<std::string> NamesIn(ResourceKind kind, const std::string& folder) const {
    const std::string prefix = ResourceKey(kind, folder + "/");
    List<std::string> names;
    // The keys are sorted, so those with this prefix stand together: the search jumps to the first
    // and stops at the first that differs.
    for (auto entry = packer.resources.lower_bound(prefix); entry != packer.resources.end(); ++entry) {
      if (!entry->first.starts_with(prefix)) break;
      names.Add(entry->first.substr(prefix.size()));
    }
    names.Sort(NaturalLess);
    return names;
  }

  // Names carry a number, as in "12_tree", and are compared by what follows the first '_'. Without
  // one, `npos + 1` wraps to 0 and the whole name is compared.
  static int IndexOfName(const List<std::string>& numberedNames, const std::string& name) {
    const int index =
        numberedNames.FindIndex([&](const auto& each) { return each.substr(each.find('_') + 1) == name; });
    if (index < 0) Fail("there is no map art named {}", name);
    return index;
  }

  // An id is the position in the sorted list plus one, as 0 stands for no sprite. If "grass" is
  // the first name, "grass/-" gives 1 and 0.
  static List<int> SpriteIds(const List<std::string>& sprites, const std::string& choices) {
    List<int> ids;
    for (const std::string& name : Split(choices, '/')) ids.Add(name == "-" ? 0 : IndexOfName(sprites, name) + 1);
    return ids;
  }

  // Here the id is the number in the name, not the position: "7_lamp" gives 7.
  int DecorationId(const std::string& name) const {
    const List<std::string> templates = NamesIn(ResourceKind::Template, "Map/Obj");
    return ParseInt(Split(templates[IndexOfName(templates, name)], '_')[0]);
  }

  Packer& packer;
  MapSource& map;
  // Filled when the reader is made, so the sprites must be in the packer before that. `packer` has
  // to stay declared above these two members, as `NamesIn` uses it.
  const List<std::string> grounds = NamesIn(ResourceKind::Sprite, "Map/Ground");
  const List<std::string> icons = NamesIn(ResourceKind::Sprite, "Map/Icon");
  Dictionary<HexPoint, std::string> grid;
  List<int> rows;
  Dictionary<std::string, Cell> legend;
  List<std::string> usedLegends;
  List<Replacement> replacements;
};

}  // namespace

// The id comes from the file's name: "12_forest" gives 12, while "12" and "forest" alone both
// fail.
MapSource ReadMapSource(Packer& packer, const Path& file) {
  MapSource map;
  map.place = {file};
  map.folder = file.parent_path().lexically_relative(packer.sources / "maps").string();
  map.asset.name = file.stem().string();
  const std::optional<int> id = TryParseInt(Split(map.asset.name, '_')[0]);
  if (!id || !Contains(map.asset.name, "_")) Fail("a map's name begins with its id and '_'");
  map.id = *id;

  MapReader reader(packer, map);
  reader.ReadFileLines(file);
  reader.Build();
  // Taken from the finished content, so it has to come after `Build`.
  map.asset.info = map.content.ToStored();
  return map;
}

}  // namespace quennet
