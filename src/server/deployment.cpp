#include "server/deployment.h"

#include "base/codec.h"
#include "base/crypto.h"
#include "base/error.h"
#include "base/json.h"
#include "varnit/report_format.h"

namespace quennet {
namespace {

constexpr size_t kGameSecretLength = 25;
constexpr size_t kKeyLength = 32;

Credentials NewCredentials(size_t secretLength) {
  return {crypto::RandomHex(secretLength), {crypto::RandomHex(kKeyLength), crypto::RandomHex(kKeyLength)}};
}

Json Write(const Credentials& credentials) {
  return {{"appSecret", credentials.appSecret},
          {"clientAESKey", credentials.clientKeys.key},
          {"clientAESIV", credentials.clientKeys.iv}};
}

Credentials ReadCredentials(const Json& json) {
  return {json.at("appSecret"), {json.at("clientAESKey"), json.at("clientAESIV")}};
}

std::string ReadReportKey(const Json& json) {
  std::string key = FromBase64(json.get<std::string>());
  if (key.size() != varnit::kReportKeySize) Fail("the report key has the wrong size");
  return key;
}

/// Secrets are made of hex digits, so any other character is damage.
Credentials CheckedCredentials(const Json& json) {
  Credentials credentials = ReadCredentials(json);
  for (const std::string* text : {&credentials.appSecret, &credentials.clientKeys.key, &credentials.clientKeys.iv}) {
    if (text->empty() || text->find_first_not_of("0123456789abcdef") != std::string::npos) {
      Fail("a secret is damaged");
    }
  }
  return credentials;
}

/// The parser's own message would quote the secrets around the mistake.
Json ParseQuietly(std::string_view text) {
  std::optional<Json> json = TryParseJson(text);
  if (!json) Fail("the file is not valid JSON");
  return *json;
}

}  // namespace

Deployment Deployment::Parse(std::string_view text) {
  const Json json = ParseQuietly(text);
  Deployment deployment = {
      .scheme = json.value("scheme", "http"),
      .hosts = List(json.at("hosts").get<std::vector<std::string>>()),
      .ports = {json.value("gamePort", 0), json.value("statisticsPort", 0), json.value("reportPort", 0)},
      .game = ReadCredentials(json.at("game")),
      .statistics = ReadCredentials(json.at("statistics")),
      .reportPublicKey = ReadReportKey(json.at("reportPublicKey")),
  };
  if (deployment.hosts.Empty()) Fail("no host is named");
  return deployment;
}

std::string Deployment::Text() const {
  const Json json = {{"scheme", scheme},
                     {"hosts", hosts.Items()},
                     {"gamePort", ports.game},
                     {"statisticsPort", ports.statistics},
                     {"reportPort", ports.report},
                     {"game", Write(game)},
                     {"statistics", Write(statistics)},
                     {"reportPublicKey", ToBase64(reportPublicKey)}};
  return json.dump(2) + "\n";
}

ServerSecrets ServerSecrets::LoadOrCreate(const Path& file) {
  if (!std::filesystem::exists(file)) {
    const Json fresh = {{"game", Write(NewCredentials(kGameSecretLength))},
                        {"statistics", Write(NewCredentials(kKeyLength))},
                        {"reportPrivateKey", ToBase64(crypto::RandomBytes(varnit::kReportKeySize))}};
    WriteFile(file, fresh.dump(2) + "\n", FileAccess::OwnerOnly);
  }
  const Json json = ParseQuietly(ReadFile(file));
  return {CheckedCredentials(json.at("game")), CheckedCredentials(json.at("statistics")),
          ReadReportKey(json.at("reportPrivateKey"))};
}

}  // namespace quennet
