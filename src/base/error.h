// The exception that all checked operations throw. It remembers where it arose.
#pragma once

#include <fmt/core.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quennet {

/// A type's or function's name as the source writes it, from the compiler's encoding of it.
std::string ReadableName(const char* encoded);

/// The call stack at the moment of construction. Capturing is cheap; names are looked up by `Text`.
class StackTrace {
 public:
  StackTrace();

  /// One function on each line, innermost first.
  std::string Text() const;

 private:
  std::vector<void*> frames;
};

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}

  StackTrace stack;
};

/// Throws an `Error` with the formatted message.
template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
  throw Error(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace quennet
