/*
 * Signs, encrypts and sends POSTs to the game and statistics servers, decrypts their replies, and
 * runs plain GETs with retries. A POST passes from ReqHttp_post, which adds identity, time,
 * message number and signature, to StartHttpReq, which encrypts the body, and its answer goes
 * through ReadReply. A kept statistics request enters at StartHttpReq directly. Both POSTs and
 * GETs leave through Send, which drops the answer when the host is gone. Message numbers and
 * session keys live in the links of ServerSetting.
 */
#include "game/online/net/http_utils.h"

#include <charconv>

#include "base/codec.h"
#include "base/json.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/services/application.h"
#include "engine/services/http.h"
#include "game/data/json_fields.h"
#include "game/online/game_time_manager.h"
#include "game/online/net/server_manager.h"
#include "game/online/net/server_setting.h"

namespace quennet::HttpUtils {
namespace {

constexpr float kPostTimeoutSeconds = 10;
constexpr const char* kJsonType = "application/json";
constexpr const char* kNoNetwork = "网络不可用";          // There is no network.
constexpr const char* kNoSharedKey = "通信校准失败！！";  // There has been no key exchange.

struct Callbacks {
  /// The empty text is no success.
  void Succeed(const std::string& text) const {
    // A reply that decrypts to nothing, or a GET with an empty body, ends in the failure callback
    // with an empty error.
    if (text.empty()) return Fail("");
    if (success) success(text);
  }
  void Fail(const std::string& error) const {
    if (failed) failed(error);
  }

  Ref<Component> host;
  TextCall success;
  TextCall failed;
};

void Send(HttpRequest request, Ref<Component> host, Http::Completion done) {
  ServerSetting::Instance()->ShareTime();
  Http::Get().Send(std::move(request), [host, done = std::move(done)](const HttpResponse& response) {
    // The host may be destroyed while the answer is on its way. Then neither callback runs, so
    // nothing they captured from it is touched, and a chain of GET retries ends.
    if (host) done(response);
  });
}

/// A wrong key gives sound padding once in 256 times, so only JSON counts as decrypted.
std::optional<std::string> TryDecrypt(const std::string& data, const KeyTexts& keys) {
  try {
    std::string text = AesHelper::AesDecrypt(data, keys.key, keys.iv);
    // Empty text passes as decrypted although it is no JSON; Callbacks::Succeed then reports it as
    // a failure.
    if (text.empty() || TryParseJson(text)) return text;
  } catch (const std::exception&) {
    // Not this key.
  }
  return std::nullopt;
}

/// Whether the envelope would be taken for a result rather than a refusal.
bool IsResult(const std::string& text) {
  const Json envelope = TryParseJson(text).value_or(Json());
  return envelope.is_object() && StaticConfig::readInt(envelope, "state") == 1;
}

/// A server answers a request that it could not open under the session's keys with a refusal, under the keys that every
/// client holds. Anyone could seal a result under those, so in a session only a refusal is taken from them.
std::optional<std::string> ReadReply(const std::string& body, const KeyTexts& keys, const KeyTexts& clientKeys) {
  const Json reply = TryParseJson(Unicode2String(body)).value_or(Json());
  if (!reply.contains("data") || !reply["data"].is_string()) return std::nullopt;
  if (std::optional<std::string> text = TryDecrypt(reply["data"], keys)) return text;
  // For a request sent under the client keys both pairs are the same, so the try above was the
  // only one needed, and a result was acceptable there.
  if (keys.key == clientKeys.key && keys.iv == clientKeys.iv) return std::nullopt;
  std::optional<std::string> refusal = TryDecrypt(reply["data"], clientKeys);
  // An envelope with state 1 under the client keys is dropped here and reported as an unreadable
  // reply, while one with another state is passed on for its error code.
  return refusal && !IsResult(*refusal) ? refusal : std::nullopt;
}

void StartHttpReq(const std::string& url, const TextMap& parameters, TextMap headers, const KeyTexts& keys,
                  const KeyTexts& clientKeys, const Callbacks& callbacks) {
  headers.Set("Content-Type", kJsonType);
  HttpRequest request = {
      .method = HttpRequest::Method::Post,
      .url = url,
      .headers = std::move(headers),
      .body = AesHelper::AesEncrypt(DictionaryToString(InSignOrder(parameters)), keys.key, keys.iv),
      .timeoutSeconds = kPostTimeoutSeconds,
  };
  // The lambda copies the keys and callbacks, since the answer may arrive after this function has
  // returned. The reply is thus opened with the keys that sealed the request, even if the link has
  // new ones by then.
  Send(std::move(request), callbacks.host, [=](const HttpResponse& response) {
    // Asked only after a failure, since a server on this machine needs no network.
    if (!response.Ok() && response.status == 0 && Application::Get().DeviceAddress().empty())
      return callbacks.Fail(kNoNetwork);
    if (!response.Ok()) return callbacks.Fail(response.error);
    if (const auto text = ReadReply(response.body, keys, clientKeys)) return callbacks.Succeed(*text);
    Log::Warning("unreadable reply from {}", url);
    callbacks.Fail("unreadable reply");
  });
}

void AddIfAbsent(TextMap& map, const std::string& key, const std::string& value) {
  if (!map.Contains(key)) map.Set(key, value);
}

void ReqHttp_post(ServerSetting::Link& link, const std::string& url, TextMap parameters, TextMap headers,
                  bool useSharedKey, const Callbacks& callbacks) {
  const Ref<ServerManager> client = ServerManager::Instance();
  // Identity that the caller gave wins over the session's, but msgTime is always replaced.
  if (!client->accountID.empty()) AddIfAbsent(parameters, "accountID", client->accountID);
  if (!client->playerID.empty()) AddIfAbsent(parameters, "playerID", client->playerID);
  parameters.Set("msgTime", std::to_string(GameTimeManager::NowTimeUnix()));

  // The number is used up even when a missing shared key stops the request below. The two links
  // count separately.
  const std::string msgKey = std::to_string(link.msgKey++);
  headers.Set("msgKey", msgKey);
  // The signature covers the parameters, so it has to come after the last change to them.
  headers.Set("sign", SignRequest(msgKey, link.credentials.appSecret, parameters));

  const KeyTexts& clientKeys = link.credentials.clientKeys;
  if (useSharedKey && (link.sharedKeys.key.empty() || link.sharedKeys.iv.empty())) {
    Log::Warning("{}", kNoSharedKey);
    return callbacks.Fail(kNoSharedKey);
  }
  StartHttpReq(url, parameters, std::move(headers), useSharedKey ? link.sharedKeys : clientKeys, clientKeys, callbacks);
}

void ReqHttp_get(const HttpRequest& request, int attempt, int loopCount, const Callbacks& callbacks) {
  Log::Info("HttpUtil::ReqHttp_get,开始请求，url = {} count = {}", request.url, attempt + 1);
  Send(request, callbacks.host, [=](const HttpResponse& response) {
    Log::Info("HttpUtil::ReqHttp_get url = {} code = {} attempt = {}: {}", request.url, response.status, attempt,
              response.Ok() ? response.body : response.error);
    if (response.Ok()) return callbacks.Succeed(response.body);
    // Attempts count from 0: with a loopCount of 3, attempts 0 and 1 are followed by another at
    // once, and a failure of attempt 2 is reported.
    if (attempt + 1 >= loopCount) return callbacks.Fail(response.error);
    ReqHttp_get(request, attempt + 1, loopCount, callbacks);
  });
}

/// The code of the escape at the start of the text, if there is one.
std::optional<char32_t> LeadingEscape(std::string_view text) {
  if (text.size() < 6 || text[0] != '\\' || (text[1] != 'u' && text[1] != 'U')) return std::nullopt;
  uint32_t code = 0;
  // from_chars stops at the first character that is no hexadecimal digit, so an escape with the
  // digits "00g1" ends short of the sixth character and stays plain text.
  if (std::from_chars(text.data() + 2, text.data() + 6, code, 16).ptr != text.data() + 6) return std::nullopt;
  return code;
}

std::string ZeroIv() { return std::string(crypto::kAesBlockSize, '\0'); }

}  // namespace

void StartHttpReq_post(Ref<Component> host, const std::string& url, TextMap paramsDict, TextCall successCallback,
                       TextCall failedCallback, TextMap requestHeader, bool useSharedKey) {
  ReqHttp_post(ServerSetting::Instance()->game, url, std::move(paramsDict), std::move(requestHeader), useSharedKey,
               {host, std::move(successCallback), std::move(failedCallback)});
}

void StartStatisticsHttpReq_post(Ref<Component> host, const std::string& url, TextMap paramsDict,
                                 TextCall successCallback, TextCall failedCallback, TextMap requestHeader,
                                 bool useSharedKey) {
  ReqHttp_post(ServerSetting::Instance()->statistics, url, std::move(paramsDict), std::move(requestHeader),
               useSharedKey, {host, std::move(successCallback), std::move(failedCallback)});
}

// Bypasses ReqHttp_post, which would put in a new msgTime and message number. The record's own
// values are sent instead, under the session keys stored with it.
void StartStatisticsHttpReq_post_offLine(Ref<Component> host, OfflineRecord offlineData, TextCall successCallback,
                                         TextCall failedCallback) {
  const Credentials& credentials = ServerSetting::Instance()->statistics.credentials;
  TextMap& parameters = offlineData.paramsDict;
  TextMap& headers = offlineData.requestHeader;
  for (const auto& [key, value] : offlineData.identity) AddIfAbsent(parameters, key, value);
  const std::string msgKey = std::to_string(offlineData.statisticsMsgKey);
  // A msgKey or sign already among the kept headers stays; otherwise it is rebuilt from the
  // record, whose parameters must be complete by then.
  AddIfAbsent(headers, "msgKey", msgKey);
  AddIfAbsent(headers, "sign", SignRequest(msgKey, credentials.appSecret, parameters, {"sign", "statisticsData"}));
  StartHttpReq(offlineData.url, parameters, headers, offlineData.sharedKeys, credentials.clientKeys,
               {host, std::move(successCallback), std::move(failedCallback)});
}

void StartHttpReq_get(Ref<Component> host, const std::string& url, TextCall successCallback, TextCall failedCallback,
                      const TextMap& requestHeader, int timeout, int loopCount) {
  const Callbacks callbacks = {host, std::move(successCallback), std::move(failedCallback)};
  // Without this, one attempt would be made before the count is first checked.
  if (loopCount <= 0) return callbacks.Fail("");
  HttpRequest request = {
      .url = url,
      .headers = {{"Content-Type", kJsonType}, {"Accept", kJsonType}},
      .timeoutSeconds = static_cast<float>(timeout),
  };
  for (const auto& [name, value] : requestHeader) request.headers.Set(name, value);
  ReqHttp_get(request, 0, loopCount, callbacks);
}

std::string MD5String(std::string_view text) { return text.empty() ? "" : crypto::ToHex(crypto::Md5(text)); }

std::string Unicode2String(std::string_view text) {
  constexpr size_t kEscapeLength = 6;
  std::string plain;
  while (!text.empty()) {
    std::optional<char32_t> code = LeadingEscape(text);
    if (!code) {
      plain += text.front();
      text.remove_prefix(1);
      continue;
    }
    text.remove_prefix(kEscapeLength);
    // 0 stands for no second escape; it never passes the test for a low half.
    const char32_t next = LeadingEscape(text).value_or(0);
    if (*code >> 10 == 0xD800 >> 10 && next >> 10 == 0xDC00 >> 10) {  // The two halves of a surrogate pair.
      // Each half carries ten bits. In hexadecimal, D83D and DE00 carry 3D and 200, and 10000 +
      // F400 + 200 is 1F600. A half without its partner goes to EncodeUtf8 as it is.
      code = 0x10000 + ((*code & 0x3FF) << 10) + (next & 0x3FF);
      text.remove_prefix(kEscapeLength);
    }
    plain += EncodeUtf8({&*code, 1});
  }
  return plain;
}

std::string SHAPython256(std::string_view text) { return crypto::Sha256(text); }

std::string AesPythonEncrypt(std::string_view text, std::string_view key) {
  return ToBase64(crypto::AesEncrypt(text, SHAPython256(key), ZeroIv()));
}

// Undoes AesPythonEncrypt in reverse order: first the Base64, then AES under the same digest of
// the key.
std::string Decrypt(std::string_view text, std::string_view key) {
  return crypto::AesDecrypt(FromBase64(text), SHAPython256(key), ZeroIv());
}

}  // namespace quennet::HttpUtils
