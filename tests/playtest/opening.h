// A new player's way to the town, by taps alone.
#pragma once

#include "playtest/driver.h"

namespace quennet {

/// Does what the tutorial overlay asks until it closes. Nothing happens when it is not open.
void PassTutorial(Driver& driver);

/// A fight of the opening that was won, and the plays that it took.
struct OpeningFight {
  std::string stage;
  int plays = 0;
  /// The hero's HP when it ended.
  int hpLeft = 0;
};

/// From the title of an empty data folder, through the tutorial maps, until the town has welcomed the hero. The fights
/// that it leaves to the player are played as the careful bot plays them.
List<OpeningFight> PlayOpening(Driver& driver);

/// In town: talks to everyone who has news, which opens the buildings that have been earned.
void HearTownNews(Driver& driver);

}  // namespace quennet
