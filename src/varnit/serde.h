// Turns the report library's records into text.
#pragma once

#include <string>
#include <string_view>

#include "varnit/varnit.h"

namespace quennet::varnit {

std::string Serialize(const HostSystemInfo& info);
std::string Serialize(const GameReport& report);

/// A lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace quennet::varnit
