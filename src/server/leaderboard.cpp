// Each player's best abyss result of a season, and boards of plain scores. Packed damages order as the damages do.
#include "base/json.h"
#include "server/commands.h"

namespace quennet::server {
namespace {

constexpr size_t kMaxSnapshotSize = 8 << 10;
constexpr const char* kSelectResults = "SELECT createdAt, snapshot, level, damage FROM abyss WHERE season = ? AND ";

struct Result {
  explicit Result(const SqlRow& row)
      : createdAt(row.Integer(0)),
        snapshot(row.Text(1)),
        level(static_cast<int>(row.Integer(2))),
        damage(row.Integer(3)) {}

  Json ToJson(const ServerRules& rules) const {
    return {{"createTS", createdAt},
            {"rankInfo", snapshot},
            {"level", level},
            {"damage", damage},
            {"ranking", rules.TierOf(level)}};
  }

  int64_t createdAt;
  std::string snapshot;
  int level;
  int64_t damage;
};

int64_t Season(const Call& call) { return call.parameters.Integer("seasonKey", INT32_MIN, INT32_MAX); }

std::optional<Result> OwnResult(const Call& call) {
  const List<SqlRow> rows = call.db.Run(kSelectResults + std::string("player = ?"), {Season(call), call.player});
  return rows.Empty() ? std::nullopt : std::optional(Result(rows[0]));
}

/// The client adds the player's own row to the others.
Json Board(const Call& call, bool isNewRank) {
  const std::optional<Result> own = OwnResult(call);
  if (!own) return Json::object();
  Json others = Json::array();
  for (const SqlRow& row :
       call.db.Run(kSelectResults + std::string("player != ? ORDER BY level DESC, damage DESC, createdAt LIMIT ?"),
                   {Season(call), call.player, int64_t{call.rules.boardSize}})) {
    others.push_back(Result(row).ToJson(call.rules));
  }
  return {{"userRankInfo",
           {{"seasonKey", Season(call)},
            {"userRankData", own->ToJson(call.rules)},
            {"allRankData", others},
            {"isNewRank", isNewRank}}}};
}

}  // namespace

Json GetAbyssBoard(const Call& call) { return Board(call, false); }

Json SetAbyssResult(const Call& call) {
  const auto level = static_cast<int>(call.parameters.Integer("level", 0, INT32_MAX));
  const int64_t damage = call.parameters.Integer("damage", 0);
  const std::string snapshot = call.parameters.Text("jsonData", kMaxSnapshotSize);
  if (!TryParseJson(snapshot).value_or(Json()).is_object()) throw Refusal{ServerError::BadRequest};

  const std::optional<Result> best = OwnResult(call);
  if (!best || std::pair(level, damage) > std::pair(best->level, best->damage)) {
    call.db.Run("REPLACE INTO abyss VALUES (?, ?, ?, ?, ?, ?)",
                {call.player, Season(call), int64_t{level}, damage, snapshot, call.now});
  }
  return Board(call, call.rules.TierOf(level) > call.rules.TierOf(best ? best->level : 0));
}

Json GetScoreBoard(const Call& call) {
  Json rows = Json::array();
  for (const SqlRow& row : call.db.Run("SELECT player, value FROM scores WHERE board = ? ORDER BY value DESC LIMIT ?",
                                       {call.parameters.Text("rankKey"), int64_t{call.rules.boardSize}})) {
    rows.push_back({{"playerID", row.Integer(0)}, {"rankValue", row.Integer(1)}});
  }
  return {{"rankData", rows}};
}

Json SetScore(const Call& call) {
  call.db.Run("INSERT INTO scores VALUES (?, ?, ?) ON CONFLICT DO UPDATE SET value = max(value, excluded.value)",
              {call.player, call.parameters.Text("rankKey"), call.parameters.Integer("rankValue")});
  return GetScoreBoard(call);
}

}  // namespace quennet::server
