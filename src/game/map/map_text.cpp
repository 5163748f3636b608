/*
 * Turns a map's text into a MapText and back, and shifts an island's content so that its start
 * cell meets a slot. Reading splits the text into lines, then into entries at '#', then into
 * fields; an Error raised by an entry is raised again with that entry's text. Writing joins the
 * same six lines in the same order, so a change of format has to be made in both directions. A
 * move changes the tile and key records in place, and rebuilds the dictionaries that are keyed by
 * point.
 */
#include "game/map/map_text.h"

#include <functional>

#include "base/codec.h"
#include "base/error.h"
#include "base/format.h"
#include "base/numbers.h"
#include "base/text.h"

namespace quennet {
namespace {

// The values are indices into the split text, and ToPlain joins its lines in this order.
enum Line { kTiles, kDecorations, kMusic, kActs, kLinks, kTriggers };

using EntryReader = std::function<void(const std::string& entry)>;

void ReadEntry(const std::string& entry, const EntryReader& read) {
  try {
    read(entry);
  } catch (const Error& error) {
    Fail("malformed map entry \"{}\": {}", entry, error.what());
  }
}

void ReadList(std::string_view list, const EntryReader& read) {
  for (const std::string& entry : Split(list, '#')) {
    // Skipping empty pieces lets a blank line stand for an empty list, and absorbs the '#' that
    // ToPlain leaves after the last act and the last link.
    if (!entry.empty()) ReadEntry(entry, read);
  }
}

/// The first two lines hold a list, and then optionally '|' and key replacements.
void ReadListAndKeys(std::string_view line, MapText& map, const EntryReader& read) {
  const List<std::string> pieces = Split(line, '|');
  ReadList(pieces[0], read);
  if (pieces.Count() < 2) return;
  for (const std::string& replacement : Split(pieces[1], '#')) {
    ReadEntry(replacement, [&](const std::string& entry) {
      // Only the first '=' ends the key: the tile has its own before its size, and may have more in its text.
      const size_t sign = entry.find('=');
      if (sign == entry.npos) Fail("a key replacement needs '='");
      map.keys.Add({entry.substr(0, sign), std::make_shared<MapTileData>(entry.substr(sign + 1))});
    });
  }
}

template <class Value>
void AddOnce(Dictionary<HexPoint, Value>& byPoint, HexPoint point, Value value) {
  if (byPoint.Contains(point)) Fail("the point is given twice");
  byPoint.Set(point, std::move(value));
}

template <class Value, class Move>
void MoveKeys(Dictionary<HexPoint, Value>& byPoint, Move move) {
  // A moved point may equal one that still waits to move, so writing into the same dictionary
  // could overwrite that one's value.
  Dictionary<HexPoint, Value> moved;
  for (const auto& [point, value] : byPoint) moved.Set(move(point), value);
  byPoint = std::move(moved);
}

}  // namespace

MapText MapText::Parse(std::string_view plain) {
  MapText map;
  const List<std::string> lines = Split(plain, '\n');
  // A text may end early: a line that it lacks reads as empty and yields no entries.
  const auto line = [&](Line number) { return lines.HasIndex(number) ? lines[number] : ""; };

  ReadListAndKeys(line(kTiles), map, [&](const auto& entry) { map.tiles.Add(std::make_shared<MapTileData>(entry)); });
  ReadListAndKeys(line(kDecorations), map, [&](const auto& entry) {
    const List<std::string> parts = Split(entry, '_');
    map.decorations.Add({ParseInt(parts[0]), {ParseFloat(parts[1]), ParseFloat(parts[2]), ParseFloat(parts[3])}});
  });
  // Tested directly, because `line` would turn a missing music line into an empty one.
  if (lines.HasIndex(kMusic)) map.music = lines[kMusic];
  ReadList(line(kActs), [&](const auto& entry) {
    const List<std::string> parts = Split(entry, '_');
    List<int> indices;
    for (const std::string& index : Split(parts[2], '-')) indices.Add(ParseInt(index));
    AddOnce(map.acts, ParseHexPoint(parts[0], parts[1]), indices);
  });
  ReadList(line(kLinks), [&](const auto& entry) {
    const List<std::string> parts = Split(entry, '_');
    AddOnce(map.links, ParseHexPoint(parts[0], parts[1]), ParseHexPoint(parts[2], parts[3]));
  });
  ReadList(line(kTriggers), [&](const auto& entry) {
    const List<std::string> pieces = Split(entry, '=');
    const List<std::string> point = Split(pieces[0], '_');
    map.triggers.Set(ParseHexPoint(point[0], point[1]), pieces[1]);
  });
  return map;
}

MapText MapText::FromStored(std::string_view stored) { return Parse(Inflate(FromBase64(stored))); }

std::string MapText::ToPlain() const {
  List<std::string> tileEntries, decorationEntries, keyEntries, triggerEntries;
  std::string actLine, linkLine;
  for (const MapTilePtr& tile : tiles) tileEntries.Add(tile->ToSaveStr());
  for (const auto& [objId, at] : decorations) {
    decorationEntries.Add(Format("{0}_{1:.00}_{2:.00}_{3:.00}", objId, at.x, at.y, at.z));
  }
  for (const auto& [key, record] : keys) keyEntries.Add(key + "=" + record->ToSaveStr());
  for (const auto& [point, indices] : acts) actLine += fmt::format("{}_{}_{}#", point.x, point.y, Join(indices, "-"));
  for (const auto& [from, to] : links) linkLine += fmt::format("{}_{}_{}_{}#", from.x, from.y, to.x, to.y);
  for (const auto& [point, key] : triggers) triggerEntries.Add(fmt::format("{}_{}={}", point.x, point.y, key));

  // Keys read from either of the first two lines share one list, so all of them are written here,
  // after the decorations.
  const std::string keyList = keys.Empty() ? "" : "|" + Join(keyEntries, "#");
  return Join({Join(tileEntries, "#"), Join(decorationEntries, "#") + keyList, music.value_or(""), actLine, linkLine,
               Join(triggerEntries, "#")},
              "\n");
}

std::string MapText::ToStored() const { return ToBase64(Deflate(ToPlain())); }

void MapText::MoveIslandTo(HexPoint slot) {
  std::optional<HexPoint> start;
  for (const MapTilePtr& tile : tiles) {
    if (tile->type != MapEventType::起点) continue;
    tile->type = MapEventType::障碍;
    start = tile->hexPoint;
  }
  // Without a start cell nothing moves. The loop has just turned the start into an obstacle, so a
  // second call ends here too.
  if (!start) return;

  // A move by an odd number of rows swaps which rows are shifted; the columns make up for it, keeping the shape.
  const bool swapsRows = slot.InOddRow() != start->InOddRow();
  HexPoint offset = slot - *start;
  // From start (2, 1) to slot (5, 4) the offset is (3, 3), cut here to (2, 3). The start then
  // comes to (4, 4), an even row, where `move` adds the column back: (5, 4). A cell at (2, 2)
  // comes to (4, 5), an odd row, and stays there.
  if (swapsRows && start->InOddRow()) offset.x -= 1;
  const auto move = [&](HexPoint point) {
    point = point + offset;
    if (swapsRows && !point.InOddRow()) point.x += 1;
    return point;
  };

  for (const MapTilePtr& tile : tiles) tile->hexPoint = move(tile->hexPoint);
  for (const KeyReplacement& key : keys) key.record->hexPoint = move(key.record->hexPoint);
  for (auto& [from, to] : links) to = move(to);
  MoveKeys(links, move);
  MoveKeys(acts, move);
  MoveKeys(triggers, move);
}

}  // namespace quennet
