// How requests and replies are signed and encrypted, for both ends of the wire.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/crypto.h"
#include "base/dictionary.h"

namespace quennet {

/// The parameters or the headers of a request.
using TextMap = Dictionary<std::string, std::string>;

/// The texts that AES is keyed with. Only the first 16 characters of each count.
struct KeyTexts {
  /// Splits the text that `ECC::GetShareKey` gives.
  static KeyTexts FromShareKey(const std::string& shareKey);

  std::string key;
  std::string iv;
};

/// AES-128 between text and Base64: CBC, or ECB when the IV is empty. The empty text stays empty; errors throw.
struct AesHelper {
  static std::string AesEncrypt(std::string_view value, std::string_view secretKey, std::string_view iv);
  static std::string AesDecrypt(std::string_view value, std::string_view secretKey, std::string_view iv);
};

/// One side of the P-256 key exchange.
class ECC {
 public:
  /// Makes a new key pair, in place of any earlier one.
  std::string GetPublicKeyPem();
  /// The shared secret in hexadecimal, without leading zero bytes. Throws when the peer's key is unusable.
  std::string GetShareKey(std::string_view peerPublicKeyPem) const;

 private:
  std::optional<crypto::EcdhKeyPair> keyPair;
};

/// The pairs in the order in which they are signed and sent: by upper-cased key, ties as they came.
TextMap InSignOrder(const TextMap& parameters);

/// The "sign" header of a request. Empty values and the keys in `unsignedKeys` stay out of it.
std::string SignRequest(std::string_view msgKey, std::string_view appSecret, const TextMap& parameters,
                        const List<std::string>& unsignedKeys = {"sign", "statisticsData", "jsonData"});

/// A request body: a JSON object of texts in which only quotes and backslashes are escaped, so that line ends travel
/// as they are.
std::string WriteRequestBody(const TextMap& parameters);
std::optional<TextMap> ReadRequestBody(std::string_view body);

}  // namespace quennet
