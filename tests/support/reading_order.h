// Where a sign shows beside its number in a text that may read from the right.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"
#include "engine/text/markup.h"

namespace quennet::testing_support {

/// The signed numbers of a text ("+20", "-4") whose sign the text layout would show after the digits, as "20+",
/// each with the words before it; empty when every sign stands before its digits.
///
/// A sign and the digits after it take the direction of the nearest strong letter before them on their line: after
/// a letter written from the left (or a left-to-right mark) they read "+20", after one written from the right
/// "20+". With none before them, they take the line's direction, which is that of its first strong letter, or of the
/// line above where it has none. A sign right after a letter or digit is a hyphen ("1-2") and is not looked at.
inline std::string SignsShownAfterTheirDigits(std::string_view rich) {
  enum class Strong { none, left, right };
  const auto isMark = [](char32_t c) { return c == 0x200E || c == 0x200F || c == 0x061C; };
  const auto strength = [](char32_t c) {
    if (c == 0x200E) return Strong::left;
    if (c == 0x200F || c == 0x061C) return Strong::right;
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
      return Strong::right;
    const bool latin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7);
    return latin && c != 0xF7 ? Strong::left : Strong::none;
  };
  const auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  const std::u32string text = DecodeUtf8(Markup::Parse(rich, 1).plain);
  std::string faults;
  Strong lineDirection = Strong::left;
  for (size_t begin = 0; begin <= text.size();) {
    const size_t end = std::min(text.find(U'\n', begin), text.size());
    for (size_t at = begin; at < end; ++at) {
      if (const Strong found = strength(text[at]); found != Strong::none) {
        lineDirection = found;
        break;
      }
    }
    Strong last = lineDirection;
    for (size_t at = begin; at < end; ++at) {
      const char32_t c = text[at];
      if (const Strong found = strength(c); found != Strong::none) last = found;
      const bool sign = c == U'+' || c == U'-' || c == U'\u2212';
      if (!sign || at + 1 >= end || !isDigit(text[at + 1]) || last != Strong::right) continue;
      const char32_t before = at > begin ? text[at - 1] : U' ';
      if (isDigit(before) || (strength(before) != Strong::none && !isMark(before))) continue;
      const size_t from = std::max(begin + 12, at) - 12, to = std::min(at + 4, end);
      faults += (faults.empty() ? "" : " | ") + EncodeUtf8(text.substr(from, to - from));
    }
    begin = end + 1;
  }
  return faults;
}

}  // namespace quennet::testing_support
