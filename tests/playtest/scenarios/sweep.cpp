// Plays other scenarios in many languages at several window shapes, with a text that spills out of its box or lies over
// another, and a control that leaves the screen, taken as failures.
#include <iostream>
#include <sstream>

#include "base/text.h"
#include "game/data/localization_type.h"
#include "playtest/scenario.h"

namespace quennet {
namespace {

struct Size {
  int width;
  int height;
};

/// Two tall phones, a common one and a wide window.
constexpr std::array kSizes = {Size{380, 990}, Size{445, 990}, Size{540, 1080}, Size{1280, 720}};
/// The long sweep adds the commonest phone of all, 450x1000, which the short one leaves to 445x990.
constexpr std::array kLongSizes = {Size{380, 990}, Size{445, 990}, Size{450, 1000}, Size{540, 1080}, Size{1280, 720}};

/// The opening, the town's panels, a fight and the shops: half a minute for each language below.
constexpr std::array<std::string_view, 6> kShortTour = {"launch", "first-launch", "town", "menus", "fight", "shops"};
/// Every scenario that plays the same screens each time; the crash, monkey and soak scenarios play chance.
constexpr std::array<std::string_view, 17> kLongTour = {
    "launch", "first-launch", "town",    "menus",  "fight", "shops", "map",     "collection", "encounters",
    "places", "abyss",        "account", "editor", "run",   "runes", "explore", "campaign"};

/// One language of each kind of script: long compounds, right to left, ideographs, and lines without spaces.
constexpr std::array<std::string_view, 5> kShortLanguages = {"en-US", "de-DE", "ar-SA", "ja-JP", "th-TH"};

std::string Play(const ScenarioOptions& options) {
  bool everything = false;
  List<std::string> languages;
  std::vector<Size> chosenSizes;
  for (const std::string& word : options.arguments) {
    Size size{};
    char by = 0;
    if (word == "all") {
      everything = true;
    } else if (LanguageOfCode(word)) {
      languages.Add(word);
    } else if (std::istringstream in(word);
               in >> size.width >> by >> size.height && by == 'x' && in.eof() && size.width > 0 && size.height > 0) {
      chosenSizes.push_back(size);
    } else {
      Fail("'{}' is neither a language, a size such as 450x1000, nor \"all\"", word);
    }
  }
  if (languages.Empty()) {
    for (const std::string_view code : everything ? std::span<const std::string_view>(kLanguageCodes)
                                                  : std::span<const std::string_view>(kShortLanguages))
      languages.Add(std::string(code));
  }
  const std::span<const std::string_view> tour =
      everything ? std::span<const std::string_view>(kLongTour) : std::span<const std::string_view>(kShortTour);

  const std::span<const Size> sizes = !chosenSizes.empty() ? std::span<const Size>(chosenSizes)
                                      : everything         ? std::span<const Size>(kLongSizes)
                                                           : std::span<const Size>(kSizes);

  List<std::string> failures;
  int plays = 0;
  for (const std::string& language : languages) {
    for (const Size size : sizes) {
      for (const std::string_view name : tour) {
        ScenarioOptions each;
        each.driver = options.driver;
        each.driver.language = language;
        each.driver.width = size.width;
        each.driver.height = size.height;
        each.driver.strictLayout = true;
        if (!options.driver.shots.empty()) {
          each.driver.shots =
              options.driver.shots / fmt::format("{}-{}x{}-{}", language, size.width, size.height, name);
          std::filesystem::create_directories(each.driver.shots);
        }
        ++plays;
        try {
          Scenario::All().at(std::string(name))->play(each);
        } catch (const std::exception& exception) {
          const std::string what = exception.what();
          failures.Add(fmt::format("{} in {} at {}x{}: {}", name, language, size.width, size.height,
                                   what.substr(0, what.find('\n'))));
          fmt::print(stderr, "{}\n", failures.Last());
        }
      }
    }
  }
  if (!failures.Empty()) Fail("{} of {} plays failed; the first: {}", failures.Count(), plays, failures[0]);
  return fmt::format("{} plays of {} scenarios in {} languages at {} sizes, every screen fitting", plays, tour.size(),
                     languages.Count(), sizes.size());
}

const Scenario kSweep(
    "sweep",
    "Plays the opening, the town, the menus, a fight and the shops in five scripts at 380x990, 445x990, "
    "540x1080 and 1280x720, with "
    "every text in its box and clear of the others; \"all\" plays every fixed scenario, at 450x1000 too, codes "
    "such as de-DE choose the languages (all 26 with \"all\"), and sizes such as 450x1000 the window shapes",
    Play, Scenario::Runs::Once);

}  // namespace
}  // namespace quennet
