// Collects what is logged while it lives.
#pragma once

#include <string>
#include <vector>

#include "base/log.h"

namespace quennet {

struct LogCapture {
  std::vector<std::string> infos;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
  LogHook hook{[this](const LogEntry& entry) {
    (entry.IsError() ? errors : entry.type == LogType::Warning ? warnings : infos).push_back(entry.message);
  }};
};

}  // namespace quennet
