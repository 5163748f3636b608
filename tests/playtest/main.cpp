// quennet-playtest: plays a scenario in the real game, without a display.
#include <CLI/CLI.hpp>
#include <iostream>

#include "base/text.h"
#include "engine/platform/platform.h"
#include "playtest/scenario.h"

namespace quennet {
namespace {

std::string Describe(const Scenario& scenario) {
  switch (scenario.runs) {
    case Scenario::Runs::Repeat: return scenario.purpose;
    // A scenario may say itself what its count is.
    case Scenario::Runs::Count:
      return Contains(scenario.purpose, "--runs") ? scenario.purpose
                                                  : scenario.purpose + " (--runs N: N times as much)";
    case Scenario::Runs::Once: return scenario.purpose + " (plays once: no --runs)";
  }
  return scenario.purpose;
}

/// Plays the scenario as often as --runs asks. `seed` follows the run in progress.
std::string PlayAll(const Scenario& scenario, const ScenarioOptions& options, const ProblemWatch& watch, int& seed) {
  if (scenario.runs != Scenario::Runs::Repeat) return scenario.play(options);
  ScenarioOptions each = options;
  std::string summary;
  for (int run = 0; run < options.runs; ++run) {
    seed = each.driver.seed = options.driver.seed + run;
    summary = scenario.play(each);
    if (const std::optional<std::string> problem = watch.First()) Fail("{}", *problem);
  }
  if (options.runs == 1) return summary;
  return fmt::format("{} runs with seeds {} to {}; the last {}", options.runs, options.driver.seed, seed, summary);
}

int Run(int argc, char** argv) {
  // From here to the end, whatever goes wrong fails the run, even when no call threw on it.
  const ProblemWatch watch;
  ScenarioOptions options;
  std::string name;
  std::vector<std::string> arguments;
  std::vector<int> size;

  CLI::App command("Plays Quennet headless, on a simulated clock, in a temporary data folder.");
  command.add_option("scenario", name, "One of those below")->required()->check(CLI::IsMember(Scenario::All()));
  command.add_option("arguments", arguments, "For the scenario");
  command.add_option("--seed", options.driver.seed, "The seed of all chance");
  command.add_option("--runs", options.runs, "How many times to play, each with the next seed; or how much")
      ->check(CLI::PositiveNumber);
  command.add_option("--shots", options.driver.shots, "Save a picture of each screen in this folder");
  command.add_option("--data-dir", options.driver.dataFolder, "Play on the data in this folder");
  command.add_flag("--draw", options.driver.drawEachFrame,
                   "Build each frame's draw list as a window does, with the art painted beside the frame");
  const auto* language = command.add_option("--language", options.driver.language, "A code such as ja-JP");
  bool survey = false;
  command.add_flag("--survey", survey,
                   "With --language or --size, print each flaw of a screen's layout and play on, as without them");
  command.add_option("--size", size, "The window, as WxH")->delimiter('x')->expected(2)->check(CLI::Range(16, 8192));
  std::string list = "Scenarios:\n";
  for (const auto& [key, scenario] : Scenario::All()) list += fmt::format("  {:14}{}\n", key, Describe(*scenario));
  command.footer(list);
  CLI11_PARSE(command, argc, argv);

  const Scenario& scenario = *Scenario::All().at(name);
  if (scenario.runs == Scenario::Runs::Once && options.runs > 1) {
    fmt::print(stderr, "{} plays once, so --runs cannot be {}.\n", name, options.runs);
    return 2;
  }
  options.arguments = List<std::string>(arguments);
  options.driver.strictLayout = !survey && (!size.empty() || !language->empty());
  if (!size.empty()) {
    // As in a window of that size: a shape beyond the game's leaves bars, and the screen is what lies between them.
    const glm::ivec2 screen = PlaceScreen({size[0], size[1]}, WindowOptions{}).size;
    options.driver.width = screen.x, options.driver.height = screen.y;
  }
  int seed = options.driver.seed;
  std::string failure;
  std::string summary;
  try {
    summary = PlayAll(scenario, options, watch, seed);
  } catch (const std::exception& exception) {
    Log::Exception(exception);
    failure = exception.what();
  }
  if (failure.empty()) failure = watch.First().value_or("");
  if (failure.empty()) {
    fmt::print("{}: passed: {}\n", name, summary);
    return 0;
  }
  fmt::print("{}: failed with seed {}: {}\n", name, seed, std::string_view(failure).substr(0, failure.find('\n')));
  return 1;
}

}  // namespace
}  // namespace quennet

int main(int argc, char** argv) {
  try {
    return quennet::Run(argc, argv);
  } catch (const std::exception& exception) {
    // What throws before a scenario has begun, such as a scenario's own list of options.
    std::cerr << exception.what() << '\n';
    return 1;
  }
}
