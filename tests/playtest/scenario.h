// The scenarios of quennet-playtest. Each file in scenarios/ defines one as a constant.
#pragma once

#include <map>

#include "playtest/driver.h"

namespace quennet {

struct ScenarioOptions {
  DriverOptions driver;
  /// How many times, or how much, a scenario that repeats should play; the default is its short form.
  int runs = 1;
  /// The words after the scenario's name.
  List<std::string> arguments;
};

struct Scenario {
  /// Throws on failure; otherwise says in a few words what it did.
  using Play = std::string (*)(const ScenarioOptions& options);

  /// What --runs does: play the scenario again with the next seed, tell the scenario how much to play, or nothing,
  /// for one that plays once.
  enum class Runs { Repeat, Count, Once };

  Scenario(const std::string& name, std::string purpose, Play play, Runs runs = Runs::Repeat)
      : purpose(std::move(purpose)), play(play), runs(runs) {
    All().emplace(name, this);
  }

  static std::map<std::string, const Scenario*>& All() {
    static std::map<std::string, const Scenario*> all;
    return all;
  }

  std::string purpose;
  Play play;
  Runs runs;
};

}  // namespace quennet
