// Carries the native libraries' messages into the game's log.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/native_abi.h"

namespace quennet::native {

/// Logs the message as a warning, with its flags and its place in the library.
int32_t LogToEngineConsole(const char* msgData, int32_t msgLen, const Log_Info* info);

/// The names of the set bits, lowest first and joined by ", ". A value with a nameless bit is given as a number.
std::string FlagNames(uint32_t flags, std::string_view none, std::span<const std::string_view> bitNames);

}  // namespace quennet::native
