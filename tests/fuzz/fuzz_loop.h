// Runs a handler over many changed inputs, with a bound of time on each, and replays the inputs that once failed.
#pragma once

#include <functional>
#include <string>

#include "base/files.h"
#include "base/list.h"

namespace quennet {

/// Takes one input, and says whether it was read as sound rather than refused with a clear error. An exception that
/// leaves it is a fault: the game would not have caught it there.
using Feed = std::function<bool(const std::string& input)>;

/// QUENNET_FUZZ_COUNT, or a few hundred.
int FuzzCount();

struct FuzzOptions {
  float secondsPerInput = 10;
  /// Each seed's first line, which says what the rest is for, goes unchanged into the inputs made from it.
  bool keepFirstLine = false;
};

/// Feeds the seeds, then the inputs under tests/fuzz/fixtures/<kind>/ that once failed, then `FuzzCount()` inputs made
/// from the seeds under QUENNET_FUZZ_SEED (1 when absent). A hang or a sanitizer report ends the process; either way
/// the input is first written to fuzz-<kind>.failed in the working folder, ready to become a fixture.
void Fuzz(const std::string& kind, const List<std::string>& seeds, const Feed& feed, const FuzzOptions& options = {});

/// The texts of the files with that extension under a folder of the sources, such as "assets/cuts".
List<std::string> SourceTexts(const std::string& folder, const std::string& extension);
Path SourcePath(const std::string& relative);

}  // namespace quennet
