// Servers in a temporary folder, and a bare client that talks to them over HTTP.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>

#include "base/json.h"
#include "base/numbers.h"
#include "server/servers.h"

namespace quennet::server {

// Log in before sending commands: Login fills session, accountId and playerId, which Command puts
// to use.
class Client {
 public:
  Client(int port, Credentials credentials) : port(port), credentials(std::move(credentials)) {}

  /// The envelope of the reply, under whichever keys it came.
  Json Send(const std::string& path, const std::string& body, const httplib::Headers& headers) const {
    const auto reply = httplib::Client(kLoopback, port).Post(path, headers, body, "application/json");
    // No reply at all reads as status 0. Such an object has no "data", so at("data") throws in
    // Handshake.
    if (!reply || reply->status != 200) return {{"status", reply ? reply->status : 0}};
    // A handshake is answered before the new session is known here, so the client keys are tried
    // as well. A key that does not fit shows as an exception from decrypting or parsing; if
    // neither opens the reply, the result is a null Json.
    for (const KeyTexts& keys : {session, credentials.clientKeys}) {
      try {
        return ParseJson(
            AesHelper::AesDecrypt(ParseJson(reply->body).at("data").get<std::string>(), keys.key, keys.iv));
      } catch (const std::exception&) {
        continue;
      }
    }
    return {};
  }

  Json Post(const std::string& path, const TextMap& parameters, const KeyTexts& keys, httplib::Headers headers = {}) {
    // The header and the signature must carry the same count, so it is taken once; it rises with
    // each request, even one that fails.
    const std::string count = std::to_string(msgKey++);
    headers.insert({{"msgKey", count}, {"sign", SignRequest(count, credentials.appSecret, parameters)}});
    return Send(path, AesHelper::AesEncrypt(WriteRequestBody(parameters), keys.key, keys.iv), headers);
  }

  Json Handshake(const std::string& path, TextMap parameters) {
    ECC ecc;
    parameters.Set("clientPublicKeyStr", ecc.GetPublicKeyPem());
    const Json data = Post(path, parameters, credentials.clientKeys).at("data");
    // Both sides derive the session from their own private key and the other's public one, so only
    // public keys travel. It is replaced only after the reply has been read.
    session = KeyTexts::FromShareKey(ecc.GetShareKey(data.at("serverPublicKey").get<std::string>()));
    return data;
  }

  Json Login(const std::string& account) {
    const Json data = Handshake("/login/", {{"accountID", account}, {"channelID", "204"}});
    accountId = account;
    playerId = JsonText(data.at("playerID"));
    return data;
  }

  Json Command(int eventKey, TextMap parameters = {}) {
    parameters.Set("eventKey", std::to_string(eventKey));
    parameters.Set("playerID", playerId);
    // The account travels as a header, outside the encrypted body.
    return Post("/commonPost/", parameters, session, {{"accountID", accountId}});
  }
  Json Result(int eventKey, const TextMap& parameters = {}) { return Command(eventKey, parameters).at("resultData"); }
  // 0 means that the reply holds no errCode, not that the command succeeded.
  int Refusal(int eventKey, const TextMap& parameters = {}) {
    return Command(eventKey, parameters).value("errCode", 0);
  }

  int port;
  Credentials credentials;
  KeyTexts session;
  std::string accountId;
  std::string playerId;
  int msgKey = 0;
};

class ServerTest : public testing::Test {
 protected:
  /// A Wednesday, the last day of its month, at noon.
  static constexpr int64_t kStart = 1706702400;

  ServerTest() { Restart(); }

  void Restart() {
    // The old servers are gone before new ones open the same folder. The folder and now carry
    // over, while a Client made earlier keeps the port and session it had.
    servers.reset();
    // The clock reads now at each call, so a test moves time by storing to it, without a restart.
    servers.emplace(
        ServerOptions{.folder = folder, .rules = Rules(), .clock = [this] { return now.load(); }, .seed = 1});
  }

  Client LoggedIn(const std::string& account) {
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the fixture has built it
    Client client(servers->deployment.ports.game, servers->deployment.game);
    client.Login(account);
    return client;
  }

  // The version bounds are in order only when compared number by number: as plain text, 1.10 would
  // sort before 1.2.
  static ServerRules Rules() {
    return {
        .runePool = {.pity = 1000, .bands = {{9, 100, true, {1, 2}}, {12, 900, false, {3}}}},
        .heroPool = {.pity = 80, .bands = {{9, 1, true, {278}}, {12, 100000000, false, {282}}}},
        .mails =
            {{.name = "gift", .rewards = {"5#10"}, .text = {"Hello", "Text"}, .translations = {{3, {"Hallo", ""}}}},
             {.name = "notice", .lifeDays = 1, .text = {"Soon gone", "Text"}}},
        .tiers = {{1, 1}, {3, 2}},
        .boardSize = 2,
        .refreshLimit = 1,
        .sessionDays = 30,
        .oldestVersion = "1.2",
        .newestVersion = "1.10",
        .reviewVersion = "1.11.0",
    };
  }

  TemporaryFolder temporary;
  const Path folder = temporary.path / "server";
  std::atomic<int64_t> now = kStart;
  // Declared last and so destroyed first, while the clock's now and the temporary folder still
  // exist.
  std::optional<Servers> servers;
};

}  // namespace quennet::server
