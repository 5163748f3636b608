#include "varnit/serde.h"

#include "base/json.h"
#include "base/text.h"

namespace quennet::varnit {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

Json ToJson(const HostSystemInfo& info) {
  return {{"deviceModel", info.deviceModel.View()},
          {"motherboard", info.motherboard.View()},
          {"deviceOS", info.deviceOS.View()},
          {"systemGuid", info.systemGuid.View()},
          {"cpuName", info.cpuName.View()},
          {"cpuFrequency", info.cpuFrequency},
          {"cpuCoreCount", info.cpuCoreCount},
          {"ramSize", info.ramSize},
          {"commitTotal", info.commitTotal},
          {"commitPeak", info.commitPeak},
          {"workingSet", info.workingSet},
          {"workingSetPeak", info.workingSetPeak},
          {"procCommit", info.procCommit},
          {"procCommitPeak", info.procCommitPeak},
          {"procCount", info.procCount},
          {"threadCount", info.threadCount},
          {"ramLoad", info.ramLoad},
          {"userName", info.userName.View()},
          {"deviceOwner", info.deviceOwner.View()},
          {"osCountryCode", info.osCountryCode.View()},
          {"osTimeZone", info.osTimeZone},
          {"graphicsAPI", info.graphicsAPI},
          {"gpuName", info.gpuName.View()},
          {"gpuDriverVersion", info.gpuDriverVersion.View()},
          {"vramSize", info.vramSize},
          {"gpuVendorID", info.gpuVendorID},
          {"gpuDeviceID", info.gpuDeviceID}};
}

}  // namespace

std::string Serialize(const HostSystemInfo& info) { return JsonText(ToJson(info)); }

std::string Serialize(const GameReport& report) {
  return JsonText({{"systemInfo", ToJson(report.systemInfo)},
                   {"userMsg", report.userMsg.View()},
                   {"userContact", report.userContact.View()},
                   {"stackTrace", report.stackTrace.View()}});
}

std::string ToUtf8(std::u16string_view text) {
  std::u32string codes;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (IsHighSurrogate(code) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      code = 0x10000 + ((code & 0x3FF) << 10 | (text[++i] & 0x3FF));
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      code = kReplacement;
    }
    codes += code;
  }
  return EncodeUtf8(codes);
}

}  // namespace quennet::varnit
