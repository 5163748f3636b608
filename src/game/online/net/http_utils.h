// The transport of every online feature: signed and encrypted POSTs, and plain GETs.
#pragma once

#include <functional>
#include <string>

#include "engine/fwd.h"
#include "server/wire.h"

namespace quennet {

/// A statistics request, kept so that it can be sent again in a later run.
struct OfflineRecord {
  std::string url;
  KeyTexts sharedKeys;
  int statisticsMsgKey = 0;
  TextMap paramsDict;
  TextMap requestHeader;
  /// "accountID", "playerID", "msgTime", "sessionID" and "staticsticsPK" as they were then.
  TextMap identity;
};

/// A request ends in exactly one of its callbacks, with the reply's text or with an error text, unless its host is gone
/// by then. Values are given as they are: the transport escapes them.
namespace HttpUtils {

using TextCall = std::function<void(const std::string&)>;

void StartHttpReq_post(Ref<Component> host, const std::string& url, TextMap paramsDict, TextCall successCallback,
                       TextCall failedCallback, TextMap requestHeader, bool useSharedKey);
void StartStatisticsHttpReq_post(Ref<Component> host, const std::string& url, TextMap paramsDict,
                                 TextCall successCallback, TextCall failedCallback, TextMap requestHeader,
                                 bool useSharedKey);
void StartStatisticsHttpReq_post_offLine(Ref<Component> host, OfflineRecord offlineData, TextCall successCallback,
                                         TextCall failedCallback);
/// Tries up to `loopCount` times, for `timeout` seconds each.
void StartHttpReq_get(Ref<Component> host, const std::string& url, TextCall successCallback, TextCall failedCallback,
                      const TextMap& requestHeader, int timeout, int loopCount);

/// In lower-case hexadecimal; the empty text gives the empty text.
std::string MD5String(std::string_view text);
/// Replaces each \uXXXX by its character.
std::string Unicode2String(std::string_view text);
inline std::string DictionaryToString(const TextMap& dictionary) { return WriteRequestBody(dictionary); }

/// AES-256 under the digest of `key`, with an IV of zeros, between text and Base64.
std::string SHAPython256(std::string_view text);
std::string AesPythonEncrypt(std::string_view text, std::string_view key);
std::string Decrypt(std::string_view text, std::string_view key);

/// Puts the entries in the order that `less` gives their values.
template <class Key, class Value, class Less>
void MySortDic(Dictionary<Key, Value>& dictionary, Less less) {
  List<Key> keys = dictionary.Keys();
  keys.Sort([&](const Key& a, const Key& b) { return less(dictionary[a], dictionary[b]); });
  Dictionary<Key, Value> sorted;
  for (const Key& key : keys) sorted.Set(key, dictionary[key]);
  dictionary = std::move(sorted);
}

}  // namespace HttpUtils
}  // namespace quennet
