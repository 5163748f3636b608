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

/// The sign before a number's decimals in the language that texts are now spoken in.
std::string_view ShownDecimalSign();
/// A number as the player reads it: `ToText` with the signs of that language. Saves and data never take it.
std::string ShownNumber(double value, std::string_view pattern = "");
std::string ShownNumber(float value, std::string_view pattern = "");

/// The text of a key or `LocalString`, with its placeholders filled when there are arguments; their numbers are written
/// as `ShownNumber` writes them.
template <class Key, class... Args>
std::string Tr(const Key& key, const Args&... arguments) {
  if constexpr (sizeof...(Args) == 0) {
    return StaticConfig::GetStr(key);
  } else {
    return FormatList(StaticConfig::GetStr(key), {FormatArgument(arguments)...}, ShownDecimalSign());
  }
}

}  // namespace quennet
