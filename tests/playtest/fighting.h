// The steps of a fight, as a player takes them: by taps alone.
#pragma once

#include "playtest/driver.h"

namespace quennet {

/// Waits until cards can be selected, and is then true; or until either side has fallen. `eachFrame` runs on every
/// frame of the wait.
bool WaitForTurn(Driver& driver, const std::function<void()>& eachFrame = {});

void TapCards(Driver& driver, const List<int>& cardIds);
/// These select the cards and press the button.
void PlayCards(Driver& driver, const List<int>& cardIds);
void ChangeCards(Driver& driver, const List<int>& cardIds);

/// Plays the best pair of the hand; while that is small and changes are left, changes other cards instead.
void TakeTurn(Driver& driver);
/// Takes turns until one side has fallen, and tells whether that was the enemy.
bool FightToTheEnd(Driver& driver);

/// After a victory: picks the drops up, takes the rewards and waits for the map.
void CollectDrops(Driver& driver);
/// For a test about what lies beyond a fight: brings the enemy down to one hit point, wins and collects the drops.
void WinWeakenedFight(Driver& driver);
/// After a defeat: declines any revival and waits until the summary can be left.
void AcceptDefeat(Driver& driver);
/// Taps the summary's button and waits until the panel and any stage are gone.
void LeaveSummary(Driver& driver);

}  // namespace quennet
