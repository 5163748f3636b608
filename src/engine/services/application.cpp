/*
 * Puts the desktop's facilities behind one service. Browser, clipboard, screenshot and language
 * requests go to the `Platform`, while the device's model, address and id come from system files,
 * the network interfaces and `Prefs`. Two free functions at the end tune the C library's
 * allocator.
 */
#include "engine/services/application.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <malloc.h>
#include <net/if.h>

#include "base/crypto.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/platform/platform.h"
#include "engine/services/memory.h"
#include "engine/services/prefs.h"

namespace quennet {

Application::Application(Platform& platform, Path dataFolder, Path shippedFolder)
    : dataFolder(std::move(dataFolder)), shippedFolder(std::move(shippedFolder)), platform(platform) {}

void Application::SetFocused(bool value) {
  if (std::exchange(focused, value) != value) Guard([&] { focusChanged.Invoke(value); });
}

bool Application::OpenUrl(std::string_view url) {
  const std::string lower = ToLower(url);
  const bool isWeb = lower.starts_with("http://") || lower.starts_with("https://");
  // The bytes are compared as `unsigned char`, since UTF-8 bytes above 127 would be negative in a
  // signed `char` and count as blanks.
  if (!isWeb || std::ranges::any_of(url, [](unsigned char c) { return c <= ' '; })) {
    Log::Warning("refused to open '{}', which is not a web address", url);
    return false;
  }
  platform.OpenUrl(url);
  return true;
}

void Application::SetClipboard(std::string_view text) { platform.SetClipboard(text); }

std::string Application::Screenshot() { return platform.Screenshot(); }

std::string Application::SystemLanguage() const { return platform.SystemLanguage(); }

std::string Application::DeviceModel() const {
  const std::string product = Trim(TryReadFile("/sys/devices/virtual/dmi/id/product_name").value_or(""));
  return product.empty() ? std::string(kUnnamedDevice) : product;
}

std::string Application::DeviceAddress() const {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return "";
  char text[INET_ADDRSTRLEN] = "";
  for (const ifaddrs* each = interfaces; each && !*text; each = each->ifa_next) {
    // An interface without an address has a null `ifa_addr`, so that test must come first.
    if (!each->ifa_addr || each->ifa_addr->sa_family != AF_INET || each->ifa_flags & IFF_LOOPBACK) continue;
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(each->ifa_addr)->sin_addr, text, sizeof(text));
  }
  freeifaddrs(interfaces);
  return text;
}

std::string Application::DeviceId() const {
  constexpr const char* kKey = "DeviceId";
  Prefs& prefs = Prefs::Get();
  // The first call makes the id, 16 random bytes as 32 hex digits, and stores it; later calls read
  // it back.
  if (!prefs.HasKey(kKey)) {
    std::string id;
    for (const unsigned char byte : crypto::RandomBytes(16)) id += fmt::format("{:02x}", byte);
    prefs.SetString(kKey, id);
  }
  return prefs.GetString(kKey);
}

void ReturnFreedMemory() { malloc_trim(0); }

void MapLargeBlocksApart() {
  constexpr int kLargeBlock = 1 << 20;
  // Blocks from 1 MiB up get their own mapping, which goes back to the system as soon as they are
  // freed.
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
}

}  // namespace quennet
