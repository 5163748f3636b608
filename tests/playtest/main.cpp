// quennet-playtest: plays a scenario in the real game, without a display.
#include <CLI/CLI.hpp>

#include "playtest/scenario.h"

int main(int argc, char** argv) {
  using namespace quennet;
  ScenarioOptions options;
  std::string name;
  std::vector<std::string> arguments;
  std::vector<int> size;

  CLI::App command("Plays Quennet headless, on a simulated clock, in a temporary data folder.");
  command.add_option("scenario", name, "One of those below")->required()->check(CLI::IsMember(Scenario::All()));
  command.add_option("arguments", arguments, "For the scenario");
  command.add_option("--seed", options.driver.seed, "The seed of all chance");
  command.add_option("--runs", options.runs, "How many times to play")->check(CLI::PositiveNumber);
  command.add_option("--shots", options.driver.shots, "Save a picture of each screen in this folder");
  command.add_option("--data-dir", options.driver.dataFolder, "Play on the data in this folder");
  const auto* language = command.add_option("--language", options.driver.language, "A code such as ja-JP");
  command.add_option("--size", size, "The screen, as WxH")->delimiter('x')->expected(2)->check(CLI::Range(16, 8192));
  std::string list = "Scenarios:\n";
  for (const auto& [key, scenario] : Scenario::All()) list += fmt::format("  {:14}{}\n", key, scenario->purpose);
  command.footer(list);
  CLI11_PARSE(command, argc, argv);

  options.arguments = List<std::string>(arguments);
  options.driver.strictLayout = !size.empty() || !language->empty();
  if (!size.empty()) options.driver.width = size[0], options.driver.height = size[1];
  try {
    fmt::print("{}: passed: {}\n", name, Scenario::All().at(name)->play(options));
    return 0;
  } catch (const std::exception& exception) {
    Log::Exception(exception);
    const std::string_view reason = exception.what();
    fmt::print("{}: failed with seed {}: {}\n", name, options.driver.seed, reason.substr(0, reason.find('\n')));
    return 1;
  }
}
