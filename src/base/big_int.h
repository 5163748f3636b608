// Integers of any size, for damage totals.
#pragma once

#include <gmpxx.h>

#include <optional>
#include <string>
#include <string_view>

namespace quennet {

/// Name the type of a result (`BigInt sum = a + b`): with `auto` it would refer to its operands.
using BigInt = mpz_class;

/// Drops the fraction. An infinite value counts as the largest finite one, and NaN as 0.
BigInt ToBigInt(double value);
/// Decimal digits with an optional minus sign.
std::optional<BigInt> TryParseBigInt(std::string_view text);
BigInt ParseBigInt(std::string_view text);
inline std::string ToText(const BigInt& value) { return value.get_str(); }

}  // namespace quennet
