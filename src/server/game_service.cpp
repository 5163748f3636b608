#include "server/game_service.h"

#include "base/crypto.h"
#include "base/json.h"
#include "base/text.h"
#include "server/commands.h"

namespace quennet::server {
namespace {

constexpr const char* kPlayers = R"(
    players (id INTEGER PRIMARY KEY AUTOINCREMENT, accountHash TEXT NOT NULL UNIQUE, registeredAt INTEGER NOT NULL,
             shareKey TEXT NOT NULL, loggedInAt INTEGER NOT NULL, saveData TEXT NOT NULL DEFAULT '',
             saveModel TEXT NOT NULL DEFAULT '', saveTime INTEGER NOT NULL DEFAULT 0,
             recodeData TEXT NOT NULL DEFAULT ''))";

/// Each starts with the column `player`, and its rows go when the player does.
constexpr std::pair<const char*, const char*> kPlayerTables[] = {
    {"requests", "msgKey INTEGER, PRIMARY KEY (player, msgKey)"},
    {"commonData", "key TEXT, value TEXT, PRIMARY KEY (player, key)"},
    {"items", "item TEXT, count INTEGER, PRIMARY KEY (player, item)"},
    {"pity", "type INTEGER, totalDraw INTEGER, lastTopDraw INTEGER, PRIMARY KEY (player, type)"},
    {"summons", "doneKey TEXT, type INTEGER, data TEXT, PRIMARY KEY (player, doneKey)"},
    {"refresh", "period TEXT, periodIndex INTEGER, key INTEGER"},
    {"mails",
     "id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, state INTEGER, deliveredAt INTEGER, "
     "UNIQUE (player, name)"},
    {"abyss",
     "season INTEGER, level INTEGER, damage INTEGER, snapshot TEXT, createdAt INTEGER, "
     "PRIMARY KEY (player, season)"},
    {"scores", "board TEXT, value INTEGER, PRIMARY KEY (player, board)"},
    {"saveDigests", "digest TEXT, PRIMARY KEY (player)"},
};

const std::map<int64_t, Json (*)(const Call&)> kCommands = {
    {CommonEventKey::SaveRankDataKey, SetScore},
    {CommonEventKey::GetRankDataKey, GetScoreBoard},
    {CommonEventKey::GetRankInfoDataKey, GetAbyssBoard},
    {CommonEventKey::SetRankInfoDataKey, SetAbyssResult},
    {CommonEventKey::SaveRecodeDataKey, SaveRecodeData},
    {CommonEventKey::GetRecodeDataKey, GetRecodeData},
    {CommonEventKey::SavePlayerDataKey, SavePlayerData},
    {CommonEventKey::GetPlayerDataKey, GetPlayerData},
    {CommonEventKey::DeleteAccountDataKey, DeleteAccount},
    {CommonEventKey::SavePlayerCommonDataKey, SaveCommonData},
    {CommonEventKey::GetPlayerCommonDataKey, GetCommonData},
    {CommonEventKey::UseCrystalKey, UseItem},
    {CommonEventKey::UseClientDoneKey, AcknowledgeSummon},
    {CommonEventKey::GetSummonDataKey, GetSummonOdds},
    {CommonEventKey::GetSummonGachaDataKey, GetPityCount},
    {CommonEventKey::CommonCrystalKey, ChangeItemCount},
    {CommonEventKey::NeverRefreshKey, AddRefresh},
    {CommonEventKey::DailyRefreshKey, AddRefresh},
    {CommonEventKey::WeekRefreshKey, AddRefresh},
    {CommonEventKey::MonthRefreshKey, AddRefresh},
    {CommonEventKey::TestPlayerTime, GetPlayerTime},
    {CommonEventKey::GetAllMailID, GetMailIds},
    {CommonEventKey::GetMailReward, ClaimMail},
    {CommonEventKey::RemoveMail, RemoveMails},
    {CommonEventKey::GetAllMailReward, ClaimAllMail},
    {CommonEventKey::RemoveAllMail, RemoveAllMail},
    {CommonEventKey::GetAllMailMsg, GetMails},
};

enum UpdateState { kCurrent = 0, kNewerExists = 1, kUpdateRequired = 2, kUnderReview = 3 };

/// How far a request may be overtaken by later ones and still be served.
constexpr int64_t kReorderWindow = 256;

/// An account id is the whole credential of a login, so only its digest is kept.
std::string AccountHash(const std::string& accountId) { return crypto::ToHex(crypto::Sha256(accountId)); }

}  // namespace

GameService::GameService(const Path& databaseFile, Credentials credentials, ServerRules rules, Clock clock,
                         uint64_t seed)
    : db(databaseFile),
      credentials(std::move(credentials)),
      rules(std::move(rules)),
      clock(std::move(clock)),
      random(seed) {
  db.Run("PRAGMA foreign_keys = ON");
  List<std::string> tables = {kPlayers};
  for (const auto& [name, columns] : kPlayerTables) {
    tables.Add(fmt::format("{} (player INTEGER REFERENCES players ON DELETE CASCADE, {})", name, columns));
  }
  db.MakeTables(tables);
}

Response GameService::Handle(const Request& request) {
  if (request.method == "GET" && request.path == "/index/") return {.body = R"({"service":"quennet"})"};
  if (request.method != "POST") return Response::NotFound();

  Exchange exchange(request, credentials);
  const auto answer = [&](const char* payloadName, const std::function<Json()>& work) {
    return exchange.Answer(payloadName, [&] {
      Json payload;
      db.Transaction([&] { payload = work(); });
      return payload;
    });
  };
  if (request.path == "/commonPost/") return answer("resultData", [&] { return CommonPost(request, exchange); });
  if (request.path == "/login/") return answer("data", [&] { return Login(exchange.OpenWithClientKeys()); });
  if (request.path == "/checkVersion/") {
    return answer("data", [&] { return CheckVersion(exchange.OpenWithClientKeys()); });
  }
  if (request.path == "/checkAccount/") {
    return answer("data", [&] { return CheckAccount(exchange.OpenWithClientKeys()); });
  }
  return Response::NotFound();
}

Json GameService::CheckVersion(const Parameters& parameters) const {
  const std::string version = parameters.Text("clientVersion");
  UpdateState state = kCurrent;
  if (NaturalLess(version, rules.newestVersion)) state = kNewerExists;
  if (NaturalLess(version, rules.oldestVersion)) state = kUpdateRequired;
  if (!rules.reviewVersion.empty() && version == rules.reviewVersion) state = kUnderReview;
  return {{"updateState", state}};
}

Json GameService::CheckAccount(const Parameters& parameters) {
  const std::string account = AccountHash(parameters.Id("accountID", ServerError::NoAccountId));
  return {{"ExistingAccount", !db.Run("SELECT 1 FROM players WHERE accountHash = ?", {account}).Empty()}};
}

Json GameService::Login(const Parameters& parameters) {
  const std::string account = AccountHash(parameters.Id("accountID", ServerError::NoAccountId));
  const Handshake handshake(parameters);
  const int64_t now = clock();
  List<SqlRow> player =
      db.Run("UPDATE players SET shareKey = ?, loggedInAt = ? WHERE accountHash = ? RETURNING id, registeredAt",
             {handshake.shareKey, now, account});
  if (player.Empty()) {
    player = db.Run(
        "INSERT INTO players (shareKey, loggedInAt, accountHash, registeredAt) VALUES (?, ?, ?, ?) "
        "RETURNING id, registeredAt",
        {handshake.shareKey, now, account, now});
  }
  const Call call = {db, rules, random, parameters, player[0].Integer(0), now};
  db.Run("DELETE FROM requests WHERE player = ?", {call.player});
  return {{"playerID", call.player},         {"serverPublicKey", handshake.serverPublicKey},
          {"regTime", player[0].Integer(1)}, {"summonResult", PendingSummons(call)},
          {"Crystal", CrystalBlock(call)},   {"Refresh", RefreshBlock(call)},
          {"Mail", Json::object()},          {"Rank", Json::object()}};
}

Json GameService::CommonPost(const Request& request, Exchange& exchange) {
  const std::string accountId = request.Header("accountID");
  if (accountId.empty()) throw Refusal{ServerError::NoAccountId};
  const List<SqlRow> session =
      db.Run("SELECT id, shareKey, loggedInAt FROM players WHERE accountHash = ?", {AccountHash(accountId)});
  if (session.Empty()) throw Refusal{ServerError::NoKey};

  const Parameters parameters = exchange.OpenWithSessionKeys(KeyTexts::FromShareKey(session[0].Text(1)));
  const Call call = {db, rules, random, parameters, session[0].Integer(0), clock()};
  if (call.now - session[0].Integer(2) > rules.sessionDays * kSecondsPerDay) throw Refusal{ServerError::TokenExpired};
  if (parameters.Id("playerID", ServerError::NoPlayerId) != std::to_string(call.player)) {
    throw Refusal{ServerError::BadRequest};
  }
  parameters.Id("eventKey", ServerError::NoEventKey);
  const auto command = kCommands.find(parameters.Integer("eventKey"));
  if (command == kCommands.end()) throw Refusal{ServerError::UnknownEvent};
  RefuseIfRepeated(call.player, parameters.msgKey);
  return command->second(call);
}

void GameService::RefuseIfRepeated(int64_t player, int64_t msgKey) {
  const List<SqlRow> known = db.Run("SELECT 1 FROM requests WHERE player = ? AND (msgKey = ? OR msgKey > ?)",
                                    {player, msgKey, msgKey + kReorderWindow});
  if (!known.Empty()) throw Refusal{ServerError::OutOfDate};
  db.Run("DELETE FROM requests WHERE player = ? AND msgKey < ?", {player, msgKey - kReorderWindow});
  db.Run("INSERT INTO requests VALUES (?, ?)", {player, msgKey});
}

}  // namespace quennet::server
