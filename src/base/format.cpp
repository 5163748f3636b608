/*
 * Turns numbers into text and fills numbered placeholders. FormatList picks an argument, whose
 * Text sends integers to IntegerText and floating values to ToText. Decimal patterns are read into
 * a Pattern, the number becomes a plain string of digits scaled by the pattern's decimals, and
 * Arrange puts in sign, separators and point. Rounding thus happens on decimal digits, not on
 * binary fractions.
 */
#include "base/format.h"

#include <cmath>

#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"

namespace quennet {
namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
constexpr int kMaxPatternDigits = 99;

std::string General(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero equals 0 as well, so it never prints as "-0".
  return value == 0 ? "0" : fmt::format("{:.{}G}", value, digits);
}

struct Pattern {
  int minWhole = 1;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool grouped = false;
};

Pattern ReadPattern(std::string_view pattern) {
  if (pattern.find_first_not_of("0#,.") == pattern.npos) {
    const std::string_view whole = pattern.substr(0, pattern.find('.'));
    // The min keeps substr in range when there is no point. "#,##0.##" gives one whole digit at
    // least, 0 to 2 decimals, and grouping.
    const std::string_view decimals = pattern.substr(std::min(whole.size() + 1, pattern.size()));
    return {static_cast<int>(std::ranges::count(whole, '0')), static_cast<int>(std::ranges::count(decimals, '0')),
            static_cast<int>(decimals.size()), Contains(whole, ",")};
  }
  const char kind = ToUpper(pattern).front();
  // Without a number, D means 1 digit and the others 2. A malformed number becomes -1, which fails
  // below.
  const int digits = pattern.size() > 1 ? TryParseInt(pattern.substr(1)).value_or(-1) : kind == 'D' ? 1 : 2;
  if (digits >= 0 && digits <= kMaxPatternDigits) {
    if (kind == 'D') return {.minWhole = std::max(digits, 1)};
    if (kind == 'F' || kind == 'N') return {1, digits, digits, kind == 'N'};
  }
  Fail("'{}' is not a number pattern", pattern);
}

/// The digits of a value that is not negative times 10 to the `decimals`, rounded as its decimal text would be.
std::string ScaledDigits(double magnitude, int decimals) {
  const List<std::string> parts = Split(fmt::format("{:.{}e}", magnitude, kDoubleDigits - 1), 'e');
  // The leading zero gives a carry somewhere to go: 9.99 to one decimal is "099" with a 9 cut off,
  // and becomes "100", read as 10.0.
  std::string digits = "0" + Replace(parts[0], ".", "");
  // Counts the leading zero, the digits before the point and the wanted decimals. 2.345 to 2
  // decimals has exponent 0, so 4 are kept: "0234", and the 5 after them makes it "0235".
  const int kept = ParseInt(parts[1]) + 2 + decimals;
  // Here the scaled value is below 0.1, too small to round up to 1.
  if (kept < 1) return "0";
  bool carry = kept < std::ssize(digits) && digits[kept] >= '5';
  digits.resize(kept, '0');
  for (auto digit = digits.rbegin(); carry; ++digit) {
    carry = *digit == '9';
    *digit = carry ? '0' : static_cast<char>(*digit + 1);
  }
  return digits;
}

std::string Arrange(bool negative, std::string digits, const Pattern& pattern) {
  // A value rounded to zero loses all its digits and with them its sign: -0.04 through "0.0" is
  // "0.0".
  digits.erase(0, digits.find_first_not_of('0'));
  const std::string sign = negative && !digits.empty() ? "-" : "";
  // Padding leaves enough digits to split: 0.05 through "0.00" arrives as "5", becomes "005" and
  // splits into "0" and "05".
  digits = fmt::format("{:0>{}}", digits, pattern.minWhole + pattern.maxDecimals);

  std::string whole = digits.substr(0, digits.size() - pattern.maxDecimals);
  std::string decimals = digits.substr(whole.size());
  while (std::ssize(decimals) > pattern.minDecimals && decimals.back() == '0') decimals.pop_back();
  // Going from the right leaves the positions still to come unmoved: 1234567 gets commas at 4,
  // then at 1.
  for (auto i = std::ssize(whole) - 3; pattern.grouped && i > 0; i -= 3) whole.insert(i, ",");
  return sign + whole + (decimals.empty() ? "" : "." + decimals);
}

std::string IntegerText(int64_t value, std::string_view pattern) {
  if (pattern.empty()) return std::to_string(value);
  if (pattern.front() == 'X' || pattern.front() == 'x') {
    const int width = std::clamp(TryParseInt(pattern.substr(1)).value_or(1), 1, kMaxPatternDigits);
    // The cast shows a negative number in two's complement over 64 bits, so -1 gives sixteen f's.
    const std::string digits = fmt::format("{:0{}x}", static_cast<uint64_t>(value), width);
    return pattern.front() == 'X' ? ToUpper(digits) : digits;
  }
  const Pattern parsed = ReadPattern(pattern);
  // Dropping the minus from the text, not negating, also works for the lowest int64_t. The added
  // zeros scale it as Arrange expects: 12 through "0.0" is "120".
  return Arrange(value < 0, Replace(std::to_string(value), "-", "") + std::string(parsed.maxDecimals, '0'), parsed);
}

}  // namespace

std::string ToText(float value) { return General(value, kFloatDigits); }

std::string ToText(double value) { return General(value, kDoubleDigits); }

std::string ToText(double value, std::string_view pattern) {
  // NaN and the infinities have no digits to arrange, so they print by name whatever the pattern.
  if (pattern.empty() || !std::isfinite(value)) return ToText(value);
  if (ToUpper(pattern).front() == 'X') return IntegerText(TruncateToInt64(value), pattern);
  const Pattern parsed = ReadPattern(pattern);
  return Arrange(value < 0, ScaledDigits(std::abs(value), parsed.maxDecimals), parsed);
}

std::string FormatArgument::Text(std::string_view pattern) const {
  if (const auto* number = std::get_if<int64_t>(&value)) return IntegerText(*number, pattern);
  if (const auto* number = std::get_if<double>(&value)) return ToText(*number, pattern);
  if (const auto* number = std::get_if<float>(&value)) {
    // Going through its text keeps 0.35f from rounding as 0.3499999.
    return pattern.empty() ? ToText(*number) : ToText(ParseDouble(ToText(*number)), pattern);
  }
  return std::get<std::string>(value);
}

std::string FormatList(std::string_view text, const List<FormatArgument>& arguments) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool doubled = (c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c;
    if (c != '{' || doubled) {
      result += c;
      i += doubled;
      continue;
    }
    const size_t close = text.find('}', i);
    const std::string_view placeholder = text.substr(i + 1, close - i - 1);
    const size_t colon = placeholder.find(':');
    const int index = TryParseInt(placeholder.substr(0, colon)).value_or(-1);
    // The check on `close` matters by itself: an unclosed "{0" still yields a valid index.
    if (close == text.npos || !arguments.HasIndex(index)) Fail("cannot fill {{{}}} in '{}'", placeholder, text);
    result += arguments[index].Text(colon == text.npos ? "" : placeholder.substr(colon + 1));
    i = close;
  }
  return result;
}

}  // namespace quennet
