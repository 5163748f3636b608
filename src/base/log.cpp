/*
 * Builds log entries and passes them through Emit, first to standard error and then to the hooks
 * of the current thread.
 */
#include "base/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/breadcrumb.h"
#include "base/error.h"

namespace quennet {
namespace {

// Borrowed pointers, one list per thread and hence no lock. A hook must be destroyed on the thread
// that made it, or its pointer stays in that list.
thread_local std::vector<LogHook*> hooks;

bool PrintsEverything() {
  const char* setting = std::getenv("QUENNET_LOG");
  return setting && std::string_view(setting) == "all";
}

void Emit(const LogEntry& entry, bool routine = false) {
  if (!routine || PrintsEverything()) {
    const char* label = entry.IsError() ? "error: " : entry.type == LogType::Warning ? "warning: " : "";
    std::fputs(fmt::format("{}{}\n{}", label, entry.message, entry.stackTrace).c_str(), stderr);
  }
  LogHook::Publish(entry);
}

}  // namespace

void Log::Write(LogType type, std::string_view message) {
  LogEntry entry{type, std::string(message)};
  if (entry.IsError()) entry.stackTrace = StackTrace().Text();
  Emit(entry, type == LogType::Log);
}

// Typed as a warning but routine, so it prints only when everything does.
void WriteBreadcrumb(std::string message) { Emit({LogType::Warning, std::move(message)}, true); }

void Log::Exception(const std::exception& exception) {
  const auto* own = dynamic_cast<const quennet::Error*>(&exception);
  Emit({LogType::Exception, exception.what(), own ? own->stack.Text() : StackTrace().Text()});
}

LogHook::LogHook(std::function<void(const LogEntry&)> listener) : listener(std::move(listener)) {
  hooks.push_back(this);
}

LogHook::~LogHook() { std::erase(hooks, this); }

void LogHook::Publish(const LogEntry& entry) {
  const auto installed = [](LogHook* hook) { return std::ranges::find(hooks, hook) != hooks.end(); };
  // Walks a copy because a listener may add or remove hooks; `installed` compares pointers without
  // touching a hook that is gone.
  for (LogHook* hook : std::vector(hooks)) {
    if (!installed(hook) || hook->listening) continue;
    hook->listening = true;
    // If the listener throws, Guard logs that through Publish again, and `listening` keeps it from
    // coming back here.
    Guard([&] { hook->listener(entry); });
    if (installed(hook)) hook->listening = false;
  }
}

}  // namespace quennet
