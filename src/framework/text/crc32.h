// The common CRC-32, by which a save is compared with its cloud copy.
#pragma once

#include <cstdint>
#include <string_view>

namespace quennet::Crc32Helper {

inline constexpr uint32_t BitMask = 0xFFFFFFFF;

/// Start from 0, or from the result over the bytes that came before.
uint32_t UpdateCrc32(uint32_t crc32, std::string_view buffer);
uint32_t UpdateCrc32(uint32_t crc32, std::string_view buffer, uint32_t offset, int length);
/// The bare register step: the caller complements the register before the first byte and after the last.
uint32_t UpdateCrc32(uint32_t crc32, uint8_t value);

}  // namespace quennet::Crc32Helper
