/*
 * Makes changed variants of the seeds. Next picks a seed, sets its first line aside when that must
 * stay, and passes the rest to Mutate, which applies one to four changes, each to the result of
 * the one before. ChangeOnce draws the kind of change. Below(n) often serves as an index, so n
 * must be above zero and the seed list must not be empty.
 */
#include "fuzz/mutator.h"

#include <array>

namespace quennet {
namespace {

// Four of these lie one step outside the signed 32-bit and 64-bit ranges.
constexpr std::array<const char*, 9> kNumbers = {
    "-1", "0", "2147483648", "-2147483649", "9223372036854775808", "-9223372036854775809", "1e308", "NaN", "99999999"};
constexpr std::array<char, 16> kSeparators = {'#', '_',  '&', '|', '$', '@', '=', ',',
                                              ':', '\n', '"', '{', '}', '[', ']', '\\'};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string Mutator::Next() {
  const std::string& seed = seeds[static_cast<int>(Below(seeds.Count()))];
  const size_t lineEnd = keepFirstLine ? seed.find('\n') : std::string::npos;
  if (lineEnd == std::string::npos) return Mutate(seed);
  // The newline goes with the kept part, so no change to the rest can alter where the first line
  // ends.
  return seed.substr(0, lineEnd + 1) + Mutate(seed.substr(lineEnd + 1));
}

std::string Mutator::Mutate(std::string text) {
  for (size_t changes = 1 + Below(4); changes > 0; --changes) ChangeOnce(text);
  return text;
}

void Mutator::ChangeOnce(std::string& text) {
  // Empty text gets 0, where inserting, replacing and truncating still work; the other cases check
  // for themselves.
  const size_t at = text.empty() ? 0 : Below(text.size());
  switch (Below(10)) {
    case 0:
      if (!text.empty()) text[at] = static_cast<char>(text[at] ^ (1 << Below(8)));
      break;
    case 1:
      text.insert(at, 1, Below(2) ? kSeparators[Below(kSeparators.size())] : static_cast<char>(Below(256)));
      break;
    case 2:
      if (!text.empty()) text.erase(at, 1 + Below(std::min<size_t>(text.size() - at, 16)));
      break;
    case 3: {
      // A piece of another seed, in place of a piece of this one.
      const std::string& other = seeds[static_cast<int>(Below(seeds.Count()))];
      if (other.empty()) break;
      const size_t from = Below(other.size());
      const std::string piece = other.substr(from, 1 + Below(std::min<size_t>(other.size() - from, 256)));
      // The extra one lets the length be zero, which inserts the piece without removing anything.
      text.replace(at, Below(std::min<size_t>(text.size() - at, 64) + 1), piece);
      break;
    }
    case 4: text.resize(at); break;
    case 5:
      if (!text.empty()) text.insert(at, text.substr(at, 1 + Below(std::min<size_t>(text.size() - at, 64))));
      break;
    case 6:
    case 7: ChangeNumber(text); break;
    case 8: ChangeString(text); break;
    default: RemoveField(text);
  }
}

void Mutator::ChangeNumber(std::string& text) {
  List<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only digits count, not signs or points: in a-12.5 the runs start at 2 and 5.
    if (IsDigit(text[i]) && (i == 0 || !IsDigit(text[i - 1]))) starts.Add(i);
  }
  if (starts.Empty()) return;
  const size_t start = starts[static_cast<int>(Below(starts.Count()))];
  size_t end = start;
  while (end < text.size() && IsDigit(text[end])) ++end;
  text.replace(start, end - start, kNumbers[Below(kNumbers.size())]);
}

void Mutator::ChangeString(std::string& text) {
  // Inside a JSON string when there is one, else anywhere: a very long run of one character or of many, or a deep
  // nest of brackets.
  const size_t quote = text.find('"', text.empty() ? 0 : Below(text.size()));
  const size_t at = quote == std::string::npos ? (text.empty() ? 0 : Below(text.size())) : quote + 1;
  const size_t length = Below(2) ? 70000 : 1 + Below(4096);
  constexpr std::array<char, 4> kOpenings = {'[', '{', '(', '<'};
  std::string filler(length, Below(3) == 0 ? kOpenings[Below(kOpenings.size())] : 'x');
  if (Below(3) == 0) {
    // Overwrites whichever filler was chosen, and keeps its length.
    for (char& c : filler) c = static_cast<char>(Below(256));
  }
  text.insert(std::min(at, text.size()), filler);
}

void Mutator::RemoveField(std::string& text) {
  // From one separator to the next of the same kind: a field of a line, a line, or a member of a JSON object.
  if (text.empty()) return;
  const char separator = Below(2) ? ',' : kSeparators[Below(kSeparators.size())];
  const size_t start = text.find(separator, Below(text.size()));
  if (start == std::string::npos) return;
  const size_t end = text.find(separator, start + 1);
  // The first separator goes and the second stays: a,b,c loses ,b and becomes a,c. Without a
  // second one, everything to the end goes.
  text.erase(start, (end == std::string::npos ? text.size() : end) - start);
}

}  // namespace quennet
