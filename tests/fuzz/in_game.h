// Feeding inputs to a running game.
#pragma once

#include "base/error.h"
#include "base/log.h"
#include "playtest/driver.h"

namespace quennet {

/// Runs `work` in the game. An error in the log is a fault, as it stops the game for the player; a warning, such as of
/// a name that a changed input made up, is the clear end that a bad input should come to.
inline void InGame(Driver& driver, const std::function<void()>& work) {
  List<std::string> errors;
  const LogHook hook([&](const LogEntry& entry) {
    if (entry.IsError()) errors.Add(entry.message);
  });
  driver.CollectErrors(work);
  if (!errors.Empty()) Fail("an error was logged: {}", errors[0]);
}

}  // namespace quennet
