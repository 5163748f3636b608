// The numbers and names that the game and its servers agree on.
#pragma once

#include <string_view>

namespace quennet {

/// The "eventKey" of each commonPost command, and the names of the events that announce changed server data. The
/// members that end in StartKey mark the hundred of a group and are never sent.
struct CommonEventKey {
  static constexpr int RankDataStartKey = 100;
  static constexpr int SaveRankDataKey = 101;
  static constexpr int GetRankDataKey = 102;
  static constexpr int GetRankInfoDataKey = 111;
  static constexpr int SetRankInfoDataKey = 112;

  static constexpr int RecodeDataStartKey = 200;
  static constexpr int SaveRecodeDataKey = 201;
  static constexpr int GetRecodeDataKey = 202;

  static constexpr int PlayerDataStartKey = 300;
  static constexpr int SavePlayerDataKey = 301;
  static constexpr int GetPlayerDataKey = 302;
  static constexpr int DeleteAccountDataKey = 303;

  static constexpr int PlayerCommonDataStartKey = 400;
  static constexpr int SavePlayerCommonDataKey = 401;
  static constexpr int GetPlayerCommonDataKey = 402;

  static constexpr int CrystalDataStartKey = 600;
  static constexpr int UseCrystalKey = 601;
  static constexpr int UseClientDoneKey = 611;
  static constexpr int GetSummonDataKey = 621;
  static constexpr int GetSummonGachaDataKey = 622;
  static constexpr int CommonCrystalKey = 631;

  static constexpr int RefreshDataStartKey = 700;
  static constexpr int NeverRefreshKey = 701;
  static constexpr int DailyRefreshKey = 711;
  static constexpr int WeekRefreshKey = 721;
  static constexpr int MonthRefreshKey = 731;
  static constexpr int TestPlayerTime = 791;

  static constexpr int MailDataStartKey = 800;
  static constexpr int GetAllMailID = 801;
  static constexpr int GetMailReward = 802;
  static constexpr int RemoveMail = 803;
  static constexpr int GetAllMailReward = 804;
  static constexpr int RemoveAllMail = 805;
  static constexpr int GetAllMailMsg = 808;

  static constexpr const char* CrystalPlayerDataEventKey_OnModify = "CrystalPlayerDataEventKey_OnModify";
  static constexpr const char* RefreshPlayerDataEventKey_OnModify = "RefreshPlayerDataEventKey_OnModify";
  static constexpr const char* MailPlayerDataEventKey_OnModify = "MailPlayerDataEventKey_OnModify";
  static constexpr const char* ReloginEventKey = "ReloginEventKey";
};

/// The profile's ids of the items whose counts the game server holds too.
struct ServerConstSetting {
  static constexpr const char* SummonTicketItemID = "4";
  static constexpr const char* SummonHeroTicketItemID = "5";
  static constexpr const char* CrystalItemID = "11";
};

/// One request raises the server's count of an item by at most this much.
inline constexpr int kMaxItemTopUp = 100;

/// The "errCode" of a refusal.
enum class ServerError {
  BadSign = 1001,
  Busy = 1002,
  OutOfDate = 1003,
  BadRequest = 1004,
  NoKey = 1010,
  NoAccountId = 1101,
  NoPlayerId = 1102,
  NoEventKey = 1103,
  NoAccount = 1104,
  UnknownEvent = 1105,
  TokenExpired = 1111,
  NoCommonData = 40201,
  UnknownUseWay = 60101,
  NoRunePool = 60102,
  NoHeroPool = 60103,
  NotEnoughItems = 60104,
  NoSummonResult = 61101,
  NeverLimit = 70101,
  DailyLimit = 70111,
  WeekLimit = 70121,
  MonthLimit = 70131,
};

inline constexpr std::string_view kReportPath = "/report_upload";
inline constexpr std::string_view kLocationPath = "/location/";

}  // namespace quennet
