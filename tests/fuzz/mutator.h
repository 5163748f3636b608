// Seeded changes to a text: the bytes, and the numbers, strings and fields of the structure inside it.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "base/list.h"

namespace quennet {

class Mutator {
 public:
  /// The same seed and seeds give the same inputs. With `keepFirstLine`, each seed's first line stays as it is.
  Mutator(uint64_t seed, List<std::string> seeds, bool keepFirstLine = false)
      : random(seed), seeds(std::move(seeds)), keepFirstLine(keepFirstLine) {}

  /// One of the seeds, changed one to four times.
  std::string Next();
  /// That text changed one to four times, splices taken from the seeds.
  std::string Mutate(std::string text);

  /// Below `bound`, which is positive.
  size_t Below(size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(random); }

 private:
  void ChangeOnce(std::string& text);
  void ChangeNumber(std::string& text);
  void ChangeString(std::string& text);
  void RemoveField(std::string& text);

  std::mt19937_64 random;
  List<std::string> seeds;
  bool keepFirstLine;
};

}  // namespace quennet
