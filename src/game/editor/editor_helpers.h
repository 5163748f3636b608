// What the editor's panels share: the names of kinds, and how a tile is pictured.
#pragma once

#include <string>
#include <string_view>

#include "engine/fwd.h"
#include "game/map/map_records.h"

namespace quennet {

class MapConfig;

/// The member's name, or the number when there is no such member.
std::string NameOf(MapEventType type);
/// In English.
std::string_view GlossOf(MapEventType type);
std::string_view GlossOf(MapIsland kind);

/// Sets the images "ground" and "icon" under `entry`, hiding those that have no sprite.
void ShowTileLook(Ref<Node> entry, MapConfig& map, int groundId, int iconId);
/// `OnClick` with the press jump.
void OnPress(Ref<Node> root, std::string_view path, Action action);

std::string FieldText(Ref<Node> panel, std::string_view path = "InputField");
void FillField(Ref<Node> panel, std::string_view path, std::string text);

}  // namespace quennet
