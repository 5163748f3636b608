// Where a note over a run's map stands: a message that waits for its OK, or a toast that goes by itself.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "engine/scene/node.h"

namespace quennet {

class GameMain;
struct Rect;

/// How far, in cells from the hero's, the figures stand that a note keeps clear of: the sign, gate or enemy that it
/// speaks of stands beside him, and those a step further show as near on the screen.
constexpr int kNoteKeepsClearReach = 2;

/// Over a run's map, with no panel over it, how far to move a note of `layer`, now standing in `box` of the layer's
/// units and rising `rise` above it as it goes, so that it covers neither the hero nor the figures around him, as they
/// show now or from where the view is gliding to, and stays between the run's bars: the nearest place to `usual`, the
/// box's middle where it stands by design, that leaves them all in sight; where none does, the one that hides least of
/// them, the hero before any figure. None where the map is not what the note stands over, or where the note may stay as
/// it is: it leaves the hero and the figures as much in sight as any other place would.
std::optional<Vec2> MoveClearOfTheMapFigures(GameMain& game, const Node& layer, Rect box, float rise, Vec2 usual);

/// Keeps its node, a note over a run's map, clear of the hero and the figures around him for as long as it shows, as
/// the view glides on after his steps or a talk: it moves as soon as where it stands hides any of them.
class ClearOfTheMapFigures : public Component {
 public:
  /// The note's box in its parent's units, as it stands now, and how far it rises above that as it goes.
  using Measure = std::function<std::pair<Rect, float>()>;

  /// Takes the place where the note now stands as its usual one, and moves it clear at once; with no measure it stays.
  /// A note whose measure follows its scale may shrink a little where no place at its size leaves them all in sight.
  void Start(Measure measure, bool shrinks = false);

 protected:
  void OnLateUpdate() override { Place(); }

 private:
  void Place();

  Measure measure;
  bool mayShrink = false;
  float ownScale = 1;
  std::optional<Vec2> usual;
};

}  // namespace quennet
