// The packed form of saves and map texts: Base64 of raw DEFLATE.
#pragma once

#include <string>
#include <string_view>

namespace quennet {

std::string CompressStr(std::string_view text);
/// The empty text stays empty. Throws when the text is damaged.
std::string DeCompressStr(std::string_view text);

}  // namespace quennet
