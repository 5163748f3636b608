// The packed form of saves and map texts: Base64 of raw DEFLATE.
#pragma once

#include <string>
#include <string_view>

#include "base/codec.h"

namespace quennet {

inline std::string CompressStr(std::string_view text) { return ToBase64(Deflate(text)); }
/// The empty text stays empty. Throws when the text is damaged.
inline std::string DeCompressStr(std::string_view text) { return text.empty() ? "" : Inflate(FromBase64(text)); }

}  // namespace quennet
