/*
 * Cuts words, names and numbers off UTF-8 text and converts numeric text to values. The cutters go
 * through `Eat`, which moves the caller's string past the piece it returns; the overloads with a
 * position cut from a slice and advance `at` by the piece's size. `EatI64` and `EatHexU64` join
 * both halves: `EatNumSeq` settles the extent and kind of a number, and a `TryParse` reader must
 * then accept the cut text.
 */
#include "framework/text/str_conv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quennet::StrConv {
namespace {

bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsIdentChar(uint8_t c) { return IsAZaz(c) || Is09(c) || c == '_'; }

JUtf8String Eat(JUtf8String& str, int64_t count) {
  const JUtf8String piece = str.Slice(0, count);
  str = str.Slice(count);
  return piece;
}

template <class Predicate>
JUtf8String EatWhile(JUtf8String& str, Predicate accepts) {
  const std::string_view text = str.View();
  return Eat(str, std::find_if_not(text.begin(), text.end(), accepts) - text.begin());
}

/// Removes a leading sign, and tells whether it was a minus.
bool StripSign(std::string_view& text) {
  const bool negative = text.starts_with('-');
  if (!text.empty() && IsSign(text[0])) text.remove_prefix(1);
  return negative;
}

bool StripHexPrefix(std::string_view& text) {
  const bool found = text.starts_with("0x") || text.starts_with("0X");
  if (found) text.remove_prefix(2);
  return found;
}

// Stops at the first byte that is no digit of `base`, with `value` holding the digits before it.
// No digits at all read as 0 and succeed, so the public readers check for an empty text
// themselves.
bool ReadDigits(std::string_view digits, int base, uint64_t& value) {
  value = 0;
  for (const char c : digits) {
    int digit = 0;
    if (!TryNumberFromHexChar(c, digit) || digit >= base) return false;
    value = value * base + digit;
  }
  return true;
}

bool ReadUnsigned(std::string_view text, uint64_t& value) {
  const int base = StripHexPrefix(text) ? 16 : 10;
  return ReadDigits(text, base, value);
}

/// Reads as `TryParseI64` does, but an exponent that could wrap becomes one far beyond the range of a double.
bool ReadExponent(std::string_view text, int64_t& exponent) {
  // Fifteen digits stay below 2^60 even in hexadecimal, so they cannot have wrapped. `kHuge` in
  // turn leaves room for `TryParseF64` to subtract its decimals without overflow.
  constexpr size_t kSafeDigits = 15;
  constexpr int64_t kHuge = int64_t{1} << 60;
  if (!TryParseI64(JUtf8String(text), exponent)) {
    exponent = 0;
    return false;
  }
  // Only significant digits count towards the limit, so the sign, the prefix and leading zeros go
  // first: twenty zeros and a 5 are still 5.
  const bool negative = StripSign(text);
  StripHexPrefix(text);
  while (text.starts_with('0')) text.remove_prefix(1);
  if (text.size() > kSafeDigits) exponent = negative ? -kHuge : kHuge;
  return true;
}

}  // namespace

bool TryNumberFromDecChar(uint8_t c, int& num) {
  num = Is09(c) ? c - ascii_0 : 0;
  return Is09(c);
}

bool TryNumberFromHexChar(uint8_t c, int& num) {
  if (TryNumberFromDecChar(c, num)) return true;
  // Clearing the case bit folds 'f' (0x66) to 'F' (0x46), and 0x46 - 0x41 + 10 is 15. For other
  // bytes `num` stays at the 0 set above.
  if (IsHexChar(c)) num = (c & ascii_upper_case_mask_i32) - ascii_A + 10;
  return IsHexChar(c);
}

JUtf8String EatWord(JUtf8String& str, std::string_view separators) {
  return EatWhile(str, [&](char c) { return separators.find(c) == separators.npos; });
}

JUtf8String EatLine(JUtf8String& str) { return EatWord(str, "\n\r#"); }

JUtf8String EatIdent(JUtf8String& str) { return EatWhile(str, IsIdentChar); }

JUtf8String EatIdentAllowNonAscii(JUtf8String& str) {
  return EatWhile(str, [](uint8_t c) { return IsIdentChar(c) || c >= 0x80; });
}

// `kind` stays Invalid while only digits have been seen; a prefix, a point or an exponent settles
// it earlier. For "1.5e-3x" the cut is "1.5e-3", a Float, and "x" stays in `str`.
NumSeq EatNumSeq(JUtf8String& str, JUtf8String& numSeq, bool& acceptHex) {
  NumSeq kind = NumSeq::Invalid;
  std::string_view rest = str.View();
  StripSign(rest);
  const size_t unsignedSize = rest.size();
  if (StripHexPrefix(rest)) {
    acceptHex = true;
    kind = NumSeq::Integer;
  }

  bool digitSeen = false;
  bool exponentSeen = false;
  for (; !rest.empty(); rest.remove_prefix(1)) {
    const char c = rest[0];
    if (Is09(c)) {
      digitSeen = true;
    } else if (c == '.' && !exponentSeen) {
      // A second point, or one after a "0x" prefix, ends the number: "1.2.3" is cut to "1.2" and
      // leaves ".3".
      if (kind != NumSeq::Invalid) break;
      kind = NumSeq::Float;
    } else if (acceptHex) {
      if (!IsHexChar(c)) break;
    } else {
      if (ToLower(c) != 'e' || !digitSeen || exponentSeen || rest.size() < 2) break;
      // Steps over the 'e' here, so that the loop's own step takes the sign.
      if (IsSign(rest[1])) rest.remove_prefix(1);
      exponentSeen = true;
      kind = NumSeq::Float;
    }
  }

  // Measured from what is left, so the sign and prefix are part of the cut. A lone sign is cut as
  // well, but remains Invalid.
  numSeq = Eat(str, str.count - std::ssize(rest));
  return kind == NumSeq::Invalid && rest.size() < unsignedSize ? NumSeq::Integer : kind;
}

NumSeq EatNumSeq(JUtf8String& str, JUtf8String& numSeq) {
  bool acceptHex = false;
  return EatNumSeq(str, numSeq, acceptHex);
}

bool EatI64(JUtf8String& str, int64_t& value) {
  JUtf8String numSeq;
  if (EatNumSeq(str, numSeq) == NumSeq::Integer && TryParseI64(numSeq, value)) return true;
  value = 0;
  return false;
}

bool EatHexU64(JUtf8String& str, uint64_t& value) {
  JUtf8String numSeq;
  bool acceptHex = true;
  if (EatNumSeq(str, numSeq, acceptHex) == NumSeq::Integer && TryParseHexU64(numSeq, value)) return true;
  value = 0;
  return false;
}

JUtf8String EatLine(JUtf8String str, int64_t& at) {
  if (at < 0 || at >= str.count) return {};
  JUtf8String rest = str.Slice(at);
  const JUtf8String line = EatLine(rest);
  // Leaves `at` on the line break or '#', which the caller has to step over; otherwise the next
  // call returns an empty line.
  at += line.count;
  return line;
}

bool EatName(JUtf8String str, int64_t& at, JUtf8String& nameEaten) {
  nameEaten = {};
  if (at < 0 || at >= str.count) return false;
  const char quote = str.View()[at];
  const bool quoted = quote == ascii_doubleQuote || quote == '\'';
  if (quoted) ++at;

  JUtf8String rest = str.Slice(at);
  // Inside quotes, blanks and '#' belong to the name: `"a b"` read from 0 gives `a b` and moves
  // `at` to 5, past the closing quote.
  nameEaten = EatWord(rest, quoted ? std::string{quote, '\r', '\n'} : "\t\n\r #");
  at += nameEaten.count;
  // The end of the text closes an open quote. An unquoted read that starts on a separator succeeds
  // with an empty name and does not move `at`.
  if (!quoted || rest.count == 0) return true;
  if (!rest.View().starts_with(quote)) return false;
  ++at;
  return true;
}

bool TryParseI64(JUtf8String text, int64_t& value) {
  std::string_view digits = text.View();
  const bool negative = StripSign(digits);
  uint64_t magnitude = 0;
  const bool whole = ReadUnsigned(digits, magnitude);
  // Negating while still unsigned lets "-9223372036854775808" through without signed overflow.
  value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
  return whole && text.count > 0;
}

bool TryParseU64(JUtf8String text, uint64_t& value) { return ReadUnsigned(text.View(), value) && text.count > 0; }

bool TryParseHexU64(JUtf8String text, uint64_t& value) {
  std::string_view digits = text.View();
  if (digits.starts_with('+')) digits.remove_prefix(1);
  return ReadDigits(digits, 16, value) && text.count > 0;
}

bool TryParseF64(JUtf8String text, double& value) {
  std::string_view rest = text.View();
  const bool negative = StripSign(rest);

  // Gathers the digits without the point and counts the decimals: "-1.25e3" becomes "0125" with 2
  // decimals and exponent 3, so `strtod` reads "0125e1", which is 1250, and the sign comes last.
  // The leading zero gives `strtod` a digit even when the text has none.
  std::string digits = "0";
  int64_t decimals = 0;
  for (bool pointSeen = false; !rest.empty(); rest.remove_prefix(1)) {
    if (Is09(rest[0])) {
      digits += rest[0];
      if (pointSeen) ++decimals;
    } else if (rest[0] == '.' && !pointSeen) {
      pointSeen = true;
    } else {
      break;
    }
  }
  int64_t exponent = 0;
  // With a bad exponent, `value` is still the number before the 'e', since `exponent` is then 0.
  const bool whole = rest.empty() || (ToLower(rest[0]) == 'e' && ReadExponent(rest.substr(1), exponent));

  // Written without a decimal point, so that the locale has no say.
  value = std::strtod((digits + 'e' + std::to_string(exponent - decimals)).c_str(), nullptr);
  if (std::isinf(value)) {
    value = 0;
    return false;
  }
  if (negative) value = -value;
  return whole && text.count > 0;
}

}  // namespace quennet::StrConv
