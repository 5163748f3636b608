// Digests, AES, key agreement and secure random bytes. Byte strings are held in std::string.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quennet::crypto {

/// A key of the wrong size, a malformed public key, or cipher text that does not decrypt.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr size_t kAesBlockSize = 16;

/// Two lower-case hexadecimal digits for each byte.
std::string ToHex(std::string_view bytes);

std::string RandomBytes(size_t count);
/// `digits` random lower-case hexadecimal digits.
std::string RandomHex(size_t digits);

std::string Md5(std::string_view bytes);
std::string Sha256(std::string_view bytes);

/// Compares in a time that does not tell where two secrets differ.
bool SecretsEqual(std::string_view a, std::string_view b);

/// AES with PKCS#7 padding and a key of 16 or 32 bytes: CBC with an IV of 16 bytes, ECB with an empty one.
std::string AesEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
std::string AesDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

/// Authenticated encryption (AES-GCM, key of 16 or 32 bytes): a random 12-byte nonce, the cipher text, a 16-byte tag.
std::string Seal(std::string_view plain, std::string_view key);
/// Throws if `sealed` was altered or made with another key.
std::string Unseal(std::string_view sealed, std::string_view key);

/// X25519 keys are 32 raw bytes, and any 32 random bytes are a private key.
std::string X25519PublicKey(std::string_view privateKey);
/// The 32 bytes shared with the holder of `peerPublicKey`.
std::string X25519Agree(std::string_view privateKey, std::string_view peerPublicKey);

/// A fresh key pair on the NIST P-256 curve. Copies share the pair.
class EcdhKeyPair {
 public:
  EcdhKeyPair();

  /// The public key as a DER SubjectPublicKeyInfo.
  std::string PublicKeyDer() const;
  /// The x coordinate of the point shared with the holder of `peerPublicKeyDer`: 32 bytes, big-endian.
  std::string Agree(std::string_view peerPublicKeyDer) const;

 private:
  struct Key;
  std::shared_ptr<const Key> _key;
};

}  // namespace quennet::crypto
