#include "server/statistics_service.h"

#include "base/crypto.h"
#include "base/json.h"

namespace quennet::server {
namespace {

constexpr int64_t kSessionsKept = 1000;
constexpr int64_t kUploadsKept = 5000;
constexpr size_t kMaxUploadSize = 256 << 10;
constexpr size_t kSessionIdLength = 32;

}  // namespace

StatisticsService::StatisticsService(const Path& databaseFile, Credentials credentials, Clock clock)
    : db(databaseFile), credentials(std::move(credentials)), clock(std::move(clock)) {
  db.MakeTables({R"(sessions (
      id INTEGER PRIMARY KEY AUTOINCREMENT, sessionID TEXT UNIQUE, shareKey TEXT, startedAt INTEGER, mobileID TEXT,
      mobileInfo TEXT, clientVersion TEXT, channelID TEXT, playerID TEXT))",
                 R"(uploads (
      id INTEGER PRIMARY KEY, session INTEGER, msgKey INTEGER, receivedAt INTEGER, data TEXT,
      UNIQUE (session, msgKey)))"});
}

Response StatisticsService::Handle(const Request& request) {
  if (request.method == "GET" && request.path == kLocationPath) {
    return {.body = JsonText({{"ip", request.peerAddress}, {"city", ""}, {"region", ""}, {"country", ""}})};
  }
  if (request.method != "POST") return Response::NotFound();

  Exchange exchange(request, credentials);
  const auto inSession = [&](auto command) {
    return [&, command] {
      const auto [session, parameters] = OpenSession(request, exchange);
      return (this->*command)(session, parameters);
    };
  };
  if (request.path == "/login/") return exchange.Answer("data", inSession(&StatisticsService::Login));
  if (request.path == "/postData/") return exchange.Answer("resultData", inSession(&StatisticsService::PostData));
  if (request.path == "/preLogin/") {
    return exchange.Answer("data", [&] { return PreLogin(exchange.OpenWithClientKeys()); });
  }
  if (request.path == "/getServerTime/") {
    return exchange.Answer("data", [&] {
      exchange.OpenWithClientKeys();
      return Json{{"serverTime", std::to_string(clock())}};
    });
  }
  return Response::NotFound();
}

Json StatisticsService::PreLogin(const Parameters& parameters) {
  const Handshake handshake(parameters);
  const std::string sessionId = crypto::RandomHex(kSessionIdLength);
  const int64_t now = clock();
  const int64_t session =
      db.Run("INSERT INTO sessions VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, NULL) RETURNING id",
             {sessionId, handshake.shareKey, now, parameters.Text("mobileID"), parameters.Text("mobileInfo"),
              parameters.Text("clientVersion"), parameters.Text("channelID")})[0]
          .Integer(0);
  db.Run("DELETE FROM sessions WHERE id <= ?", {session - kSessionsKept});
  return {{"serverPublicKey", handshake.serverPublicKey},
          {"sessionID", sessionId},
          {"staticsticsPK", std::to_string(session)},
          {"serverTime", std::to_string(now)}};
}

std::pair<int64_t, Parameters> StatisticsService::OpenSession(const Request& request, Exchange& exchange) {
  const List<SqlRow> found =
      db.Run("SELECT id, shareKey FROM sessions WHERE sessionID = ?", {request.Header("sessionID")});
  if (found.Empty()) throw Refusal{ServerError::NoKey};
  const Parameters parameters = exchange.OpenWithSessionKeys(KeyTexts::FromShareKey(found[0].Text(1)));
  if (parameters.Integer("staticsticsPK") != found[0].Integer(0)) throw Refusal{ServerError::BadRequest};
  return {found[0].Integer(0), parameters};
}

Json StatisticsService::Login(int64_t session, const Parameters& parameters) {
  parameters.Id("accountID", ServerError::NoAccountId);
  db.Run("UPDATE sessions SET playerID = ?, channelID = ? WHERE id = ?",
         {parameters.Id("playerID", ServerError::NoPlayerId), parameters.Text("channelID"), session});
  return Json::object();
}

Json StatisticsService::PostData(int64_t session, const Parameters& parameters) {
  const std::string data = parameters.Text("statisticsData", kMaxUploadSize);
  if (!TryParseJson(data)) throw Refusal{ServerError::BadRequest};
  // A client sends an upload again when it has not heard that it arrived.
  db.Run("INSERT OR IGNORE INTO uploads VALUES (NULL, ?, ?, ?, ?)", {session, parameters.msgKey, clock(), data});
  db.Run("DELETE FROM uploads WHERE id <= (SELECT max(id) FROM uploads) - ?", {kUploadsKept});
  return Json::object();
}

}  // namespace quennet::server
