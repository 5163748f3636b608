// The abyss leaderboard of the season, the player's entry in it, and its daily reward.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/big_int.h"
#include "game/online/data/server_player_data.h"

namespace quennet {

/// The run behind a row.
struct RankInfoJsonData {
  /// Throws when the lists or the name are missing.
  static RankInfoJsonData FromJson(const Json& json);
  std::string ToJsonString() const;

  List<int> runeList;
  List<int> taliList;
  int character = 1;
  int hp = 0;
  int time = 0;
  std::string name = "XXX";
  int userIconIndex = 1;
};

/// A row of the leaderboard.
struct RankServerInfoData {
  explicit RankServerInfoData(const Json& json);

  int64_t createTS = 0;
  RankInfoJsonData rankInfo;
  int level = 0;
  BigInt damage;
  /// The tier: a key of the rank table.
  int ranking = 0;
};

struct UserRankInfoServerData {
  explicit UserRankInfoServerData(const Json& json);

  int seasonKey = 0;
  std::shared_ptr<RankServerInfoData> userInfoData;
  /// Best first, with the player's own row among them.
  List<std::shared_ptr<RankServerInfoData>> rankInfoData;
  int userInfoIndex = 0;
  bool isNewRank = false;
};

class RankServerPlayerData : public BaseServerPlayerData {
 public:
  static constexpr auto serverPlayerDataEnum = ServerPlayerDataEnum::Rank;
  /// The preference that is 1 while a new tier waits to be celebrated.
  static constexpr const char* IsNewRankKey = "SaveLocal_IsNewRank";

  /// Uploads a cleared abyss level with the current run, when logged in. Level -1 forgets the leaderboard instead.
  static void SavePlayerAbyssRank(int nowLv, const BigInt& maxDmg);

  /// A damage on the wire: how often it was divided by 10^15, times 10^15, plus what was left of it.
  static BigInt LongToBigInt(int64_t longValue);
  static int64_t BigIntToLong(BigInt bigInteger);

  void GetRankInfoData(SuccessCall successCall = {}, FailCall failCall = {});
  void SetRankInfoData(int level, const RankInfoJsonData& rankInfo, const BigInt& damage, SuccessCall successCall,
                       FailCall failCall);
  void SaveRankData(const std::string& rankKey, int64_t rankValue, SuccessCall successCall, FailCall failCall);
  void GetRankData(const std::string& rankKey, SuccessCall successCall, FailCall failCall);

  bool CheckCanGetDailyReward() const;
  /// Opens the reward box with the tier's reward.
  void GetRankDailyReward(int ranking, SuccessCall successCall, FailCall failCall);

  /// Null until the player has a place on the board.
  std::shared_ptr<UserRankInfoServerData> userRankInfoServerData;

 private:
  bool TakeSnapshot(const Json& reply);
};

}  // namespace quennet
