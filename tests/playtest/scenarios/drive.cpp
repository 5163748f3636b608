// Lets anyone play and look without a display.
#include <iostream>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/application.h"
#include "playtest/scenario.h"

namespace quennet {
namespace {

/// Pixels from the top left corner, as in a picture.
Vec2 PointAt(const List<std::string>& words, int first) {
  // Words count y downwards from the top, the driver upwards from the bottom, so on a screen 1000
  // high a y of 100 becomes 900.
  return {ParseFloat(words[first]), Screen::Get().Size().y - ParseFloat(words[first + 1])};
}

// Verb and exact number of words must both match, which also keeps PointAt within the list. The
// words must not be empty, since the first is read unchecked.
void Obey(Driver& driver, const List<std::string>& words) {
  const auto is = [&](std::string_view verb, int arguments) {
    return words[0] == verb && words.Count() == arguments + 1;
  };
  if (is("tap", 1)) return driver.Tap(words[1]);
  if (is("tap", 2)) return driver.TapAt(PointAt(words, 1));
  if (is("drag", 4)) return driver.Drag(PointAt(words, 1), PointAt(words, 3));
  if (is("type", 1)) return driver.Type(words[1]);
  if (is("wait", 1)) return driver.Wait(ParseFloat(words[1]));
  // The picture is saved before the check, so that it exists even when the check fails.
  if (is("shot", 1)) {
    driver.SavePicture(words[1]);
    return driver.Check();
  }
  if (is("restart", 0)) return driver.Restart();
  if (is("tree", 0)) return fmt::print("{}", driver.Tree());
  Fail("'{}' is none of: tap NODE-PATH, tap X Y, drag X Y X Y, type WORD, wait SECONDS, shot FILE.png, restart, tree",
       Join(words, " "));
}

std::string Drive(const ScenarioOptions& options) {
  Driver driver(options.driver);
  int obeyed = 0;
  // Flushed after each line, since piped output is buffered and whoever reads a tree may wait for
  // it before sending the next line. "tap a; wait 1" counts as two commands, and blank pieces
  // count as none.
  for (std::string line; std::getline(std::cin, line); std::fflush(stdout)) {
    for (const std::string& command : Split(line, ';')) {
      if (Words(command).Empty()) continue;
      Obey(driver, Words(command));
      ++obeyed;
    }
  }
  return fmt::format("{} commands", obeyed);
}

const Scenario kDrive("drive", "Obeys standard input: tap NODE-PATH, tap X Y, wait SECONDS, shot FILE.png, tree",
                      &Drive, Scenario::Runs::Once);

}  // namespace
}  // namespace quennet
