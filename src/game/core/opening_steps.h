// The opening's steps between its first fight and the first map's walk, which no stop of the map tells apart: the run
// is stored with the step that comes next, and a run resumed there goes on with it.
#pragma once

#include <string_view>

namespace quennet {

class GameMain;

enum class OpeningStep {
  /// The first fight is won and its rewards taken; the owl and her shop come next.
  owl,
  /// The owl's shop is done; the lesson of the road to walk comes next.
  walk,
};

/// Stores the run with the opening's next step.
void StoreOpeningStep(GameMain& game, OpeningStep next, std::string_view label);
/// The opening's lesson of the road to walk; the stops that come after it store the run without a step.
void StartWalkLesson(GameMain& game);
/// Once a run of the opening has been resumed on its map: goes on with the step that it was stored with, if any.
void GoOnWithOpening(GameMain& game);

}  // namespace quennet
