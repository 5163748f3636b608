/*
 * Collects a description of the host for the report library. Hardware, memory and system details
 * are read from Linux's /proc, /sys and /etc files, uname and the environment, while graphics
 * details come from the EngineDevice that the caller fills. Whatever cannot be read becomes an
 * empty text or 0, so a report can be partly blank. Each text passes through ToJUtf8, which
 * converts it to UTF-16 for the library to turn back into UTF-8.
 */
#include "framework/native/varnit.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

#include "base/text.h"

namespace quennet::Varnit {
namespace {

constexpr uint64_t kKilo = 1024;

/// The value in the first line of a system file that starts with `key`, without separator or quotes.
std::string SystemValue(const char* file, std::string_view key = "") {
  std::ifstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(key)) continue;
    // The search starts behind the key, so "VmRSS:   1234 kB" yields "1234 kB". A key with nothing
    // after it yields an empty text.
    const size_t start = line.find_first_not_of(" \t:=", key.size());
    return start == std::string::npos ? "" : Replace(line.substr(start), "\"", "");
  }
  return "";
}

uint64_t SystemNumber(const char* file, std::string_view key) {
  // strtoull stops at the first character that is no digit: "1234 kB" gives 1234, "2400.123" gives
  // 2400, and an empty text gives 0.
  return std::strtoull(SystemValue(file, key).c_str(), nullptr, 10);
}

/// "GB" for the locale "en_GB.UTF-8".
std::string Region() {
  // LC_ALL comes first because it overrides LANG. The first variable that is set decides, even if
  // it names no region, as with "C.UTF-8".
  for (const char* variable : {"LC_ALL", "LANG"}) {
    const char* locale = std::getenv(variable);
    if (!locale || !*locale) continue;
    const List<std::string> parts = Split(locale, '_');
    return parts.Count() > 1 ? parts[1].substr(0, parts[1].find_first_of(".@")) : "";
  }
  return "";
}

/// Without daylight saving.
int16_t MinutesEastOfUtc() {
  tzset();
  // POSIX's timezone counts seconds west of UTC, hence the minus: -3600 becomes 60. It is only
  // valid after tzset.
  return static_cast<int16_t>(-timezone / 60);
}

/// The engine draws with nothing but OpenGL, and desktop OpenGL counts as unknown.
GraphicsAPI ApiOf(std::string_view version) {
  if (version.starts_with("OpenGL ES 3")) return GraphicsAPI::GAPI_gles3;
  if (version.starts_with("OpenGL ES 2")) return GraphicsAPI::GAPI_gles2;
  return GraphicsAPI::GAPI_unknown;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  for (const char32_t code : DecodeUtf8(text)) {
    if (code < 0x10000) {
      units += static_cast<char16_t>(code);
    } else {
      // Code points above U+FFFF take two units. U+1F600 less 0x10000 is 0xF600, whose upper bits
      // 0x3D give 0xD83D; its low ten bits, 0x200, give 0xDE00.
      units += static_cast<char16_t>(0xD800 | (code - 0x10000) >> 10);
      units += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
    }
  }
  return units;
}

}  // namespace

HostSystemInfo HostSystemInfo::ReadFromEngine(const EngineDevice& device) {
  utsname system = {};
  uname(&system);
  const std::string distribution = SystemValue("/etc/os-release", "PRETTY_NAME");

  HostSystemInfo info;
  info.deviceModel = ToJUtf8(SystemValue("/sys/class/dmi/id/product_name"));
  // Trim removes the space that Join leaves at the end when the distribution is unknown.
  info.deviceOS = ToJUtf8(Trim(Join({system.sysname, system.release, system.machine, distribution}, " ")));
  info.systemGuid = ToJUtf8(device.uniqueIdentifier);
  info.cpuName = ToJUtf8(SystemValue("/proc/cpuinfo", "model name"));
  info.cpuFrequency = static_cast<int32_t>(SystemNumber("/proc/cpuinfo", "cpu MHz"));
  // The standard library may return 0 here when it cannot tell.
  info.cpuCoreCount = static_cast<int32_t>(std::thread::hardware_concurrency());
  // The kernel gives these sizes in kB: ramSize is turned into MB, the two process sizes below
  // into bytes.
  info.ramSize = SystemNumber("/proc/meminfo", "MemTotal") / kKilo;
  info.workingSet = SystemNumber("/proc/self/status", "VmRSS") * kKilo;
  info.procCommit = SystemNumber("/proc/self/status", "VmSize") * kKilo;
  info.userName = ToJUtf8(system.nodename);
  info.osCountryCode = ToJUtf8(Region());
  info.osTimeZone = MinutesEastOfUtc();
  info.graphicsAPI = ApiOf(device.graphicsVersion);
  info.gpuName = ToJUtf8(device.graphicsName);
  info.gpuDriverVersion = ToJUtf8(device.graphicsVersion);
  info.vramSize = device.graphicsMemoryMb;
  info.gpuVendorID = device.graphicsVendorId;
  info.gpuDeviceID = device.graphicsDeviceId;
  return info;
}

JUtf8String ToJUtf8(std::string_view text) {
  JUtf8String view;
  // An empty text never reaches the library; the default view is returned.
  if (text.empty()) return view;
  const std::u16string units = ToUtf16(text);
  varnit_utf16_to_utf8(units.data(), static_cast<int32_t>(units.size()), &view);
  return view;
}

}  // namespace quennet::Varnit
