/*
 * Loads preset tiles from a text file, groups them by type, and writes the whole file again after
 * each addition or removal. Pieces between '#' signs that do not parse are set aside and written
 * back after the others, so saving does not lose them.
 */
#include "game/editor/tile_presets.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"

namespace quennet {

TilePresets::TilePresets(Path file) : gridConfigPath(std::move(file)) {
  // Each type below `Count` starts with an empty list, so `Of` finds one even for types that the
  // file lacks.
  for (int type = 0; type < Number(MapEventType::Count); ++type)
    type2TilePreset.Set(static_cast<MapEventType>(type), {});
  for (const std::string& piece : Split(Trim(TryReadFile(gridConfigPath).value_or("")), '#')) {
    if (piece.empty()) continue;
    try {
      const MapTileData preset{std::string_view(piece)};
      type2TilePreset[preset.type].Add(preset);
    } catch (const Error&) {
      unreadable.Add(piece);
    }
  }
}

bool TilePresets::Add(int ground, int icon, MapEventType type) {
  if (Of(type).Any([=](const MapTileData& other) { return other.groundId == ground && other.iconId == icon; }))
    return false;
  MapTileData preset;
  preset.groundId = ground;
  preset.iconId = icon;
  preset.type = type;
  type2TilePreset[type].Add(preset);
  SaveTilePreset();
  return true;
}

void TilePresets::Remove(MapEventType type, int index) {
  type2TilePreset[type].RemoveAt(index);
  SaveTilePreset();
}

void TilePresets::SaveTilePreset() const {
  List<std::string> pieces;
  for (const auto& [type, presets] : type2TilePreset) {
    for (const MapTileData& preset : presets) pieces.Add(preset.ToSaveStr());
  }
  pieces.AddRange(unreadable);
  WriteFile(gridConfigPath, Join(pieces, "#"));
}

}  // namespace quennet
