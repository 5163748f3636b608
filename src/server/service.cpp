#include "server/service.h"

#include <chrono>

#include "base/crypto.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"

namespace quennet::server {
namespace {

std::optional<TextMap> Decrypt(const std::string& body, const KeyTexts& keys) {
  try {
    return ReadRequestBody(AesHelper::AesDecrypt(body, keys.key, keys.iv));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

int64_t SystemClock() {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string Request::Header(const std::string& name) const { return headers.GetOr(ToLower(name)); }

std::string Parameters::Text(const std::string& name, size_t maxSize) const {
  const std::string* value = values.Find(name);
  if (!value || value->size() > maxSize) throw Refusal{ServerError::BadRequest};
  return *value;
}

std::string Parameters::Id(const std::string& name, ServerError whenEmpty) const {
  if (values.GetOr(name).empty()) throw Refusal{whenEmpty};
  return Text(name);
}

int64_t Parameters::Integer(const std::string& name, int64_t min, int64_t max) const {
  const std::optional<int64_t> number = TryParseInt64(Text(name));
  if (!number || *number < min || *number > max) throw Refusal{ServerError::BadRequest};
  return *number;
}

Parameters Exchange::OpenWithClientKeys() { return Open(credentials.clientKeys, ServerError::BadRequest); }

Parameters Exchange::OpenWithSessionKeys(const KeyTexts& keys) { return Open(keys, ServerError::TokenExpired); }

Parameters Exchange::Open(const KeyTexts& keys, ServerError whenUnreadable) {
  const std::optional<TextMap> values = Decrypt(request.body, keys);
  if (!values) throw Refusal{whenUnreadable};

  // A sender whose vector differs from these keys' still opens the body, all but its first block, and only the sign
  // gives that away. Until the sign holds, the sender is not known to hold these keys, so a refusal goes under those
  // that every client holds.
  const std::string msgKey = request.Header("msgKey");
  const std::optional<int> count = TryParseInt(msgKey);
  if (!count || !crypto::SecretsEqual(request.Header("sign"), SignRequest(msgKey, credentials.appSecret, *values))) {
    throw Refusal{ServerError::BadSign};
  }
  replyKeys = keys;
  return {*values, *count};
}

Response Exchange::Answer(const char* payloadName, const std::function<Json()>& work) {
  Json envelope;
  try {
    Json payload = work();
    envelope = {{"state", 1}, {payloadName, std::move(payload)}};
  } catch (const Refusal& refusal) {
    envelope = {{"state", 0}, {"errCode", Number(refusal.code)}};
  }
  return {.body = JsonText({{"data", AesHelper::AesEncrypt(JsonText(envelope), replyKeys.key, replyKeys.iv)}})};
}

Handshake::Handshake(const Parameters& parameters) {
  constexpr size_t kMaxPemSize = 1024;
  const std::string clientPublicKey = parameters.Text("clientPublicKeyStr", kMaxPemSize);
  ECC ecc;
  serverPublicKey = ecc.GetPublicKeyPem();
  try {
    shareKey = ecc.GetShareKey(clientPublicKey);
  } catch (const std::exception&) {
    throw Refusal{ServerError::BadRequest};
  }
}

}  // namespace quennet::server
