// The report as it travels, for the library that writes it and the server that reads it.
//
// A payload is the JSON object {"format": 1, "key": …, "data": …}, both texts in Base64. `key` is an X25519 public key
// made for this report alone. `data` is the body, deflated, then sealed with AES-256-GCM under the SHA-256 of the
// shared secret and both public keys. The body is one line of JSON, with the report's fields and each file's name and
// size, followed by the contents of the files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quennet::varnit {

struct ReportFile {
  bool operator==(const ReportFile&) const = default;

  std::string name;  ///< Chosen by the sender: never use it as a path.
  std::string content;
};

struct Report {
  bool operator==(const Report&) const = default;
  /// The content of the first file of that name.
  std::optional<std::string> File(std::string_view name) const;

  std::string appName;
  std::string appVersion;
  int32_t flags = 0;
  int64_t nativeCtx = 0;
  int32_t clockSeq = 0;
  std::vector<ReportFile> files;
};

/// Both keys are 32 raw bytes, and any 32 random bytes are a private key.
inline constexpr size_t kReportKeySize = 32;
std::string ReportPublicKey(std::string_view privateKey);

/// The payload of a report. Throws if the key is unusable.
std::string SealReport(const Report& report, std::string_view publicKey);
/// Nothing if the payload is malformed, altered, oversized or sealed to another key.
std::optional<Report> OpenReport(std::string_view payload, std::string_view privateKey);

}  // namespace quennet::varnit
