// The name of the JSON type alone, for headers; its definition is slow to compile.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace quennet {

/// Objects keep their members in the order they were added.
using Json = nlohmann::ordered_json;

}  // namespace quennet
