// A new player's way to the town, by taps alone.
#pragma once

#include "playtest/driver.h"
#include "playtest/tactics.h"

namespace quennet {

/// Where a player taps to end a highlight, which takes the tap wherever it lands.
enum class Highlights {
  /// Taps where nothing takes it.
  TapBeside,
  /// Taps what it shows, as a curious player does.
  TapThem,
};

/// Does what the tutorial overlay asks until it closes. Nothing happens when it is not open.
void PassTutorial(Driver& driver, Highlights highlights = Highlights::TapBeside);

/// A fight of the opening that was won, and the plays that it took.
struct OpeningFight {
  std::string stage;
  int plays = 0;
  /// The hero's HP when it ended.
  int hpLeft = 0;
};

/// From the title of an empty data folder, through the tutorial maps, until the town has welcomed the hero. The fights
/// that it leaves to the player are played by `move`: as the careful bot plays them, unless another is given.
List<OpeningFight> PlayOpening(Driver& driver, Move (*move)() = BestMove);

/// Moments of the opening, in their order.
enum class OpeningMoment {
  /// The story has been told and the first fight has begun.
  FirstFight,
  /// The first fight's rewards have been taken.
  FirstRewards,
  /// A rune has been bought at the owl's shop, which is still open.
  OwlsRune,
  /// The owl's shop has closed, and the camera tours the first map.
  Tour,
  /// The first map is the player's to walk.
  FirstMap,
  /// A lesson shows in the first map's fight.
  FightLesson,
  /// A rune has been bought at the first map's shop, which is still open.
  ShopOnTheMap,
  /// The second map has been reached.
  SecondMap,
  /// The bridge's map has been reached.
  Bridge,
};

/// Plays the opening as `PlayOpening` does, from the title, and returns once it has come to `moment`.
void PlayOpeningUntil(Driver& driver, OpeningMoment moment);
/// After a restart at `restartedAt`, plays the opening on from where the game comes back to: until it comes to `until`,
/// or without it through the step that it came back to and the next.
void ResumeOpening(Driver& driver, OpeningMoment restartedAt, std::optional<OpeningMoment> until = {});

/// In town: talks to everyone who has news, which opens the buildings that have been earned.
void HearTownNews(Driver& driver);

}  // namespace quennet
