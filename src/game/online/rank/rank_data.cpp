/*
 * Keeps the client's copy of the abyss leaderboard and exchanges it with the server through
 * `CommonPost`. Fetching the board and uploading a run both pass the reply to `TakeSnapshot`,
 * which replaces the board as a whole and notes a new tier in the preferences for the window to
 * celebrate. Damage is a big integer here and a packed 64-bit number on the wire. The daily reward
 * is counted by the refresh module first and granted in its success callback.
 */
#include "game/online/rank/rank_data.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/services/prefs.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/data/json_fields.h"
#include "game/data/records.h"
#include "game/map/treasure_panel.h"
#include "game/online/data/refresh_data.h"
#include "game/online/game_time_manager.h"
#include "game/online/net/server_manager.h"
#include "game/runes/rune.h"
#include "server/protocol.h"

namespace quennet {
namespace {

using StaticConfig::readInt;

// The unit in which a packed damage counts its divisions, and the divisor itself.
constexpr int64_t offsetNum = 1'000'000'000'000'000;
constexpr int kDailyReward = Number(CommonRefreshItemKey::DailyRankReward);
constexpr int kRewardRefused = 1001;
/// On a board of exactly this many rows, a player who leads is shown second.
constexpr int kFullBoard = 20;

// Turns 0 into the default that `RankInfoJsonData` gives its character and icon.
int OneIfUnset(int number) { return number == 0 ? 1 : number; }

List<int> IdsOf(const List<std::shared_ptr<Rune>>& runes) {
  List<int> ids;
  for (const auto& rune : runes) ids.Add(rune->id);
  return ids;
}

std::string SeasonKey() { return std::to_string(Game().data->curSeasonKey); }

}  // namespace

RankInfoJsonData RankInfoJsonData::FromJson(const Json& json) {
  return {.runeList = StaticConfig::readIntList(json, "runeList"),
          .taliList = StaticConfig::readIntList(json, "taliList"),
          .character = OneIfUnset(readInt(json, "character")),
          .hp = readInt(json, "hp"),
          .time = readInt(json, "time"),
          .name = StaticConfig::readString(json, "name"),
          .userIconIndex = OneIfUnset(readInt(json, "userIconIndex"))};
}

std::string RankInfoJsonData::ToJsonString() const {
  return JsonText({{"runeList", runeList.Items()},
                   {"taliList", taliList.Items()},
                   {"character", character},
                   {"hp", hp},
                   {"time", time},
                   {"name", name},
                   {"userIconIndex", userIconIndex}});
}

RankServerInfoData::RankServerInfoData(const Json& json)
    : createTS(StaticConfig::readLong(json, "createTS")),
      level(readInt(json, "level")),
      damage(RankServerPlayerData::LongToBigInt(StaticConfig::readLong(json, "damage"))),
      ranking(readInt(json, "ranking")) {
  const std::string text = StaticConfig::readString(json, "rankInfo");
  try {
    // The run is JSON text inside the row's JSON. If it cannot be parsed, the row keeps the
    // default run, named XXX, and still counts with its level and damage.
    rankInfo = RankInfoJsonData::FromJson(ParseJson(text));
  } catch (const std::exception&) {
    Log::Warning("rankInfo is null");
  }
}

UserRankInfoServerData::UserRankInfoServerData(const Json& json)
    : seasonKey(readInt(json, "seasonKey")),
      userInfoData(std::make_shared<RankServerInfoData>(json.at("userRankData"))),
      isNewRank(json.value("isNewRank", Json()) == true) {
  for (const Json& row : StaticConfig::readObjectList(json, "allRankData")) {
    rankInfoData.Add(std::make_shared<RankServerInfoData>(row));
  }
  // The player's row is added to those of `allRankData`, so a full board means 19 rows from there.
  rankInfoData.Add(userInfoData);
  // Level outranks damage: level 12 with damage 5 stands above level 11 with damage 900.
  rankInfoData.Sort(
      [](const auto& a, const auto& b) { return a->level != b->level ? a->level > b->level : a->damage > b->damage; });
  if (rankInfoData.Count() == kFullBoard && rankInfoData[0] == userInfoData)
    std::swap(rankInfoData[0], rankInfoData[1]);
  // Looked up last, since the sort and the swap move the row.
  userInfoIndex = rankInfoData.IndexOf(userInfoData);
}

BigInt RankServerPlayerData::LongToBigInt(int64_t longValue) {
  // Below 10^15 nothing was divided and the number is the damage itself. Otherwise
  // 2'000'000'000'000'005 means two divisions with 5 left, which gives 5 times 10^30.
  if (longValue < offsetNum) return longValue;
  BigInt scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), offsetNum, longValue / offsetNum);
  return scale * (longValue % offsetNum);
}

int64_t RankServerPlayerData::BigIntToLong(BigInt bigInteger) {
  int64_t divisions = 0;
  // Each division drops the remainder, so the result is rounded down: 7'000'000'000'000'003
  // becomes 7 after one division and is sent as 1'000'000'000'000'007, which unpacks to 7 times
  // 10^15.
  for (; bigInteger >= offsetNum; ++divisions) bigInteger /= offsetNum;
  return divisions * offsetNum + bigInteger.get_si();
}

void RankServerPlayerData::SavePlayerAbyssRank(int nowLv, const BigInt& maxDmg) {
  const GameMain& game = Game();
  if (ServerManager::Instance()->accountID.empty()) {
    return Log::Info("保存深渊排行榜： 未登录，无法提交排行榜数据");  // Not logged in.
  }
  if (!game.playerData) return Log::Info("保存深渊排行榜：用户数据未读取");  // No profile yet.
  const auto rank = ServerData<RankServerPlayerData>();
  if (nowLv == -1) return rank->userRankInfoServerData.reset();

  const RankInfoJsonData run = {.runeList = IdsOf(game.run->nowRuneList),
                                .taliList = IdsOf(game.run->nowRuneList_Tali),
                                .character = game.run->nowCharaId,
                                .hp = game.run->charaHp,
                                .time = static_cast<int>(GameTimeManager::NowTimeUnix()),
                                .name = game.playerData->UserName()};
  rank->SetRankInfoData(
      nowLv, run, maxDmg, [](const Json& result) { Log::Info("提交排行榜数据 Success res:{}", JsonText(result)); },
      [](int code, const std::string& text) { Log::Info("提交排行榜数据 Fail:  i=[{}]  s=[{}]", code, text); });
}

bool RankServerPlayerData::TakeSnapshot(const Json& reply) {
  if (!reply.contains("userRankInfo")) return false;
  // A new object takes the place of the old one, so a window that still holds the old board keeps
  // it unchanged.
  userRankInfoServerData = std::make_shared<UserRankInfoServerData>(reply["userRankInfo"]);
  // Set but not cleared here: a later reply without a new tier leaves the celebration waiting.
  if (userRankInfoServerData->isNewRank) Prefs::Get().SetInt(IsNewRankKey, 1);
  return true;
}

void RankServerPlayerData::GetRankInfoData(SuccessCall successCall, FailCall failCall) {
  const auto read = [self = Shared(this)](const Json& reply) {
    // Without `userRankInfo` the player has no place on the board, and level -1 drops the snapshot
    // of an earlier reply.
    if (!self->TakeSnapshot(reply)) SavePlayerAbyssRank(-1, 0);
  };
  ServerManager::Instance()->CommonPost(CommonEventKey::GetRankInfoDataKey, {{"seasonKey", SeasonKey()}},
                                        ReadThen(read, std::move(successCall), failCall), failCall);
}

void RankServerPlayerData::SetRankInfoData(int level, const RankInfoJsonData& rankInfo, const BigInt& damage,
                                           SuccessCall successCall, FailCall failCall) {
  const TextMap parameters = {{"seasonKey", SeasonKey()},
                              {"level", std::to_string(level)},
                              {"jsonData", rankInfo.ToJsonString()},
                              {"damage", std::to_string(BigIntToLong(damage))}};
  // Unlike in `GetRankInfoData`, a reply without a board leaves the earlier snapshot in place. The
  // captured pointer keeps this module alive until the reply comes.
  const auto read = [self = Shared(this)](const Json& reply) { self->TakeSnapshot(reply); };
  ServerManager::Instance()->CommonPost(CommonEventKey::SetRankInfoDataKey, parameters,
                                        ReadThen(read, std::move(successCall), failCall), failCall);
}

void RankServerPlayerData::SaveRankData(const std::string& rankKey, int64_t rankValue, SuccessCall successCall,
                                        FailCall failCall) {
  // The value goes out as it is, without the packing used for damage, and the reply does not touch
  // the snapshot.
  ServerManager::Instance()->CommonPost(CommonEventKey::SaveRankDataKey,
                                        {{"rankKey", rankKey}, {"rankValue", std::to_string(rankValue)}},
                                        std::move(successCall), std::move(failCall));
}

void RankServerPlayerData::GetRankData(const std::string& rankKey, SuccessCall successCall, FailCall failCall) {
  ServerManager::Instance()->CommonPost(CommonEventKey::GetRankDataKey, {{"rankKey", rankKey}}, std::move(successCall),
                                        std::move(failCall));
}

bool RankServerPlayerData::CheckCanGetDailyReward() const {
  // The refresh module counts today's claims; `GetRankDailyReward` adds one.
  return ServerData<RefreshServerPlayerData>()->GetDailyEventCount(RefreshSubTypeEnum::Common, kDailyReward) <= 0;
}

void RankServerPlayerData::GetRankDailyReward(int ranking, SuccessCall successCall, FailCall failCall) {
  const auto refuse = [&](const char* message) {
    Log::Warning("{}", message);
    CallBack(failCall, kRewardRefused, message);
  };
  // Both refusals call `failCall` at once, before anything is counted.
  if (!CheckCanGetDailyReward()) return refuse("已经领取过今日奖励");  // Already claimed today.
  const std::shared_ptr<RankConfigData> tier = Game().data->id2RankCfg.GetOr(ranking);
  if (!tier) return refuse("找不到该排名的配置");  // No such tier.

  const auto grant = [tier, successCall](const Json& result) {
    // Runs after the claim has been counted, so a failed count opens no box. The save comes before
    // the caller hears of the success.
    Game().treasure->OpenTreasure(true, tier->rewardList);
    Game().playerData->SaveAllToLocal();
    CallBack(successCall, result);
  };
  ServerData<RefreshServerPlayerData>()->AddDailyRefresh(RefreshSubTypeEnum::Common, kDailyReward, grant, failCall);
}

}  // namespace quennet
