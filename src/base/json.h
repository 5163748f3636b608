// JSON values. Include this from source files only; headers include json_fwd.h.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_fwd.h"

namespace quennet {

/// Throws when the text is malformed or nested absurdly deep. Comments are allowed.
Json ParseJson(std::string_view text);
std::optional<Json> TryParseJson(std::string_view text);
/// Compact text. Bytes that are not UTF-8 are replaced rather than refused.
std::string JsonText(const Json& value);

}  // namespace quennet
