// What the services share: requests apart from their sockets, refusals, and the signed and encrypted envelope.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/json_fwd.h"
#include "server/deployment.h"
#include "server/protocol.h"
#include "server/wire.h"

namespace quennet::server {

inline constexpr int64_t kSecondsPerDay = 86400;

/// Unix seconds.
using Clock = std::function<int64_t()>;
int64_t SystemClock();

struct Request {
  std::string Header(const std::string& name) const;

  std::string method;
  std::string path;
  /// By lower-case name.
  TextMap headers;
  std::string body;
  std::string peerAddress;
};

struct Response {
  static Response NotFound() { return {404, R"({"error":"not found"})"}; }

  int status = 200;
  /// JSON text.
  std::string body;
};

/// Handles one request at a time.
class Service {
 public:
  virtual ~Service() = default;
  virtual Response Handle(const Request& request) = 0;
};

/// Ends a request with that error code. Its transaction is rolled back.
struct Refusal {
  ServerError code;
};

/// The parameters of a request whose sign was right. One that is missing or out of bounds refuses the request.
class Parameters {
 public:
  static constexpr size_t kShortText = 256;

  Parameters(TextMap values, int64_t msgKey) : msgKey(msgKey), values(std::move(values)) {}

  std::string Text(const std::string& name, size_t maxSize = kShortText) const;
  /// A short text that may be neither absent nor empty.
  std::string Id(const std::string& name, ServerError whenEmpty) const;
  int64_t Integer(const std::string& name, int64_t min = INT64_MIN, int64_t max = INT64_MAX) const;

  /// The sender's count of its requests.
  const int64_t msgKey;

 private:
  TextMap values;
};

/// One signed request and its answer.
class Exchange {
 public:
  Exchange(const Request& request, const Credentials& credentials) : request(request), credentials(credentials) {}

  /// Decrypts the request and checks its sign.
  Parameters OpenWithClientKeys();
  /// As above. A body that these keys do not open belongs to an earlier session, and is refused as expired.
  Parameters OpenWithSessionKeys(const KeyTexts& keys);

  /// Runs `work` and answers with its result under `payloadName`, or with the code of its refusal.
  Response Answer(const char* payloadName, const std::function<Json()>& work);

 private:
  Parameters Open(const KeyTexts& keys, ServerError whenUnreadable);

  const Request& request;
  const Credentials& credentials;
  KeyTexts replyKeys = credentials.clientKeys;
};

/// The server's half of a key exchange.
struct Handshake {
  /// Takes the client's half from "clientPublicKeyStr".
  explicit Handshake(const Parameters& parameters);

  std::string serverPublicKey;
  std::string shareKey;
};

}  // namespace quennet::server
