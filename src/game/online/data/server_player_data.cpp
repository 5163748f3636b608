/*
 * Builds the four player data modules and hands each its own block of a server reply, found by
 * name. `InitData` has to come first, because until then the dictionary is empty and a reply
 * reaches no module.
 */
#include "game/online/data/server_player_data.h"

#include "base/json.h"
#include "game/online/data/crystal_data.h"
#include "game/online/data/refresh_data.h"
#include "game/online/mail/mail_data.h"
#include "game/online/rank/rank_data.h"

namespace quennet {
namespace {

const char* BlockName(ServerPlayerDataEnum kind) {
  switch (kind) {
    case ServerPlayerDataEnum::Crystal: return "Crystal";
    case ServerPlayerDataEnum::Refresh: return "Refresh";
    case ServerPlayerDataEnum::Mail: return "Mail";
    case ServerPlayerDataEnum::Rank: return "Rank";
  }
  return "";
}

}  // namespace

void ServerPlayerDataManager::InitData() {
  // The whole dictionary is replaced before any module is initialised, so listeners to the first
  // module's event already find the others. An old module that a callback still holds lives on but
  // gets no more blocks.
  allServerPlayerDataDict = {
      {ServerPlayerDataEnum::Crystal, std::make_shared<CrystalServerPlayerData>()},
      {ServerPlayerDataEnum::Refresh, std::make_shared<RefreshServerPlayerData>()},
      {ServerPlayerDataEnum::Mail, std::make_shared<MailServerPlayerData>()},
      {ServerPlayerDataEnum::Rank, std::make_shared<RankServerPlayerData>()},
  };
  for (const auto& module : allServerPlayerDataDict.Values()) module->InitData();
}

void ServerPlayerDataManager::SetDataWithServer(const Json& serverData) {
  FanOut(serverData, &BaseServerPlayerData::SetServerData);
}

void ServerPlayerDataManager::CheckServerData(const Json& serverData) {
  FanOut(serverData, &BaseServerPlayerData::CheckServerData);
}

void ServerPlayerDataManager::FanOut(const Json& serverData, void (BaseServerPlayerData::*take)(const Json&)) {
  for (const auto& entry : allServerPlayerDataDict) {
    const auto block = serverData.find(BlockName(entry.first));
    // A missing block leaves its module as it was. Each block is read in its own `TryReadReply`,
    // so an unreadable one does not keep the rest from theirs.
    if (block != serverData.end()) TryReadReply([&] { std::invoke(take, *entry.second, *block); });
  }
}

}  // namespace quennet
