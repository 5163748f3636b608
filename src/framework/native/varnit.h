// The game's side of the report library. Its entry points and records (varnit/varnit.h) are all reached as `Varnit::…`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/native/jutf8_string.h"
#include "framework/native/native_log.h"
#include "varnit/varnit.h"

namespace quennet::Varnit {

using namespace varnit;  // NOLINT(google-build-using-namespace)
using native::Log_Flags;
using native::Log_Info;
using native::LoggerDelegate;
using native::LogToEngineConsole;
using native::Source_Code_Location;
using native::Temporary_Storage_State;
using quennet::JUtf8String;

inline constexpr std::string_view dll = "varnit";

/// What only the running engine can tell about the device. The rest of a host description comes from the system.
struct EngineDevice {
  std::string uniqueIdentifier;
  std::string graphicsName;
  std::string graphicsVersion;  ///< As the driver words it: "OpenGL ES 3.2 Mesa 22.3.6". It also tells the API.
  uint64_t graphicsMemoryMb = 0;
  uint32_t graphicsVendorId = 0;
  uint32_t graphicsDeviceId = 0;
};

struct HostSystemInfo : varnit::HostSystemInfo {
  /// Its texts lie in the library's temporary storage.
  static HostSystemInfo ReadFromEngine(const EngineDevice& device = {});
};
static_assert(sizeof(HostSystemInfo) == sizeof(varnit::HostSystemInfo));

/// A copy of the text in the library's temporary storage. Bytes that are not UTF-8 become U+FFFD.
JUtf8String ToJUtf8(std::string_view text);

}  // namespace quennet::Varnit
