// Numbers as the player and the saves see them, and texts with numbered placeholders.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/list.h"

namespace quennet {

/// At most 7 significant digits for a float and 15 for a double; very large and very small values as "1.5E+20".
std::string ToText(float value);
std::string ToText(double value);

/// A number through a pattern: "0.0", "00" or "#,##0.##" by example, "F2" with fixed decimals, "N0" with thousands
/// separators, "D2" padded with zeros, "X8" in hexadecimal. Halves round away from zero.
std::string ToText(double value, std::string_view pattern);

class FormatArgument {
 public:
  template <std::integral Integer>
  FormatArgument(Integer number) : value(static_cast<int64_t>(number)) {}
  FormatArgument(bool flag) : value(flag ? "True" : "False") {}
  FormatArgument(char character) : value(std::string(1, character)) {}
  FormatArgument(float number) : value(number) {}
  FormatArgument(double number) : value(number) {}
  FormatArgument(const char* text) : value(text) {}
  FormatArgument(std::string_view text) : value(std::string(text)) {}
  FormatArgument(std::string text) : value(std::move(text)) {}

  std::string Text(std::string_view pattern) const;

 private:
  std::variant<int64_t, float, double, std::string> value;
};

/// Fills "{0}" and "{1:0.0}" in a text that is only known at run time; "{{" and "}}" are the braces themselves. Throws
/// on a malformed placeholder or one without an argument.
std::string FormatList(std::string_view text, const List<FormatArgument>& arguments);

template <class... Args>
std::string Format(std::string_view text, const Args&... arguments) {
  return FormatList(text, {FormatArgument(arguments)...});
}

}  // namespace quennet
