// Texts that the server keeps for a player without looking into them.
#include "base/crypto.h"
#include "base/json.h"
#include "server/commands.h"

namespace quennet::server {
namespace {

constexpr size_t kMaxSaveSize = 2 << 20;
constexpr size_t kMaxCommonDataSize = 64 << 10;
constexpr int64_t kMaxCommonKeys = 256;

std::string DigestOf(const std::string& save) { return crypto::ToHex(crypto::Sha256(save)); }

}  // namespace

Json SavePlayerData(const Call& call) {
  const Parameters& given = call.parameters;
  const std::string save = given.Text("saveData", kMaxSaveSize);
  call.db.Run("UPDATE players SET saveData = ?, saveModel = ?, saveTime = ? WHERE id = ?",
              {save, given.Text("model"), given.Integer("time"), call.player});
  call.db.Run("REPLACE INTO saveDigests VALUES (?, ?)", {call.player, DigestOf(save)});
  // The client now compares its counts with these. Those it holds may be stale, as replies overtake each other.
  return {{"Crystal", CrystalBlock(call)}};
}

// A save that no longer matches the digest that it was kept with was damaged in the store, which the client cannot
// tell from a save written elsewhere. Saves kept before the digests have none.
Json GetPlayerData(const Call& call) {
  const SqlRow save = call.db.Run("SELECT saveData, saveModel, saveTime FROM players WHERE id = ?", {call.player})[0];
  Json reply = {{"saveData", save.Text(0)}, {"model", save.Text(1)}, {"time", save.Integer(2)}};
  const List<SqlRow> digest = call.db.Run("SELECT digest FROM saveDigests WHERE player = ?", {call.player});
  if (!digest.Empty() && digest[0].values[0] != SqlValue(DigestOf(save.Text(0)))) reply["damaged"] = true;
  return reply;
}

Json DeleteAccount(const Call& call) {
  call.db.Run("DELETE FROM players WHERE id = ?", {call.player});  // Every other table cascades.
  return Json::object();
}

Json SaveRecodeData(const Call& call) {
  call.db.Run("UPDATE players SET recodeData = ? WHERE id = ?",
              {call.parameters.Text("recodeData", kMaxSaveSize), call.player});
  return Json::object();
}

Json GetRecodeData(const Call& call) {
  return {{"recodeData", call.db.Run("SELECT recodeData FROM players WHERE id = ?", {call.player})[0].Text(0)}};
}

Json SaveCommonData(const Call& call) {
  call.db.Run("REPLACE INTO commonData VALUES (?, ?, ?)",
              {call.player, call.parameters.Text("commonKey"), call.parameters.Text("commonData", kMaxCommonDataSize)});
  if (call.db.Run("SELECT count(*) FROM commonData WHERE player = ?", {call.player})[0].Integer(0) > kMaxCommonKeys) {
    throw Refusal{ServerError::BadRequest};
  }
  return Json::object();
}

Json GetCommonData(const Call& call) {
  const List<SqlRow> found = call.db.Run("SELECT value FROM commonData WHERE player = ? AND key = ?",
                                         {call.player, call.parameters.Text("commonKey")});
  if (found.Empty()) throw Refusal{ServerError::NoCommonData};
  return {{"commonData", found[0].Text(0)}};
}

}  // namespace quennet::server
