// The log, and the guard that turns an exception into a log entry.
#pragma once

#include <fmt/core.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace quennet {

/// The numbers are written into error reports.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogEntry {
  LogType type = LogType::Log;
  std::string message;
  /// Empty for plain messages and warnings.
  std::string stackTrace;

  bool IsError() const { return type == LogType::Error || type == LogType::Exception; }
};

/// Writes to standard error, from any thread. An error stops the game for the player, so whatever can be recovered
/// from is a warning. Texts that are not literals go in as arguments: `Log::Info("{}", text)`.
class Log {
 public:
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Log, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Error, fmt::format(format, std::forward<Args>(args)...));
  }
  static void Exception(const std::exception& exception);
  static void Write(LogType type, std::string_view message);
};

/// While it lives, hears every entry logged on the thread that made it. Plain messages reach standard error only when
/// the environment has QUENNET_LOG=all; hooks always hear them.
class LogHook {
 public:
  explicit LogHook(std::function<void(const LogEntry&)> listener);
  ~LogHook();
  LogHook(const LogHook&) = delete;
  LogHook& operator=(const LogHook&) = delete;

  /// Hands an entry to this thread's hooks. What a hook logs itself is not handed back to it.
  static void Publish(const LogEntry& entry);

 private:
  std::function<void(const LogEntry&)> listener;
  bool listening = false;
};

/// Runs `callback`. An exception ends it, is logged and goes no further; the result tells whether it ran to its end.
template <class Callback>
bool Guard(Callback&& callback) {
  try {
    callback();
    return true;
  } catch (const std::exception& exception) {
    Log::Exception(exception);
    return false;
  }
}

}  // namespace quennet
