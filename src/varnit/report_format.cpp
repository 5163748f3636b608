#include "varnit/report_format.h"

#include <algorithm>

#include "base/codec.h"
#include "base/crypto.h"
#include "base/json.h"

namespace quennet::varnit {
namespace {

constexpr int kFormat = 1;
constexpr size_t kMaxBodySize = size_t{16} << 20;

std::string SealingKey(const std::string& secret, std::string_view senderKey, std::string_view serverKey) {
  return crypto::Sha256(std::string(secret).append(senderKey).append(serverKey));
}

std::string WriteBody(const Report& report) {
  Json header = {{"appName", report.appName},     {"appVersion", report.appVersion}, {"flags", report.flags},
                 {"nativeCtx", report.nativeCtx}, {"clockSeq", report.clockSeq},     {"files", Json::array()}};
  std::string contents;
  for (const ReportFile& file : report.files) {
    header["files"].push_back({{"name", file.name}, {"size", file.content.size()}});
    contents += file.content;
  }
  return JsonText(header) + '\n' + contents;
}

/// Removes the first bytes of `rest` and returns them.
std::string_view Take(std::string_view& rest, size_t size) {
  if (size > rest.size()) throw std::out_of_range("the report is cut short");
  const std::string_view taken = rest.substr(0, size);
  rest.remove_prefix(size);
  return taken;
}

/// Anyone can seal a body to the public key, so it is trusted no more than the payload.
Report ReadBody(std::string_view body) {
  const Json header = ParseJson(Take(body, body.find('\n')));
  Take(body, 1);
  const auto whole = [](const Json& value) {
    if (!value.is_number_integer()) throw std::invalid_argument("expected a whole number");
    return value.get<int64_t>();
  };
  Report report{.appName = header.at("appName"),
                .appVersion = header.at("appVersion"),
                .flags = static_cast<int32_t>(whole(header.at("flags"))),
                .nativeCtx = whole(header.at("nativeCtx")),
                .clockSeq = static_cast<int32_t>(whole(header.at("clockSeq"))),
                .files = {}};
  for (const Json& file : header.at("files")) {
    std::string name = file.at("name");
    std::string content(Take(body, whole(file.at("size"))));
    report.files.push_back({std::move(name), std::move(content)});
  }
  return report;
}

}  // namespace

std::optional<std::string> Report::File(std::string_view name) const {
  const auto found = std::ranges::find(files, name, &ReportFile::name);
  return found == files.end() ? std::nullopt : std::optional(found->content);
}

std::string ReportPublicKey(std::string_view privateKey) { return crypto::X25519PublicKey(privateKey); }

std::string SealReport(const Report& report, std::string_view publicKey) {
  const std::string ownKey = crypto::RandomBytes(kReportKeySize);
  const std::string senderKey = ReportPublicKey(ownKey);
  const std::string key = SealingKey(crypto::X25519Agree(ownKey, publicKey), senderKey, publicKey);
  const std::string sealed = crypto::Seal(Deflate(WriteBody(report)), key);
  return JsonText({{"format", kFormat}, {"key", ToBase64(senderKey)}, {"data", ToBase64(sealed)}});
}

std::optional<Report> OpenReport(std::string_view payload, std::string_view privateKey) {
  try {
    const Json envelope = ParseJson(payload);
    if (envelope.at("format") != kFormat) return std::nullopt;
    const std::string senderKey = FromBase64(envelope.at("key").get<std::string>());
    const std::string sealed = FromBase64(envelope.at("data").get<std::string>());
    const std::string key =
        SealingKey(crypto::X25519Agree(privateKey, senderKey), senderKey, ReportPublicKey(privateKey));
    return ReadBody(Inflate(crypto::Unseal(sealed, key), kMaxBodySize));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace quennet::varnit
