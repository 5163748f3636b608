#include "base/crypto.h"

#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <climits>

namespace quennet::crypto {
namespace {

using KeyHandle = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

enum class Mode { Ecb, Cbc, Gcm };
enum class Direction { Decrypt = 0, Encrypt = 1 };

void Require(bool ok, const char* what) {
  if (ok) return;
  ERR_clear_error();
  throw Error(what);
}

const unsigned char* In(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }
unsigned char* Out(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

int Length(std::string_view bytes) {
  Require(bytes.size() < INT_MAX - kAesBlockSize, "input is too long");
  return static_cast<int>(bytes.size());
}

std::string Digest(const EVP_MD* type, std::string_view bytes) {
  std::string digest(EVP_MD_get_size(type), '\0');
  Require(EVP_Digest(bytes.data(), bytes.size(), Out(digest), nullptr, type, nullptr) == 1, "digest failed");
  return digest;
}

/// One pass of AES over one message.
class Aes {
 public:
  Aes(Mode mode, Direction direction, std::string_view key, std::string_view iv) {
    const EVP_CIPHER* cipher = Choose(mode, key.size());
    Require(Length(iv) == EVP_CIPHER_get_iv_length(cipher), "AES IV has the wrong size");
    Require(_context && EVP_CipherInit_ex(_context.get(), cipher, nullptr, In(key), iv.empty() ? nullptr : In(iv),
                                          static_cast<int>(direction)) == 1,
            "AES could not start");
  }

  std::string Run(std::string_view input) {
    std::string output(input.size() + kAesBlockSize, '\0');
    int body = 0;
    int tail = 0;
    Require(input.empty() || EVP_CipherUpdate(_context.get(), Out(output), &body, In(input), Length(input)) == 1,
            "AES failed");
    Require(EVP_CipherFinal_ex(_context.get(), Out(output) + body, &tail) == 1, "wrong key or damaged cipher text");
    output.resize(body + tail);
    return output;
  }

  std::string Tag() {
    std::string tag(kTagSize, '\0');
    Require(EVP_CIPHER_CTX_ctrl(_context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1, "no AES tag");
    return tag;
  }

  void ExpectTag(std::string tag) {
    Require(EVP_CIPHER_CTX_ctrl(_context.get(), EVP_CTRL_GCM_SET_TAG, Length(tag), tag.data()) == 1, "bad AES tag");
  }

 private:
  static const EVP_CIPHER* Choose(Mode mode, size_t keySize) {
    Require(keySize == 16 || keySize == 32, "AES key has the wrong size");
    const bool wide = keySize == 32;
    if (mode == Mode::Ecb) return wide ? EVP_aes_256_ecb() : EVP_aes_128_ecb();
    if (mode == Mode::Cbc) return wide ? EVP_aes_256_cbc() : EVP_aes_128_cbc();
    return wide ? EVP_aes_256_gcm() : EVP_aes_128_gcm();
  }

  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> _context{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

std::string SharedSecret(EVP_PKEY* own, EVP_PKEY* peer) {
  const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(own, nullptr),
                                                                            EVP_PKEY_CTX_free);
  size_t size = 0;
  // Setting the peer also checks that its point lies on our curve.
  Require(context && EVP_PKEY_derive_init(context.get()) == 1 && EVP_PKEY_derive_set_peer(context.get(), peer) == 1 &&
              EVP_PKEY_derive(context.get(), nullptr, &size) == 1,
          "unsuitable public key");
  std::string secret(size, '\0');
  Require(EVP_PKEY_derive(context.get(), Out(secret), &size) == 1, "key agreement failed");
  secret.resize(size);
  return secret;
}

KeyHandle X25519Pair(std::string_view privateKey) {
  KeyHandle pair(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, In(privateKey), privateKey.size()),
                 EVP_PKEY_free);
  Require(pair != nullptr, "malformed private key");
  return pair;
}

}  // namespace

std::string ToHex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xf];
  }
  return hex;
}

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  Require(RAND_bytes(Out(bytes), Length(bytes)) == 1, "no secure random source");
  return bytes;
}

std::string RandomHex(size_t digits) { return ToHex(RandomBytes((digits + 1) / 2)).substr(0, digits); }

std::string Md5(std::string_view bytes) { return Digest(EVP_md5(), bytes); }

std::string Sha256(std::string_view bytes) { return Digest(EVP_sha256(), bytes); }

bool SecretsEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string AesEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  return Aes(iv.empty() ? Mode::Ecb : Mode::Cbc, Direction::Encrypt, key, iv).Run(plain);
}

std::string AesDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
  return Aes(iv.empty() ? Mode::Ecb : Mode::Cbc, Direction::Decrypt, key, iv).Run(cipher);
}

std::string Seal(std::string_view plain, std::string_view key) {
  const std::string nonce = RandomBytes(kNonceSize);
  Aes aes(Mode::Gcm, Direction::Encrypt, key, nonce);
  const std::string cipher = aes.Run(plain);
  return nonce + cipher + aes.Tag();
}

std::string Unseal(std::string_view sealed, std::string_view key) {
  Require(sealed.size() >= kNonceSize + kTagSize, "sealed text is too short");
  Aes aes(Mode::Gcm, Direction::Decrypt, key, sealed.substr(0, kNonceSize));
  aes.ExpectTag(std::string(sealed.substr(sealed.size() - kTagSize)));
  return aes.Run(sealed.substr(kNonceSize, sealed.size() - kNonceSize - kTagSize));
}

std::string X25519PublicKey(std::string_view privateKey) {
  std::string key(privateKey.size(), '\0');
  size_t size = key.size();
  Require(EVP_PKEY_get_raw_public_key(X25519Pair(privateKey).get(), Out(key), &size) == 1, "no public key");
  return key;
}

std::string X25519Agree(std::string_view privateKey, std::string_view peerPublicKey) {
  const KeyHandle peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, In(peerPublicKey), peerPublicKey.size()),
                       EVP_PKEY_free);
  Require(peer != nullptr, "malformed public key");
  return SharedSecret(X25519Pair(privateKey).get(), peer.get());
}

struct EcdhKeyPair::Key {
  KeyHandle pair{EVP_EC_gen("P-256"), EVP_PKEY_free};
};

EcdhKeyPair::EcdhKeyPair() : _key(std::make_shared<Key>()) { Require(_key->pair != nullptr, "key generation failed"); }

std::string EcdhKeyPair::PublicKeyDer() const {
  const int size = i2d_PUBKEY(_key->pair.get(), nullptr);
  Require(size > 0, "public key could not be encoded");
  std::string der(size, '\0');
  unsigned char* cursor = Out(der);
  i2d_PUBKEY(_key->pair.get(), &cursor);
  return der;
}

std::string EcdhKeyPair::Agree(std::string_view peerPublicKeyDer) const {
  const unsigned char* cursor = In(peerPublicKeyDer);
  const KeyHandle peer(d2i_PUBKEY(nullptr, &cursor, Length(peerPublicKeyDer)), EVP_PKEY_free);
  Require(peer != nullptr, "malformed public key");

  return SharedSecret(_key->pair.get(), peer.get());
}

}  // namespace quennet::crypto
