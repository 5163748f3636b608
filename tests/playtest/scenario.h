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

  Scenario(const std::string& name, std::string purpose, Play play) : purpose(std::move(purpose)), play(play) {
    All().emplace(name, this);
  }

  static std::map<std::string, const Scenario*>& All() {
    static std::map<std::string, const Scenario*> all;
    return all;
  }

  std::string purpose;
  Play play;
};

}  // namespace quennet
