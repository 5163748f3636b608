// Changed requests to the servers and changed replies to the game, from the traffic of a real login and sync.
#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <filesystem>
#include <regex>

#include "base/crypto.h"
#include "base/json.h"
#include "base/sqlite.h"
#include "base/text.h"
#include "engine/services/http.h"
#include "engine/services/prefs.h"
#include "engine/services/resources.h"
#include "fuzz/fuzz_loop.h"
#include "fuzz/in_game.h"
#include "game/core/game_main.h"
#include "game/online/data/crystal_data.h"
#include "game/online/data/refresh_data.h"
#include "game/online/data/server_player_data.h"
#include "game/online/mail/mail_data.h"
#include "game/online/net/server_manager.h"
#include "game/online/net/server_setting.h"
#include "game/online/rank/rank_data.h"
#include "game/online/statistics/statistics_server_manager.h"
#include "playtest/login.h"
#include "playtest/start.h"
#include "server/game_service.h"
#include "server/report_service.h"
#include "server/statistics_service.h"

namespace quennet {
namespace {

/// A request in the open: what it goes to, what sealed it, its headers and its plain body.
/// "service\npath\nsealing\nheaders\nbody", where the headers and the body are request bodies of their own, and the
/// sealing is "client", "session key iv" or "-" for a body that goes as it is.
std::string OpenRequest(const std::string& service, const std::string& path, const std::string& sealing,
                        const TextMap& headers, const std::string& body) {
  return service + "\n" + path + "\n" + sealing + "\n" + WriteRequestBody(headers) + "\n" + body;
}

/// The five parts of a request in the open, when there are five: the body may hold line ends of its own.
std::optional<List<std::string>> SplitOpen(const std::string& open) {
  List<std::string> parts;
  size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    const size_t end = open.find('\n', start);
    if (end == std::string::npos) return std::nullopt;
    parts.Add(open.substr(start, end - start));
    start = end + 1;
  }
  parts.Add(open.substr(start));
  return parts;
}

/// What the game and its servers said to each other, and the servers' folder as it was after. Each reply is in the
/// open, after a line with the name of the reply handler whose call it answered and what sealed it: "client",
/// "session", or "-" for a reply that came as it is. "GetPlayerData session\n{\"state\":1,…}" is one.
struct Traffic {
  List<std::string> requests;
  List<std::string> replies;
  const TemporaryFolder folder;
  ServerRules rules;
};

/// Decrypts `body` with whichever of the keys opens it into a request body.
std::optional<std::pair<KeyTexts, std::string>> Open(const std::string& body, const List<KeyTexts>& keys) {
  for (const KeyTexts& each : keys) {
    try {
      std::string plain = AesHelper::AesDecrypt(body, each.key, each.iv);
      if (ReadRequestBody(plain)) return std::pair(each, std::move(plain));
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

/// Hexadecimal digits in a fixed order, from the `shift`th on, as many as `text` has before its first other character,
/// then the rest of it.
std::string Settled(std::string_view text, size_t shift = 0) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string settled(text);
  for (size_t i = 0; i < settled.size() && kDigits.find(settled[i]) != std::string_view::npos; ++i)
    settled[i] = kDigits[(i + shift) % kDigits.size()];
  return settled;
}

/// The account, the statistics session and its keys are new in each recording. Each of them becomes one that is the
/// same in every recording, in the requests and in the servers' folder alike, so that a kept input is answered as it
/// was when it failed. The texts keep their lengths.
void Settle(Traffic& traffic) {
  const std::string account = ServerManager::Instance()->accountID;
  List<std::pair<std::string, std::string>> changes = {{account, Settled(account)}};
  const auto hash = [](std::string_view text) { return crypto::ToHex(crypto::Sha256(text)); };
  const List<SqlRow> players = Database(traffic.folder.path / "server" / "game.db")
                                   .Run("UPDATE players SET accountHash = ? WHERE accountHash = ? RETURNING id",
                                        {hash(Settled(account)), hash(account)});
  if (players.Count() != 1) Fail("the game server keeps the account {} under another name", account);

  // Each session in the order of its making, so that the first keeps the form that the kept inputs name.
  Database statistics(traffic.folder.path / "server" / "statistics.db");
  size_t shift = 0;
  for (const SqlRow& row : statistics.Run("SELECT sessionID, shareKey FROM sessions ORDER BY id")) {
    const std::string session = row.Text(0), shareKey = row.Text(1);
    const std::string settledSession = Settled(session, shift), settledKey = Settled(shareKey, shift++);
    statistics.Run("UPDATE sessions SET sessionID = ?, shareKey = ? WHERE sessionID = ?",
                   {settledSession, settledKey, session});
    const KeyTexts from = KeyTexts::FromShareKey(shareKey), to = KeyTexts::FromShareKey(settledKey);
    changes.Add({session, settledSession});
    changes.Add({"session " + from.key + " " + from.iv, "session " + to.key + " " + to.iv});
  }
  for (std::string& request : traffic.requests) {
    for (const auto& [real, settled] : changes) request = Replace(request, real, settled);
  }
}

/// A reply handler: makes its request, and says how it ended.
using Call = std::function<void(const SuccessCall&, const FailCall&)>;

struct Handler {
  std::string name;
  /// The service, the path and the event key of the request that it makes, as `CallOf` gives them.
  std::string call;
  Call make;
  /// The keys that the request goes under, and that a result to it must come under.
  std::string sealing = "session";
};

/// "game /commonPost/ 302": the service, the path and, for a common post, its event key.
std::string CallOf(const std::string& service, const std::string& path, const std::string& body) {
  const std::string eventKey = ReadRequestBody(body).value_or(TextMap()).GetOr("eventKey");
  return service + " " + path + (eventKey.empty() ? "" : " " + eventKey);
}

std::string CommonPostCall(int eventKey) { return "game /commonPost/ " + std::to_string(eventKey); }

ServerManager& Manager() { return *ServerManager::Instance(); }

List<Handler> ReplyHandlers() {
  using Keys = CommonEventKey;
  const auto plain = [](const SuccessCall& success) { return [success] { success(Json()); }; };
  return {
      {"CheckVersionUpdate", "game /checkVersion/",
       [](auto ok, auto fail) { Manager().CheckVersionUpdate([ok](int) { ok(Json()); }, fail); }, "client"},
      {"CheckAccount", "game /checkAccount/",
       [](auto ok, auto fail) {
         Manager().CheckAccount(
             0, "fuzz", [ok](bool) { ok(Json()); }, fail);
       },
       "client"},
      {"Login", "game /login/",
       [](auto ok, auto fail) { Manager().AllowLogin(), Manager().Login(Manager().accountID, ok, fail); }, "client"},
      {"GetPlayerData", CommonPostCall(Keys::GetPlayerDataKey),
       [](auto ok, auto fail) { Manager().GetPlayerData(ok, fail); }},
      {"SavePlayerData", CommonPostCall(Keys::SavePlayerDataKey),
       [](auto ok, auto fail) { Manager().SavePlayerData("a→1↑", ok, fail); }},
      {"GetRecodeData", CommonPostCall(Keys::GetRecodeDataKey),
       [](auto ok, auto fail) { Manager().GetRecodeData(ok, fail); }},
      {"GetCommonPlayerData", CommonPostCall(Keys::GetPlayerCommonDataKey),
       [](auto ok, auto fail) { Manager().GetCommonPlayerData("k", ok, fail); }},
      {"TryClaimFreeGift", CommonPostCall(Keys::DailyRefreshKey),
       [](auto ok, auto fail) { ServerManager::TryClaimFreeGift(ok, fail, 1); }},
      {"GetAllMailID", CommonPostCall(Keys::GetAllMailID),
       [](auto ok, auto fail) { ServerData<MailServerPlayerData>()->GetAllMailID(ok, fail); }},
      {"GetAllMailMsg", CommonPostCall(Keys::GetAllMailMsg),
       [](auto ok, auto fail) {
         ServerData<MailServerPlayerData>()->GetAllMailMsg({"1", "2"}, 0, ok, fail);
       }},
      {"GetAllMailReward", CommonPostCall(Keys::GetAllMailReward),
       [](auto ok, auto fail) { ServerData<MailServerPlayerData>()->GetAllMailReward(ok, fail); }},
      {"GetSummonDatas", CommonPostCall(Keys::GetSummonDataKey),
       [](auto ok, auto fail) { ServerData<CrystalServerPlayerData>()->GetSummonDatas("1", false, ok, fail); }},
      {"GetSummonGachaDatas", CommonPostCall(Keys::GetSummonGachaDataKey),
       [](auto ok, auto fail) { ServerData<CrystalServerPlayerData>()->GetSummonGachaDatas("1", true, ok, fail); }},
      {"TestPlayerTime", CommonPostCall(Keys::TestPlayerTime),
       [](auto ok, auto fail) { ServerData<RefreshServerPlayerData>()->TestPlayerTime(ok, fail); }},
      {"GetRankInfoData", CommonPostCall(Keys::GetRankInfoDataKey),
       [](auto ok, auto fail) { ServerData<RankServerPlayerData>()->GetRankInfoData(ok, fail); }},
      {"GetRankData", CommonPostCall(Keys::GetRankDataKey),
       [](auto ok, auto fail) { ServerData<RankServerPlayerData>()->GetRankData("abyss", ok, fail); }},
      {"GetServerTime", "statistics /getServerTime/",
       [](auto ok, auto fail) { StatisticsServerManager::Instance()->GetServerTime(ok, fail); }, "client"},
      {"PreLogin", "statistics /preLogin/",
       [](auto ok, auto fail) {
         // The game waits for the statistics of earlier runs to be sent before this, and the replies here have kept
         // them from being sent.
         Prefs::Get().DeleteKey(OfflineQueue::SaveLocalDataKey);
         StatisticsServerManager::Instance()->InitData();
         StatisticsServerManager::Instance()->PreLogin("m", "i", ok, fail);
       },
       "client"},
      {"StatisticsLogin", "statistics /login/",
       [](auto ok, auto fail) {
         // A changed pre-login before may have ended the session, which the reply to this does not depend on.
         StatisticsServerManager::Instance()->preLoginOk = true;
         StatisticsServerManager::Instance()->Login(Manager().accountID, Manager().playerID, ok, fail);
       }},
      {"SpendCrystals", CommonPostCall(Keys::CommonCrystalKey),
       [plain](auto ok, auto fail) {
         ServerData<CrystalServerPlayerData>()->SpendCrystals(1, plain(ok), [fail] { fail(0, ""); });
       }},
  };
}

/// Whether the reply in the open says that its request was done.
bool SaysDone(const std::string& plain) {
  const Json reply = TryParseJson(plain).value_or(Json());
  return reply.is_object() && reply.value("state", Json()) == 1;
}

/// The reply in the open and how it was sealed, tried under the keys of the link as they were when it came.
std::pair<std::string, std::string> OpenReply(const std::string& body, const ServerSetting::Link& link) {
  for (const auto& [sealing, keys] : {std::pair("session", link.sharedKeys), {"client", link.credentials.clientKeys}}) {
    try {
      if (keys.key.empty()) continue;
      std::string plain = AesHelper::AesDecrypt(ParseJson(body).at("data").get<std::string>(), keys.key, keys.iv);
      if (TryParseJson(plain)) return {sealing, plain};
    } catch (const std::exception&) {
    }
  }
  return {"-", body};
}

/// Logs a new player in, syncs, opens the mail and the ranking, and then makes each call of the reply handlers that
/// was not yet answered as done, with every exchange passed on and written down.
const Traffic& RecordedTraffic() {
  static Traffic traffic;
  if (!traffic.requests.Empty()) return traffic;

  Driver driver;
  StartInTown(driver);
  ServerSetting& setting = *ServerSetting::Instance();
  const List<Handler> handlers = ReplyHandlers();
  List<std::string> answered;
  Http::Get().standIn = [&](const HttpRequest& request) {
    static const std::regex url(R"(https?://([^:/]+):(\d+)(/.*))");
    std::smatch parts;
    if (!std::regex_match(request.url, parts, url)) return HttpResponse{0, "", "unexpected address"};
    httplib::Client client(parts[1].str(), std::stoi(parts[2].str()));
    httplib::Headers headers;
    for (const auto& [name, value] : request.headers) headers.insert({name, value});
    const auto reply = request.method == HttpRequest::Method::Post
                           ? client.Post(parts[3].str(), headers, request.body, "application/json")
                           : client.Get(parts[3].str(), headers);
    if (!reply) return HttpResponse{0, "", "no answer"};

    const auto at = [&](const std::string& base) { return !base.empty() && request.url.starts_with(base); };
    const bool game = !at(setting.statisticsServerIP()) && !at(setting.reportURL);
    const std::string service = game ? "game" : at(setting.reportURL) ? "report" : "statistics";
    const ServerSetting::Link& link = game ? setting.game : setting.statistics;
    TextMap kept;
    for (const auto& [name, value] : request.headers) {
      if (name != "msgKey" && name != "sign") kept.Set(name, value);
    }
    std::string body = request.body;
    if (const auto open = Open(request.body, {link.credentials.clientKeys, link.sharedKeys})) {
      const bool client = open->first.key == link.credentials.clientKeys.key;
      const std::string sealing = client ? "client" : "session " + open->first.key + " " + open->first.iv;
      traffic.requests.Add(OpenRequest(service, parts[3].str(), sealing, kept, open->second));
      body = open->second;
    } else {
      traffic.requests.Add(OpenRequest(service, parts[3].str(), "-", kept, request.body));
    }
    // A reply to a call that no handler makes is left out: it could be given to none as its own.
    const std::string call = CallOf(service, parts[3].str(), body);
    const int handler = handlers.FindIndex([&](const Handler& each) { return each.call == call; });
    if (handler >= 0) {
      const auto [sealing, plain] = OpenReply(reply->body, link);
      traffic.replies.Add(handlers[handler].name + " " + sealing + "\n" + plain);
      if (SaysDone(plain)) answered.AddUnique(handlers[handler].name);
    }
    return HttpResponse{reply->status, reply->body,
                        reply->status >= 400 ? "HTTP " + std::to_string(reply->status) : ""};
  };
  LogInAndSync(driver);
  SyncNow(driver);
  ServerData<MailServerPlayerData>()->GetAllMailID();
  ServerData<RankServerPlayerData>()->GetRankInfoData();
  driver.Wait(2);
  // What the handler that reads it back asks for.
  Manager().SaveCommonPlayerData("k", "v");
  for (const Handler& handler : handlers) {
    if (answered.Contains(handler.name)) continue;
    const auto ended = std::make_shared<bool>(false);
    handler.make([ended](const Json&) { *ended = true; }, [ended](int, const std::string&) { *ended = true; });
    driver.WaitUntil(handler.name, [ended] { return *ended; });
  }
  driver.Step(2);
  Http::Get().standIn = {};

  const Resources& resources = Resources::Get();
  traffic.rules =
      ServerRules::Parse(resources.LoadText(ServerRules::kRulesResource),
                         resources.LoadText(ServerRules::kTiersResource), resources.LoadText("RuneCfgData"));
  setting.StopEmbeddedServers();
  std::filesystem::copy(ServerSetting::EmbeddedFolder(), traffic.folder.path / "server",
                        std::filesystem::copy_options::recursive);
  Settle(traffic);
  return traffic;
}

// Requests.

/// What a reply, under one of these keys, says of its request: that it was done, or why not. Nothing when it says
/// neither, which leaves the game to guess.
std::optional<bool> Accepted(const server::Response& reply, const List<KeyTexts>& keys) {
  const Json plain = TryParseJson(reply.body).value_or(Json());
  if (!plain.is_object()) return std::nullopt;
  if (reply.status != 200) return plain.contains("error") ? std::optional(false) : std::nullopt;
  if (plain.contains("report")) return true;
  for (const KeyTexts& each : keys) {
    try {
      const Json envelope = ParseJson(AesHelper::AesDecrypt(plain.at("data").get<std::string>(), each.key, each.iv));
      if (envelope.value("state", 0) == 1) return true;
      if (envelope.contains("errCode")) return false;
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

class FuzzRequests : public testing::Test {
 protected:
  const Traffic& traffic = RecordedTraffic();
  const Path folder = traffic.folder.path / "server";
  const ServerSecrets secrets = ServerSecrets::LoadOrCreate(folder / "secrets.json");
  server::GameService game{folder / "game.db", secrets.game, traffic.rules, server::SystemClock, 1};
  server::StatisticsService statistics{folder / "statistics.db", secrets.statistics, server::SystemClock};
  server::ReportService reports{folder / "reports.db", secrets.reportPrivateKey, server::SystemClock};
  /// Above any that the game sent, so that a request is not refused as a repeat for that alone.
  int msgKey = 1000000;
  /// The game server keeps one session for each player, and a login in the inputs replaces the game's. The requests
  /// of that session then go under the keys of this one, which is made again after each login.
  KeyTexts gameSession = LogIn();

  /// Seals and signs the body as the game would.
  server::Request Seal(const std::string& path, const TextMap& headers, const std::string& body,
                       const Credentials& credentials, const std::optional<KeyTexts>& keys) {
    server::Request request{.method = "POST", .path = path, .body = body, .peerAddress = "127.0.0.1"};
    for (const auto& [name, value] : headers) request.headers.Set(ToLower(name), value);
    if (!keys) return request;
    const std::string count = std::to_string(msgKey++);
    request.headers.Set("msgkey", count);
    request.headers.Set("sign", SignRequest(count, credentials.appSecret, ReadRequestBody(body).value_or(TextMap())));
    try {
      request.body = AesHelper::AesEncrypt(body, keys->key, keys->iv);
    } catch (const std::exception&) {
      // Keys that a change has spoiled: the body goes as it is.
    }
    return request;
  }

  /// Logs the recorded player in again, with a key pair of its own.
  KeyTexts LogIn() {
    const std::string login = traffic.requests.Find(
        [](const std::string& request) { return request.starts_with("game\n/login/\nclient\n"); });
    const std::optional<List<std::string>> open = SplitOpen(login);
    if (!open) return {};
    const List<std::string>& lines = *open;
    TextMap parameters = ReadRequestBody(lines[4]).value_or(TextMap());
    ECC ecc;
    parameters.Set("clientPublicKeyStr", ecc.GetPublicKeyPem());
    const server::Response response =
        game.Handle(Seal("/login/", ReadRequestBody(lines[3]).value_or(TextMap()), WriteRequestBody(parameters),
                         secrets.game, secrets.game.clientKeys));
    const Json data = ParseJson(AesHelper::AesDecrypt(ParseJson(response.body).at("data").get<std::string>(),
                                                      secrets.game.clientKeys.key, secrets.game.clientKeys.iv));
    if (!data.contains("data")) Fail("the recorded login was refused: {}", JsonText(data));
    return KeyTexts::FromShareKey(ecc.GetShareKey(data.at("data").at("serverPublicKey").get<std::string>()));
  }

  /// Has the service answer the request. An answer of 500 is a fault, as it means that the service threw, and so is
  /// one that the game could not read as either a result or a refusal with its code.
  Feed Handle() {
    return [this](const std::string& input) {
      const std::optional<List<std::string>> open = SplitOpen(input);
      if (!open) return false;
      const List<std::string>& lines = *open;
      const std::string& body = lines[4];
      const bool toGame = lines[0] == "game";
      server::Service& service = toGame                     ? static_cast<server::Service&>(game)
                                 : lines[0] == "statistics" ? static_cast<server::Service&>(statistics)
                                                            : static_cast<server::Service&>(reports);
      const Credentials& credentials = toGame ? secrets.game : secrets.statistics;
      const List<std::string> sealing = Split(lines[2], ' ');
      std::optional<KeyTexts> keys;
      if (sealing[0] == "client") keys = credentials.clientKeys;
      if (sealing[0] == "session") {
        keys = toGame ? gameSession : KeyTexts{sealing.HasIndex(1) ? sealing[1] : "", sealing.Last()};
      }
      const server::Response response =
          service.Handle(Seal(lines[1], ReadRequestBody(lines[3]).value_or(TextMap()), body, credentials, keys));
      if (response.status >= 500) Fail("{} answered {}: {}", lines[1], response.status, response.body);
      if (toGame && lines[1] == "/login/") gameSession = LogIn();
      const std::optional<bool> accepted = Accepted(response, {credentials.clientKeys, keys.value_or(KeyTexts())});
      if (!accepted)
        Fail("{} answered {} with neither a result nor a reason: {}", lines[1], response.status, response.body);
      return *accepted;
    };
  }
};

TEST_F(FuzzRequests, Requests) { Fuzz("server-request", traffic.requests, Handle()); }

class FuzzReplies : public testing::Test {
 protected:
  FuzzReplies() {
    StartInTown(driver);
    LogInAndSync(driver);
  }
  ~FuzzReplies() override { Http::Get().standIn = {}; }

  /// The recorded replies, and a few that must be refused at the door: one reply in six, in turn unsealed, under the
  /// other kind of keys of its server, under the keys of the other server, or to the next handler.
  List<std::string> Seeds() const {
    List<std::string> seeds = traffic.replies;
    for (int i = 0; i < traffic.replies.Count(); i += 6) {
      const std::string& reply = traffic.replies[i];
      const size_t space = reply.find(' '), lineEnd = reply.find('\n');
      const std::string name = reply.substr(0, space), sealing = reply.substr(space + 1, lineEnd - space - 1);
      const std::string plain = reply.substr(lineEnd);
      const int next =
          (handlers.FindIndex([&](const Handler& each) { return each.name == name; }) + 1) % handlers.Count();
      const std::array<std::string, 4> otherwise = {name + " -", name + (sealing == "client" ? " session" : " client"),
                                                    name + " other-" + (sealing == "-" ? "client" : sealing),
                                                    handlers[next].name + " " + sealing};
      seeds.Add(otherwise[i / 6 % otherwise.size()] + plain);
    }
    return seeds;
  }

  /// The reply as it came, when it came in the open, or else sealed under the keys of that kind of the request's server
  /// or, for "other-client" and "other-session", of the other server's. The keys are taken at the request, as a
  /// changed login or pre-login before it may have made others.
  static HttpResponse Sealed(const HttpRequest& request, const std::string& plain, const std::string& sealing) {
    const ServerSetting& setting = *ServerSetting::Instance();
    const std::string& statistics = setting.statisticsServerIP();
    const bool toGame = statistics.empty() || !request.url.starts_with(statistics);
    const bool otherServer = sealing.starts_with("other-");
    const ServerSetting::Link& link = toGame != otherServer ? setting.game : setting.statistics;
    const KeyTexts& keys = sealing.ends_with("client") ? link.credentials.clientKeys : link.sharedKeys;
    if (sealing == "-" || keys.key.empty()) return HttpResponse{200, plain};
    return HttpResponse{200, JsonText({{"data", AesHelper::AesEncrypt(plain, keys.key, keys.iv)}})};
  }

  /// Gives the reply after the first line to the handler that the line names, sealed as the line says. A handler ends
  /// in exactly one of its callbacks: one that ends in neither leaves the game waiting for good. It may take a result
  /// only under the keys of its own call: those that every client holds are no proof of a session.
  Feed Answer() {
    return [this](const std::string& input) {
      const size_t lineEnd = input.find('\n');
      const List<std::string> tag = Split(input.substr(0, lineEnd), ' ');
      if (lineEnd == std::string::npos || tag.Count() != 2 || !kSealings.Contains(tag[1])) return false;
      const std::string& sealing = tag[1];
      const int index = handlers.FindIndex([&](const Handler& each) { return each.name == tag[0]; });
      if (index < 0) return false;
      const Handler& handler = handlers[index];
      const std::string plain = input.substr(lineEnd + 1);
      // Shared, as a request or a callback may come after the frames waited here.
      const auto asked = std::make_shared<int>(0);
      Http::Get().standIn = [=](const HttpRequest& request) {
        ++*asked;
        return Sealed(request, plain, sealing);
      };
      const auto ends = std::make_shared<int>(0);
      const auto successes = std::make_shared<int>(0);
      InGame(driver, [&] {
        handler.make([ends, successes](const Json&) { ++*ends, ++*successes; },
                     [ends](int, const std::string&) { ++*ends; });
        driver.Step(2);
      });
      if (*ends != 1) Fail("{} ended {} times", handler.name, *ends);
      if (*successes > 0 && *asked > 0 && sealing != handler.sealing)
        Fail("{} took a result sealed as {}, not as {}", handler.name, sealing, handler.sealing);
      return *successes == 1;
    };
  }

  static inline const List<std::string> kSealings = {"client", "session", "-", "other-client", "other-session"};
  /// Before the game of the test, as only one game runs at a time.
  const Traffic& traffic = RecordedTraffic();
  Driver driver;
  List<Handler> handlers = ReplyHandlers();
};

TEST_F(FuzzReplies, Replies) { Fuzz("server-reply", Seeds(), Answer(), {.keepFirstLine = true}); }

}  // namespace
}  // namespace quennet
