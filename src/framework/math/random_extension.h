// Unbiased 64-bit random integers from any source of random bytes.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

#include "base/error.h"

namespace quennet::RandomExtensionMeths {

/// A value from `min` up to, but without, `max`. Each call of `nextByte` gives a random byte.
uint64_t NextLong(std::invocable auto& nextByte, int64_t min, int64_t max) {
  const uint64_t range = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
  if (range == 0) Fail("a random number was asked from an empty range");
  const uint64_t overRepresented = (0 - range) % range;
  uint64_t bits = 0;
  do {
    bits = 0;
    for (int shift = 0; shift < 64; shift += 8) bits |= uint64_t{static_cast<uint8_t>(nextByte())} << shift;
  } while (bits > ~overRepresented);
  return bits % range + static_cast<uint64_t>(min);
}

uint64_t RandomULong(std::invocable auto& nextByte, uint64_t max) {
  return NextLong(nextByte, 0, static_cast<int64_t>(max));
}

uint64_t RandomULong(std::invocable auto& nextByte) {
  return NextLong(nextByte, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

}  // namespace quennet::RandomExtensionMeths
