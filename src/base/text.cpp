/*
 * Cuts, joins, compares and recodes text byte by byte, without regard to locale. `Split` and
 * `Join` together make `Replace`, `Words` and `WordIndex` share one notion of a word, and
 * `TakeCharacter` does the checking for `DecodeUtf8`. The functions keep no state and return new
 * strings, so results do not depend on the life of their arguments.
 */
#include "base/text.h"

#include <fmt/format.h>

#include <bit>

namespace quennet {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\f\v";
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Bytes of multi-byte characters lie outside both letter ranges and pass unchanged.
std::string ShiftLetters(std::string_view text, char fromA, char toA) {
  std::string result(text);
  for (char& c : result) {
    if (c >= fromA && c < fromA + 26) c = static_cast<char>(c - fromA + toA);
  }
  return result;
}

std::string_view LeadingDigits(std::string_view text) { return text.substr(0, text.find_first_not_of("0123456789")); }

/// Takes one character off the front of `text`, which is not empty.
char32_t TakeCharacter(std::string_view& text) {
  constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<unsigned char>(text.front());
  // The number of leading one bits gives the length: 0 for ASCII, 2 to 4 for a longer character. A
  // single one marks a continuation byte, which cannot come first.
  const int length = std::countl_one(lead);
  text.remove_prefix(1);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacementCharacter;

  // For E2 82 AC the length is 3 and the lead leaves 2; the next bytes make it 0x82 and then
  // 0x20AC, the euro sign.
  char32_t character = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // The byte that does not fit stays in `text` and is read afresh: C3 41 gives U+FFFD and then
    // "A".
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacementCharacter;
    character = character << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  // The table refuses characters written longer than needed: C0 80 would be 0, below the 0x80 that
  // two bytes start at.
  return character < kSmallestOfLength[length] || character > 0x10FFFF || surrogate ? kReplacementCharacter : character;
}

}  // namespace

List<std::string> Split(std::string_view text, char separator) { return Split(text, std::string_view(&separator, 1)); }

List<std::string> Split(std::string_view text, std::string_view separator) {
  List<std::string> pieces;
  // An empty separator would be found at 0 for ever, so it skips the loop and the whole text is
  // the one piece.
  for (size_t end; !separator.empty() && (end = text.find(separator)) != text.npos;) {
    pieces.Add(std::string(text.substr(0, end)));
    text.remove_prefix(end + separator.size());
  }
  pieces.Add(std::string(text));
  return pieces;
}

List<std::string> Words(std::string_view text) {
  List<std::string> words;
  for (size_t start; (start = text.find_first_not_of(kWhiteSpace)) != text.npos;) {
    // At the last word the search gives `npos`; the count is then too large and `substr` cuts it
    // to what is left.
    const std::string_view word = text.substr(start, text.find_first_of(kWhiteSpace, start) - start);
    words.Add(std::string(word));
    text.remove_prefix(start + word.size());
  }
  return words;
}

// Cuts words just as `Words` does, without building the list; the two must stay in step. An empty
// `word` gives -1, as no word found is empty.
int WordIndex(std::string_view text, std::string_view word) {
  int index = 0;
  for (size_t start; (start = text.find_first_not_of(kWhiteSpace)) != text.npos; ++index) {
    const std::string_view found = text.substr(start, text.find_first_of(kWhiteSpace, start) - start);
    if (found == word) return index;
    text.remove_prefix(start + found.size());
  }
  return -1;
}

std::string Join(const List<std::string>& pieces, std::string_view separator) {
  return fmt::format("{}", fmt::join(pieces.Items(), separator));
}

std::string Join(const List<int>& numbers, std::string_view separator) {
  return fmt::format("{}", fmt::join(numbers.Items(), separator));
}

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == text.npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1));
}

// Matches are taken from the left and what is put in is not searched again: "aaa" with "aa" to "b"
// gives "ba". An empty `from` changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  return Join(Split(text, from), to);
}

std::string ToLower(std::string_view text) { return ShiftLetters(text, 'A', 'a'); }

std::string ToUpper(std::string_view text) { return ShiftLetters(text, 'a', 'A'); }

bool NaturalLess(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    std::string_view x = LeadingDigits(a), y = LeadingDigits(b);
    if (x.empty() || y.empty()) x = a.substr(0, 1), y = b.substr(0, 1);
    // Between numbers without leading zeros the one with fewer digits is smaller, so "2" comes
    // before "10". Comparing text avoids overflow on long runs.
    if (x != y) return x.size() != y.size() ? x.size() < y.size() : x < y;
    a.remove_prefix(x.size());
    b.remove_prefix(y.size());
  }
  // One side is used up here, so the shorter text comes first, and equal texts give false, as
  // sorting needs.
  return a.size() < b.size();
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) characters += TakeCharacter(text);
  return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
  constexpr unsigned kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
  std::string text;
  for (const char32_t c : characters) {
    // Counts the bytes after the lead. U+20AC has 2, so the lead is 0xE0 | 2 = E2, followed by 82
    // and AC.
    const int following = (c >= 0x80) + (c >= 0x800) + (c >= 0x10000);
    text += static_cast<char>(kLeadMarks[following] | c >> 6 * following);
    for (int i = following - 1; i >= 0; --i) text += static_cast<char>(0x80 | (c >> 6 * i & 0x3F));
  }
  return text;
}

}  // namespace quennet
