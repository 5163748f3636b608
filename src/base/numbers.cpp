/*
 * Parses numbers and narrows floating values to integers through a few templates, which the public
 * functions instantiate. Parse adds a throw to TryParse, and Saturate does the final cast for the
 * truncating and rounding functions. from_chars ignores the locale, so "1.5" reads the same
 * everywhere.
 */
#include "base/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/error.h"
#include "base/text.h"

namespace quennet {
namespace {

template <class T>
std::optional<T> TryParse(std::string_view source) {
  const std::string text = Trim(source);
  // from_chars refuses a plus, so one is skipped, but not before a minus, or "+-5" would pass as
  // -5.
  const char* first = text.data() + (text.starts_with('+') && !text.starts_with("+-"));
  const char* last = text.data() + text.size();
  T value{};
  const auto [end, error] = std::from_chars(first, last, value);
  // Stopping early means trailing characters, as in "12abc".
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

template <class T>
T Parse(std::string_view text, std::string_view what) {
  const std::optional<T> value = TryParse<T>(text);
  if (!value) Fail("'{}' is not {}", text, what);
  return *value;
}

template <class T>
T Saturate(double value) {
  using Limits = std::numeric_limits<T>;
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // The highest int64_t rounds up to 2^63 as a double, one beyond the range, so equality must
  // saturate too.
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  return static_cast<T>(value);
}

// The wider result makes Divide work in 64 bits, where the lowest int over -1 is 2147483648 and
// can then be capped.
int64_t Divisor(int divisor) {
  if (divisor == 0) Fail("division by zero");
  return divisor;
}

}  // namespace

std::optional<int> TryParseInt(std::string_view text) { return TryParse<int>(text); }
std::optional<int64_t> TryParseInt64(std::string_view text) { return TryParse<int64_t>(text); }
std::optional<float> TryParseFloat(std::string_view text) { return TryParse<float>(text); }
std::optional<double> TryParseDouble(std::string_view text) { return TryParse<double>(text); }

int ParseInt(std::string_view text) { return Parse<int>(text, "an integer"); }
int64_t ParseInt64(std::string_view text) { return Parse<int64_t>(text, "an integer"); }
float ParseFloat(std::string_view text) { return Parse<float>(text, "a number"); }
double ParseDouble(std::string_view text) { return Parse<double>(text, "a number"); }

float Round(float value) { return std::nearbyint(value); }
// Follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5 gives 4.
double Round(double value) { return std::nearbyint(value); }

int TruncateToInt(double value) { return Saturate<int>(value); }
int RoundToInt(double value) { return Saturate<int>(Round(value)); }
// Rounding comes before the cast, which drops fractions toward zero: -2.5 gives -3 here but -2
// from TruncateToInt.
int FloorToInt(double value) { return Saturate<int>(std::floor(value)); }
int CeilToInt(double value) { return Saturate<int>(std::ceil(value)); }
int64_t TruncateToInt64(double value) { return Saturate<int64_t>(value); }

// Only the lowest int over -1 gives a quotient beyond int.
int Divide(int dividend, int divisor) {
  return static_cast<int>(std::min<int64_t>(dividend / Divisor(divisor), std::numeric_limits<int>::max()));
}

}  // namespace quennet
