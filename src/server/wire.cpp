#include "server/wire.h"

#include "base/codec.h"
#include "base/error.h"
#include "base/json.h"
#include "base/text.h"

namespace quennet {
namespace {

constexpr std::string_view kPemBegin = "-----BEGIN PUBLIC KEY-----";
constexpr std::string_view kPemEnd = "-----END PUBLIC KEY-----";
constexpr size_t kPemLineLength = 76;
constexpr size_t kKeyTextLength = 32;

std::string ToBlock(std::string_view text) {
  std::string block(text);
  block.resize(crypto::kAesBlockSize, '\0');
  return block;
}

std::string ToIv(std::string_view text) { return text.empty() ? "" : ToBlock(text); }

std::string Quoted(std::string_view text) { return '"' + Replace(Replace(text, "\\", "\\\\"), "\"", "\\\"") + '"'; }

/// Strict JSON allows no control characters inside its strings.
std::string EscapeControlCharacters(std::string_view body) {
  std::string strict;
  bool inString = false;
  bool escaped = false;
  for (const char character : body) {
    if (inString && static_cast<unsigned char>(character) < ' ') {
      strict += fmt::format("\\u{:04x}", static_cast<int>(character));
    } else {
      strict += character;
    }
    if (character == '"' && !escaped) inString = !inString;
    escaped = character == '\\' && !escaped;
  }
  return strict;
}

}  // namespace

KeyTexts KeyTexts::FromShareKey(const std::string& shareKey) {
  return {shareKey.substr(0, kKeyTextLength), shareKey.substr(kKeyTextLength)};
}

std::string AesHelper::AesEncrypt(std::string_view value, std::string_view secretKey, std::string_view iv) {
  return value.empty() ? "" : ToBase64(crypto::AesEncrypt(value, ToBlock(secretKey), ToIv(iv)));
}

std::string AesHelper::AesDecrypt(std::string_view value, std::string_view secretKey, std::string_view iv) {
  return value.empty() ? "" : crypto::AesDecrypt(FromBase64(value), ToBlock(secretKey), ToIv(iv));
}

std::string ECC::GetPublicKeyPem() {
  const std::string encoded = ToBase64(keyPair.emplace().PublicKeyDer());
  List<std::string> lines;
  for (size_t at = 0; at < encoded.size(); at += kPemLineLength) lines.Add(encoded.substr(at, kPemLineLength));
  return fmt::format("{}\n{}\n{}", kPemBegin, Join(lines, "\r\n"), kPemEnd);
}

std::string ECC::GetShareKey(std::string_view peerPublicKeyPem) const {
  if (!keyPair) Fail("no key pair has been made");
  std::string secret = keyPair->Agree(FromBase64(Replace(Replace(peerPublicKeyPem, kPemBegin, ""), kPemEnd, "")));
  return crypto::ToHex(secret.erase(0, secret.find_first_not_of('\0')));
}

TextMap InSignOrder(const TextMap& parameters) {
  List<std::string> keys = parameters.Keys();
  keys.Sort([](const std::string& a, const std::string& b) { return ToUpper(a) < ToUpper(b); });
  TextMap ordered;
  for (const std::string& key : keys) ordered.Set(key, parameters[key]);
  return ordered;
}

std::string SignRequest(std::string_view msgKey, std::string_view appSecret, const TextMap& parameters,
                        const List<std::string>& unsignedKeys) {
  std::string text = fmt::format("msgKey={}&secret={}", msgKey, appSecret);
  for (const auto& [key, value] : InSignOrder(parameters)) {
    if (!value.empty() && !unsignedKeys.Contains(key)) text += fmt::format("&{}={}", key, value);
  }
  return crypto::ToHex(crypto::Md5(text));
}

std::string WriteRequestBody(const TextMap& parameters) {
  List<std::string> pairs;
  for (const auto& [key, value] : parameters) pairs.Add(Quoted(key) + ": " + Quoted(value));
  return "{" + Join(pairs, ", ") + "}";
}

std::optional<TextMap> ReadRequestBody(std::string_view body) {
  constexpr int kMaxParameters = 64;
  TextMap parameters;
  std::string key;
  // Gives up at the first thing that no request holds, before a hostile body has cost much.
  const auto collect = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Parsed = nlohmann::json::parse_event_t;
    if (event == Parsed::key && depth == 1) {
      key = parsed.get<std::string>();
    } else if (event == Parsed::value && depth == 1 && parsed.is_string() && parameters.Count() < kMaxParameters) {
      parameters.Set(key, parsed.get<std::string>());
    } else if (depth != 0 || (event != Parsed::object_start && event != Parsed::object_end)) {
      Fail("not a flat object of texts");
    }
    return true;
  };
  try {
    if (!nlohmann::json::parse(EscapeControlCharacters(body), collect).is_object()) return std::nullopt;
    return parameters;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace quennet
