// A new player's way to the town, by taps alone.
#pragma once

#include "playtest/driver.h"

namespace quennet {

/// Does what the tutorial overlay asks until it closes. Nothing happens when it is not open.
void PassTutorial(Driver& driver);

/// From the title of an empty data folder, through the tutorial maps, until the town has welcomed the hero.
void PlayOpening(Driver& driver);

/// In town: talks to everyone who has news, which opens the buildings that have been earned.
void HearTownNews(Driver& driver);

}  // namespace quennet
