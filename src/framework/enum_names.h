// Enum members by the names that scripts and asset files give them.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quennet {

/// `names` lists the members in order, from 0.
template <class Enum>
std::optional<Enum> MemberNamed(std::span<const std::string_view> names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

}  // namespace quennet
