// Base64 and raw DEFLATE. Bytes travel as std::string.
#pragma once

#include <string>
#include <string_view>

namespace quennet {

std::string ToBase64(std::string_view bytes);
/// Ignores white space; throws on anything else that is not Base64.
std::string FromBase64(std::string_view text);

/// Without header or checksum.
std::string Deflate(std::string_view bytes);
/// Throws when the data is damaged, cut short or would grow beyond `maxSize`.
std::string Inflate(std::string_view bytes, size_t maxSize = 64 << 20);

}  // namespace quennet
