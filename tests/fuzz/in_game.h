// Feeding inputs to a running game.
#pragma once

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "playtest/driver.h"

namespace quennet {

/// Runs `work` in the game, and returns the warnings that it logged. An error in the log is a fault, as it stops the
/// game for the player; a warning, such as of a name that a changed input made up, is the clear end that a bad input
/// should come to.
inline List<std::string> InGame(Driver& driver, const std::function<void()>& work) {
  List<std::string> errors, warnings;
  const LogHook hook([&](const LogEntry& entry) {
    if (entry.IsError()) errors.Add(entry.message);
    if (entry.type == LogType::Warning) warnings.Add(entry.message);
  });
  driver.CollectErrors(work);
  if (!errors.Empty()) Fail("an error was logged: {}", errors[0]);
  return warnings;
}

/// Throws unless one of the warnings begins with `opening` and goes on to say why.
inline void ExpectReason(const List<std::string>& warnings, std::string_view opening) {
  const bool said = warnings.Any([&](const std::string& warning) {
    return warning.starts_with(opening) && !Trim(warning.substr(opening.size())).empty();
  });
  if (!said) Fail("refused without a warning that begins \"{}\" and says why", opening);
}

}  // namespace quennet
