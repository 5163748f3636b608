/*
 * Loads the player's profile into `game.playerData`, runs what waited for it, and then gives out
 * what a new day brings. Actions handed in before the load are kept in an event that the load
 * fires; later ones run at once. The daily check works on the live profile, so it has to come
 * after the load. The rest ties the profile to its surroundings: a damaged text is kept under its
 * own key, local data is wiped, and currency amounts are copied from the server's data.
 */
#include "game/core/profile.h"

#include "base/date_time.h"
#include "base/log.h"
#include "game/core/achieve_counters.h"
#include "game/core/damaged_saves.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_save.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/online/data/crystal_data.h"
#include "game/online/game_time_manager.h"
#include "game/online/mail/mail_data.h"

namespace quennet {
namespace {

constexpr const char* kLastLoginKey = "LastLoginDate";
constexpr const char* kDiamonds = "4";
constexpr const char* kHeroTickets = "5";
constexpr const char* kSouls = "11";
constexpr const char* kAbyssTickets = "12";
constexpr const char* kFreeDraws = "13";

// Raises the count to `count` but never lowers it: with a `count` of 5, a player with 3 gets 5 and
// one with 8 keeps 8.
void TopUp(PlayerData& profile, const std::string& item, int count) {
  if (profile.GetItemNum(item) < count) profile.SetItemNum(item, count);
}

}  // namespace

void Profile::LoadPlayerData() {
  game.playerData = std::make_unique<PlayerData>();
  game.playerData->LoadAllFromInfoStrOrLocal(Prefs::Get().GetString(PlayerData::SaveFileKey), false);
  OnAfterPlayerDataLoadCallBack.Invoke();
  LoginNewDateCheck();
}

void Profile::OnAfterPlayerDataLoad(Action act) {
  if (game.playerData) return Invoke(std::move(act));
  OnAfterPlayerDataLoadCallBack.Add(std::move(act));
}

void Profile::LoginNewDateCheck() {
  PlayerData& profile = *game.playerData;
  const DateTime now = GameTimeManager::NowTimeDateTime_Local();
  const std::string today = now.ToText("yyyy-MM-dd");
  const std::string lastLogin = profile.GetVal(kLastLoginKey, "1970-01-01");
  Log::Info("111 --- {} == {}", today, lastLogin);
  // The stored text has no time of day, so late on the same day this is 0 and just after midnight
  // it is 1. A clock set back gives a negative number, which also ends the check below.
  const int64_t days = (now - DateTime::TryParse(lastLogin).value_or(DateTime())).Days();
  if (days <= 0) return;

  profile.SetVal(kLastLoginKey, today);
  game.achieve->AddAchieveData(AchieveType::累计游玩X天, 1);
  TopUp(profile, kAbyssTickets, game.data->gamedata_abyssTicketRefresh);
  TopUp(profile, kFreeDraws, game.data->gamedata_free5GachaRefresh);
  profile.SaveAllToLocal();
  Log::Info("111 --- {} --- {} --- {}", days, today, lastLogin);
}

void Profile::ReportDamage(const std::string& text) {
  KeepAside(PlayerData::DamagedSaveFileKey, text);
  game.popups->Tell(Tr("save_profileDamaged"));
}

void Profile::ClearLocal_LoginAccountData() {
  RunSave::ClearBattleFile();
  Prefs::Get().SetString(PlayerData::SaveFileKey, "");
  // Without server mail data there is nothing to clear, and the wipe of the run and the profile
  // stands by itself.
  if (const auto mail = ServerData<MailServerPlayerData>()) mail->ClearLocalMailData();
}

void Profile::SyncCrystalData() {
  const auto purse = ServerData<CrystalServerPlayerData>();
  if (!purse) return;
  // The server's amounts replace the local ones and are not added to them, so a repeated call
  // changes nothing more.
  game.playerData->SetItemNum(kDiamonds, purse->summonTicketNum);
  game.playerData->SetItemNum(kHeroTickets, purse->summonHeroTicketNum);
  game.playerData->SetItemNum(kSouls, purse->crystalNum);
}

}  // namespace quennet
