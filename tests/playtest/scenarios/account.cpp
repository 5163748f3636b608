// A guest's way to an account and back out of it.
#include "base/text.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/text/text.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/online/mail/mail_data.h"
#include "game/online/net/server_manager.h"
#include "game/online/net/server_setting.h"
#include "game/online/rank/rank_data.h"
#include "game/runes/rune.h"
#include "playtest/login.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "server/servers.h"

namespace quennet {
namespace {

constexpr const char* kMark = "WrittenBy";
constexpr const char* kHeroTickets = "5";
constexpr const char* kSouls = "11";

std::string LocalMark() { return Game().playerData->GetVal(kMark, ""); }

void Settle(Driver& driver, std::string_view shot) {
  driver.Wait(1);
  driver.Shot(shot);
}

// The menu closes with the window that it opened.
void OpenFromMenu(Driver& driver, const std::string& button) {
  driver.Wait(0.5f);
  if (!driver.CanTap(button)) driver.Tap("btn_config");
  driver.Wait(0.5f);
  driver.Tap(button);
  driver.Wait(0.5f);
}

Ref<Node> ShownToast() {
  const auto shown = Game().roots->PopoutWindowLayer->Children().Where(
      [](Ref<Node> toast) { return toast->name.starts_with("hint_popText") && toast->IsActiveSelf(); });
  return shown.Empty() ? nullptr : shown.Last();
}

/// The word that a tap on Sync brings keeps clear of the window's title for as long as it shows, its leaving too.
void ExpectToastClearOfTitle(Driver& driver, std::string_view what) {
  const Ref<Node> title = driver.TryFind("userDataPanel/panel/title");
  for (Ref<Node> toast = ShownToast(); toast && toast->IsActiveSelf(); driver.Wait(0.1f)) {
    const Rect word = toast->Find("bg")->BoundsIn(*toast->Parent()), ribbon = title->BoundsIn(*toast->Parent());
    const float over = std::min(word.Max().y, ribbon.Max().y) - std::max(word.min.y, ribbon.min.y);
    if (over > 0) return Fail("the toast of {} {:.2f} units over the Account window's title", what, over);
  }
}

void TakeRewards(Driver& driver) {
  Settle(driver, "rewards");
  driver.Tap("TreasureBox/btn_take");
  driver.Wait(1);
}

void LogIn(Driver& driver) {
  Game().playerData->SetVal(kMark, "guest");
  OpenFromMenu(driver, "btn_user");
  Settle(driver, "guest");
  driver.Tap("userDataPanel/panel/buttons/btn_logout");
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  Expect(Contains(CloudSave(), "guest"), "the guest's progress in the cloud");
  Settle(driver, "in-sync");
  // The cloud's heading has a row to itself, and two words such as "حفظ سحابي" keep to one line there.
  const Ref<Text> heading = driver.WaitFor("userDataPanel/panel/cloud/heading")->Get<Text>();
  Expect(heading->LineTexts().size() == 1,
         fmt::format("the heading '{}' on one line, not {}", heading->PlainText(), heading->LineTexts().size()));
  // A press of Sync says that it went through.
  driver.Tap("cloud/btn_sync");
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  driver.Wait(0.3f);
  Expect(static_cast<bool>(ShownToast()), "a word that the save is synced");
  Settle(driver, "synced");
  const float synced = driver.secondsPlayed;
  ExpectToastClearOfTitle(driver, "a sync");
  driver.Wait(5 - (driver.secondsPlayed - synced));
  // And that it did not, while the server is away; it is tried again once the server is back.
  ServerSetting::Instance()->StopEmbeddedServers();
  driver.Tap("cloud/btn_sync");
  WaitForLoginState(driver, LoginState::LogInFailed_YorvuServerIssue);
  Settle(driver, "sync-failed");
  ExpectToastClearOfTitle(driver, "a failed sync");
  ServerSetting::Instance()->StartEmbeddedServers();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  driver.Wait(5);
}

void ResolveConflict(Driver& driver, const std::string& elsewhere, const std::string& keep) {
  SaveOnAnotherDevice(kMark, elsewhere);
  driver.Tap("cloud/btn_sync");
  WaitForLoginState(driver, LoginState::LoggedIn_SyncConflict);
  Settle(driver, "conflict");
  driver.Tap("cloud/btn_sync");
  Settle(driver, "two-saves");
  driver.Tap("syncChoice/window/" + keep + "/keep");
  Settle(driver, "count-down");
  driver.Tap("confirmation/window/confirm");
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  driver.WaitUntil("the choice to close", [&] { return !driver.TryFind("syncChoice"); });
}

void ClaimMail(Driver& driver) {
  const int tickets = Game().playerData->GetItemNum(kHeroTickets);
  Expect(ServerData<MailServerPlayerData>()->haveRedDot, "a mail to wait");
  OpenFromMenu(driver, "btn_mail");
  Settle(driver, "mailbox");
  driver.Tap("MailItem/CloseState");
  Settle(driver, "mail");
  driver.Tap("OpenBG/Reward/GetRewardBtn");
  TakeRewards(driver);
  Expect(Game().playerData->GetItemNum(kHeroTickets) > tickets, "the welcome gift in the bag");
  Expect(!ServerData<MailServerPlayerData>()->haveRedDot, "no mail to wait");
  driver.Shot("mail-claimed");
  driver.Tap("RemoveAllMailBtn");
  driver.WaitFor("MailPanel/Content/Empty");
  Settle(driver, "mailbox-empty");
  driver.Tap("MailPanel/Content/CloseBtn");
}

void SeeRank(Driver& driver) {
  OpenFromMenu(driver, "btn_rank");
  Settle(driver, "no-rank");
  driver.Tap("RankPanel/Down/CloseBtn");

  Game().run->nowRuneList = {std::make_shared<Rune>(1, RuneType::通用饰品),
                             std::make_shared<Rune>(18, RuneType::通用饰品)};
  RankServerPlayerData::SavePlayerAbyssRank(7, 1234567);
  Game().run->nowRuneList.Clear();
  driver.WaitUntil("a rank", [] { return ServerData<RankServerPlayerData>()->userRankInfoServerData != nullptr; });
  OpenFromMenu(driver, "btn_rank");
  driver.Wait(1);
  Settle(driver, "tier-up");
  driver.Tap("RankUpPanel/BlackImg");
  Settle(driver, "rank");
  driver.Tap("RankItem/State_1/Btn");
  Settle(driver, "best-run");
  driver.Tap("InfoPanel/CloseBtn");

  const int souls = Game().playerData->GetItemNum(kSouls);
  driver.Tap("RankPanel/Down/RewardBtn");
  TakeRewards(driver);
  Expect(Game().playerData->GetItemNum(kSouls) > souls, "the daily reward in the bag");
  Expect(!driver.CanTap("RankPanel/Down/RewardBtn"), "one reward a day");
  driver.Shot("rank-claimed");
  driver.Tap("RankPanel/Down/CloseBtn");
}

void SendReport(Driver& driver) {
  driver.Tap("btn_report");
  Settle(driver, "report");
  const auto reports = server::Servers::Reports(ServerSetting::EmbeddedFolder());
  Expect(reports.Count() == 1, "one report at the endpoint");
  const std::optional<std::string> save = reports[0].report.File("save.txt");
  Expect(save && save->starts_with(Prefs::Get().GetString(PlayerData::SaveFileKey)), "the save in the report");
  for (const varnit::ReportFile& file : reports[0].report.files) {
    Expect(!Contains(file.content, ServerManager::Instance()->accountID), "no account id in " + file.name);
  }
  driver.TapAt({5, 5});
  driver.Wait(0.5f);
}

void LogOut(Driver& driver) {
  driver.Tap("userDataPanel/panel/buttons/btn_logout");
  Settle(driver, "logout");
  driver.Tap("confirmLogout/window/confirm");
  driver.WaitUntil("the game to quit", [] { return Application::Get().IsQuitting(); });
  Expect(Prefs::Get().GetString(PlayerData::SaveFileKey).empty(), "the local save to be erased");
}

void ComeBack(Driver& driver) {
  driver.Restart();
  driver.WaitFor("title_loginPanel");
  Settle(driver, "title");
  driver.Tap("btnPlatformLogin");
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
}

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver, {"RankListUnlock"});
  LogIn(driver);

  ResolveConflict(driver, "first laptop", "local");
  Expect(LocalMark() == "guest" && Contains(CloudSave(), "guest"), "the local save on both sides");
  ResolveConflict(driver, "second laptop", "cloud");
  Expect(LocalMark() == "second laptop", "the cloud copy in the game");
  driver.Tap("userDataPanel/panel/btn_return");

  ClaimMail(driver);
  SeeRank(driver);
  OpenFromMenu(driver, "btn_user");
  SendReport(driver);

  const int souls = Game().playerData->GetItemNum(kSouls);
  LogOut(driver);
  ComeBack(driver);
  Expect(LocalMark() == "second laptop" && Game().playerData->GetItemNum(kSouls) == souls, "all progress to come back");
  return "logged in, settled two conflicts, claimed a mail and a rank, sent a report, logged out and came back";
}

const Scenario kAccount("account", "A guest logs in, syncs, reads mail, ranks, reports and logs out", Play);

}  // namespace
}  // namespace quennet
