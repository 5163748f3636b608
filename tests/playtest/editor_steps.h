// Steps of work in the map editor.
#pragma once

#include "game/editor/map_edit.h"
#include "playtest/driver.h"

namespace quennet {

/// The same options, for the editor's scene on a landscape screen.
DriverOptions ForEditor(DriverOptions options = {});
MapEdit& Editor();

/// Taps the child of a list that has a text reading `label`.
void TapEntry(Driver& driver, std::string_view list, std::string_view label);
/// Clicks there with those keys held, for as long as a hand would.
void ClickWith(Driver& driver, Vec2 position, const List<Key>& held);
void ClickCell(Driver& driver, HexPoint point, const List<Key>& held = {});
void RightClick(Driver& driver, Vec2 position);
void RightClick(Driver& driver, Ref<Node> node);
/// Replaces the text of an input field.
void Retype(Driver& driver, Ref<Node> field, const std::string& text);

}  // namespace quennet
