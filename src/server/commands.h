// The commonPost commands of the game server, by topic. Each answers with its "resultData".
#pragma once

#include <cstdint>
#include <random>

#include "base/json_fwd.h"
#include "base/sqlite.h"
#include "server/rules.h"
#include "server/service.h"

namespace quennet::server {

/// A request of a logged-in player, inside its transaction.
struct Call {
  Database& db;
  const ServerRules& rules;
  std::mt19937_64& random;
  const Parameters& parameters;
  int64_t player;
  int64_t now;
};

// storage.cpp
Json SavePlayerData(const Call& call);
Json GetPlayerData(const Call& call);
Json DeleteAccount(const Call& call);
Json SaveRecodeData(const Call& call);
Json GetRecodeData(const Call& call);
Json SaveCommonData(const Call& call);
Json GetCommonData(const Call& call);

// summons.cpp
Json CrystalBlock(const Call& call);
Json PendingSummons(const Call& call);
Json UseItem(const Call& call);
Json AcknowledgeSummon(const Call& call);
Json GetSummonOdds(const Call& call);
Json GetPityCount(const Call& call);
Json ChangeItemCount(const Call& call);

// refresh_counters.cpp
Json RefreshBlock(const Call& call);
Json AddRefresh(const Call& call);
Json GetPlayerTime(const Call& call);

// mailbox.cpp
Json GetMailIds(const Call& call);
Json GetMails(const Call& call);
Json ClaimMail(const Call& call);
Json ClaimAllMail(const Call& call);
Json RemoveMails(const Call& call);
Json RemoveAllMail(const Call& call);

// leaderboard.cpp
Json GetAbyssBoard(const Call& call);
Json SetAbyssResult(const Call& call);
Json GetScoreBoard(const Call& call);
Json SetScore(const Call& call);

}  // namespace quennet::server
