// Steps of play on the map and in story events.
#pragma once

#include <functional>
#include <optional>

#include "game/map/hex_grid.h"
#include "game/map/hex_point.h"
#include "playtest/driver.h"

namespace quennet {

/// The hero stands still and the map takes taps.
bool IsMapReady();
/// Until the map is ready.
void WaitForMap(Driver& driver);
/// The middle of the tile is on the screen, and no control lies over it.
bool IsTileInView(HexPoint point);
/// The tile that a tap on the map at that point of the screen goes to: the figure of an event that covers the point,
/// or else the tile below it.
std::optional<HexPoint> TileTappedAt(Vec2 screen);
/// A point of the screen on the tile, with no control over it, where a tap goes to this tile and not to the figure of
/// another that covers it.
std::optional<Vec2> TapPointOf(HexPoint point);
/// There is such a point.
bool CanTapTile(HexPoint point);
/// Waits for the map and for such a point, and taps the tile there.
void TapTile(Driver& driver, HexPoint point);
/// As a player reaches a figure from afar by taps alone: where it cannot be tapped yet, a tap on the tile in view
/// nearest to it walks him towards it and the camera follows, until it can. Empty where it can be tapped now;
/// otherwise why not.
std::string WalkIntoReach(Driver& driver, HexPoint target);
/// Of the view between the run's bars (the whole screen in town), the share where the ground seen lies on no cell of
/// the map that `counts`. Given rows, in pixels upwards, of those alone.
float ShareOfViewOff(const std::function<bool(const TilePtr&)>& counts, std::optional<Vec2> rows = std::nullopt);
/// The share of water, or the sky beyond it: a cell under the fog counts as land.
float WaterShare(std::optional<Vec2> rows = std::nullopt);
/// Waits until the camera no longer moves.
void WaitForCamera(Driver& driver);
/// Starts a run on a map text that is not compressed. The run has the same seed each time: a new run's seed is the
/// time, and the test's clock moves with the frames, so that any change to what the screens before it show would change
/// what the run draws.
void StartRunOn(Driver& driver, std::string_view plainMapText);
/// The decorations of the map that show, in part at least, under the run's top bar or its blessings; and how many are
/// faded out or off the screen.
struct DecorationsSeen {
  List<std::string> underTopBar;
  int hidden = 0;
};
DecorationsSeen SeeDecorations();

/// On a run's map, with no panel over it: each note that shows there at half strength or more, a message that waits
/// for its OK or a toast, leaves in sight the hero and the figures of the cells around his, which it speaks of. Meant
/// to run after every frame (`driver.afterFrame`).
void ExpectNotesClearOfTheFigures();

/// Opens an event made of these rows, numbered from 0. The lines after a row's first are its config lines.
void OpenScript(int eventId, const List<std::string>& rows);
/// The choices of the open event that can be pressed now.
List<Ref<Button>> OfferedButtons();
/// The open event shows a line that a tap would pass.
bool AwaitsTap();
/// Waits until the open event shows a line that a tap would pass, and returns that without its tags.
/// At a line that waits for a tap: the tap-to-continue marker stands on the dialogue box at any window shape, and the
/// box's name ribbon shows only under a name.
void ExpectBoxLooksRight();
/// Every corner of the tap-to-continue mark's arrow, where its bob has taken it now, lies on the box.
void ExpectMarkerOn(const Ref<Node>& box, const Ref<Node>& marker, std::string_view what);
std::string WaitForLine(Driver& driver);
/// Returns the line and taps on.
std::string ReadLine(Driver& driver);
void WaitForEventEnd(Driver& driver);

}  // namespace quennet
