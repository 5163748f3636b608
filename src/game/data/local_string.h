// Text keys, and their texts in the current language.
#pragma once

#include <string>
#include <string_view>

#include "base/format.h"

namespace quennet {

struct LocalString {
  LocalString() = default;
  explicit LocalString(std::string key) : key(std::move(key)) {}

  /// The key itself: the lookup is `StaticConfig::GetStr`.
  static std::string TryGet(std::string key) { return key; }

  std::string key;
};

namespace StaticConfig {

/// "[unset]" for an empty key, and the key itself when the language has no such text.
std::string GetStr(std::string_view key);
inline std::string GetStr(const LocalString& text) { return GetStr(text.key); }

}  // namespace StaticConfig

/// The text of a key or `LocalString`, with its placeholders filled when there are arguments.
template <class Key, class... Args>
std::string Tr(const Key& key, const Args&... arguments) {
  if constexpr (sizeof...(Args) == 0) {
    return StaticConfig::GetStr(key);
  } else {
    return Format(StaticConfig::GetStr(key), arguments...);
  }
}

}  // namespace quennet
