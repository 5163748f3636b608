#include "base/big_int.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/error.h"
#include "base/text.h"

namespace quennet {

BigInt ToBigInt(double value) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  return {std::isnan(value) ? 0 : std::clamp(value, -kLargest, kLargest)};
}

std::optional<BigInt> TryParseBigInt(std::string_view text) {
  const std::string number = Trim(text);
  const size_t firstDigit = number.starts_with('-');
  if (number.size() == firstDigit || number.find_first_not_of("0123456789", firstDigit) != number.npos) return {};
  return BigInt(number, 10);
}

BigInt ParseBigInt(std::string_view text) {
  const std::optional<BigInt> value = TryParseBigInt(text);
  if (!value) Fail("'{}' is not an integer", text);
  return *value;
}

}  // namespace quennet
