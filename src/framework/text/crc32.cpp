/*
 * Computes the reflected CRC-32 a byte at a time through a table built at compile time; the buffer
 * overloads add the complements that the single-byte step leaves to its caller.
 */
#include "framework/text/crc32.h"

#include <array>

#include "base/error.h"

namespace quennet::Crc32Helper {
namespace {

constexpr uint32_t kPolynomial = 0xEDB88320;

constexpr auto crcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < table.size(); ++n) {
    table[n] = n;
    for (int bit = 0; bit < 8; ++bit) table[n] = (table[n] >> 1) ^ (table[n] & 1 ? kPolynomial : 0);
  }
  return table;
}();

}  // namespace

uint32_t UpdateCrc32(uint32_t crc32, std::string_view buffer) {
  // Takes back the closing complement of an earlier result, so that chunks can be chained; an
  // empty buffer returns `crc32` unchanged.
  crc32 ^= BitMask;
  for (const uint8_t byte : buffer) crc32 = UpdateCrc32(crc32, byte);
  return crc32 ^ BitMask;
}

uint32_t UpdateCrc32(uint32_t crc32, std::string_view buffer, uint32_t offset, int length) {
  if (length <= 0) return crc32;
  if (size_t{offset} + length > buffer.size()) Fail("{} bytes from {} lie outside {}", length, offset, buffer.size());
  return UpdateCrc32(crc32, buffer.substr(offset, length));
}

uint32_t UpdateCrc32(uint32_t crc32, uint8_t value) { return crcTable[(crc32 ^ value) & 0xFF] ^ (crc32 >> 8); }

}  // namespace quennet::Crc32Helper
