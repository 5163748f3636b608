// What the servers' error codes mean, for the log.
#pragma once

#include <optional>
#include <string_view>

namespace quennet {

struct ServerErrorData {
  int errorCode;
  std::string_view errorDescription;
};

/// The statistics server uses the codes up to 1105, with the same meanings.
namespace ServerErrorSetting {

std::optional<std::string_view> Describe(int errorCode);

}  // namespace ServerErrorSetting
}  // namespace quennet
