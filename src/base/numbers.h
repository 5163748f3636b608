// The one place where numbers are parsed, rounded and turned into integers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quennet {

/// White space around the number and a sign are allowed; anything else, or a value out of range, is not a number.
std::optional<int> TryParseInt(std::string_view text);
std::optional<int64_t> TryParseInt64(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);

/// As above, but these throw when the text is not a number.
int ParseInt(std::string_view text);
int64_t ParseInt64(std::string_view text);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);

/// To the nearest whole number, halves to even.
float Round(float value);
double Round(double value);

/// These saturate at the ends of the integer's range, and give 0 for NaN.
int TruncateToInt(double value);
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);
int64_t TruncateToInt64(double value);

/// Integer division that throws on a divisor of 0.
int Divide(int dividend, int divisor);

/// The number behind an enum member.
template <class Enum>
constexpr int Number(Enum member) {
  return static_cast<int>(member);
}

}  // namespace quennet
