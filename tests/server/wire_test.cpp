/*
 * Pins the wire format to known values and round trips: the sign of a request, AES texts, the key
 * that both sides derive, and request bodies. Results must match to the byte, since each side
 * computes signs and keys for itself.
 */
#include "server/wire.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quennet {
namespace {

// The expected digests and cipher texts were made with `openssl md5` and `openssl enc`.

TEST(Wire, SignOrdersUpperCasedKeysAndSkipsEmptyAndBulkValues) {
  // The sign text is msgKey=7&secret=s3cret&ab=x y&a_b=1&msgTime=1700000000.
  const TextMap parameters = {{"msgTime", "1700000000"}, {"a_b", "1"}, {"jsonData", "{}"}, {"Ac", ""}, {"ab", "x y"}};
  // Upper case decides the order: AB comes before A_B, as B is 0x42 and _ is 0x5F, while a
  // lower-case b (0x62) would come after it. jsonData is the bulk value left out, Ac the empty
  // one.
  EXPECT_EQ(SignRequest("7", "s3cret", parameters), "f2af52c03feb34e36014f7666d5e0eaf");
}

TEST(Wire, AesKeysAreTheFirstSixteenCharacters) {
  const std::string plain = "héllo wire, two blocks";
  const std::string cbc = "c8hVxGPYBi8bUkxXu096ysKWCaEn85qUUMbXR49PTp4=";
  EXPECT_EQ(AesHelper::AesEncrypt(plain, "0123456789abcdef-ignored", "fedcba9876543210-ignored"), cbc);
  EXPECT_EQ(AesHelper::AesDecrypt(cbc, "0123456789abcdef", "fedcba9876543210"), plain);
  EXPECT_EQ(AesHelper::AesEncrypt(plain, "shortkey10", ""), "BIIojg+zIG92edyCngblXQa1kVGhq1Tvn/g7+oQDOj8=");
  EXPECT_ANY_THROW(AesHelper::AesDecrypt(cbc, "another key", "fedcba9876543210"));
}

TEST(Wire, BothSidesDeriveOneKeyWithoutLeadingZeros) {
  ECC client;
  const std::string clientPem = client.GetPublicKeyPem();
  EXPECT_THAT(clientPem, testing::MatchesRegex("-----BEGIN PUBLIC KEY-----\n[A-Za-z0-9+/]{76}\r\n[A-Za-z0-9+/=]{48}\n"
                                               "-----END PUBLIC KEY-----"));
  // One secret in 256 starts with a zero byte.
  std::string shared;
  // The secret is 32 bytes, or 64 hex digits; dropping a leading zero byte leaves 62 or fewer. The
  // chance that 10000 tries bring none is about e^-39.
  for (int attempt = 0; attempt < 10000 && (shared.empty() || shared.size() == 64); ++attempt) {
    ECC server;
    shared = client.GetShareKey(server.GetPublicKeyPem());
    ASSERT_EQ(server.GetShareKey(clientPem), shared);
  }
  EXPECT_LE(shared.size(), 62);
  EXPECT_EQ(KeyTexts::FromShareKey(shared).key, shared.substr(0, 32));
  EXPECT_ANY_THROW(client.GetShareKey("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----"));
}

TEST(Wire, BodiesKeepLineEndsAndCannotBeGivenExtraFields) {
  EXPECT_EQ(WriteRequestBody({{"a", "1\r\n2"}, {"b", ""}}), "{\"a\": \"1\r\n2\", \"b\": \"\"}");
  // Unescaped, the quote in model would close its value and add an eventKey of its own.
  const TextMap hostile = {{"model", "x\", \"eventKey\": \"303"}, {"name", "ends in \\"}, {"pem", "\\\n→\t"}};
  EXPECT_EQ(ReadRequestBody(WriteRequestBody(hostile)), hostile);
  for (const char* body : {"", "[]", "\"a\"", R"({"a": 1})", R"({"a": {"b": "c"}})", R"({"a": "b")", "{} {}"}) {
    EXPECT_FALSE(ReadRequestBody(body)) << body;
  }
}

}  // namespace
}  // namespace quennet
