// Routine steps that help to make sense of an error report.
#pragma once

#include <fmt/core.h>

#include <string>

namespace quennet {

void WriteBreadcrumb(std::string message);

/// Hooks, and so reports, get a warning; standard error gets it only with QUENNET_LOG=all, since nothing is wrong.
template <class... Args>
void Breadcrumb(fmt::format_string<Args...> format, Args&&... args) {
  WriteBreadcrumb(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace quennet
