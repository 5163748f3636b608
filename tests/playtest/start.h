// The ways from a launch into the game.
#pragma once

#include <functional>

#include "playtest/driver.h"

namespace quennet {

class Text;

/// Agrees to the privacy notice if it is shown, starts as a guest, and waits until the game has been entered.
void PassTitle(Driver& driver);

/// Before `PassTitle`: stores a profile that holds these game keys and nothing else.
void StoreProfileWithKeys(const List<std::string>& gameKeys);
/// Before `PassTitle`: stores the profile of a player who has finished the tutorial, with these further game keys.
void StoreTownProfile(const List<std::string>& gameKeys = {});

/// Both, and then waits until the town stands.
void StartInTown(Driver& driver, const List<std::string>& gameKeys = {});

/// Calls `each` in every language at each of the four window shapes that the checks of words play (two tall phones,
/// a taller one and a wide window), the screen stepped once to them, and goes back to English after.
void InEveryLanguageAndShape(Driver& driver, const std::function<void(int language, Vec2 size)>& each);

/// Whether the text ends on a line under a third as wide as its widest, a word left alone there ("time." under "stood
/// on it for a very long").
bool EndsOnALoneWord(const Text& words);

/// Taps a button of the topmost confirmation pop-up, and waits for that to close.
void ConfirmPopup(Driver& driver);
void CancelPopup(Driver& driver);
/// The text of the topmost confirmation pop-up; empty when none is open.
std::string PopupText();
/// Its lines, as they are drawn.
std::vector<std::string> PopupLines();
/// The title of the topmost confirmation pop-up, and the labels of the buttons that a finger can reach on it.
std::string PopupTitle();
List<std::string> PopupButtons(const Driver& driver);

}  // namespace quennet
