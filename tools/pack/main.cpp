// quennet-pack: turns the asset sources into what the game loads.
#include <fmt/core.h>

#include <cstdio>

#include "pack/steps.h"

namespace quennet {
namespace {

// Makes the output folder match `packer.files`: leftovers of earlier runs are deleted.
void Write(const Packer& packer, const Path& output) {
  // Collected first and removed afterwards, so the folder does not change while it is being
  // walked.
  std::vector<Path> stale;
  create_directories(output);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(output)) {
    if (entry.is_regular_file() && !packer.files.contains(entry.path().lexically_relative(output))) {
      stale.push_back(entry.path());
    }
  }
  for (const Path& file : stale) remove(file);

  for (const auto& [path, bytes] : packer.files) {
    // A file that already holds the same bytes is not written again and keeps its time stamp.
    if (TryReadFile(output / path) != bytes) WriteFile(output / path, bytes);
  }
  WriteFile(output / "resources.pak", Archive::Serialize(packer.resources));
}

// Returns 2 for wrong arguments, 1 when there are mistakes and 0 on success. Without --keep-going
// a mistake stops the run before `Write`, so the previous output stays untouched.
int Run(const List<std::string>& arguments) {
  const bool keepGoing = arguments.Count() == 4 && arguments[3] == "--keep-going";
  if (arguments.Count() != 3 && !keepGoing) {
    fmt::print(stderr,
               "usage: quennet-pack SOURCES OUTPUT CACHE [--keep-going]\n"
               "  --keep-going  report mistakes, but pack the rest and succeed\n");
    return 2;
  }

  Packer packer(arguments[0], arguments[2]);
  PackAll(packer);
  for (const std::string& warning : packer.warnings) fmt::print(stderr, "warning: {}\n", warning);
  for (const std::string& mistake : packer.mistakes) fmt::print(stderr, "{}\n", mistake);
  if (!packer.mistakes.Empty() && !keepGoing) return 1;
  Write(packer, arguments[1]);
  return 0;
}

}  // namespace
}  // namespace quennet

int main(int argc, char** argv) {
  try {
    // Leaves out the program's name, so `arguments[0]` is SOURCES.
    return quennet::Run({argv + 1, argv + argc});
  } catch (const std::exception& exception) {
    fmt::print(stderr, "quennet-pack: {}\n", exception.what());
    return 1;
  }
}
