// The game's own servers, and the file that leads to servers elsewhere, damaged while the game was not running.
#include <sys/stat.h>

#include "engine/services/application.h"
#include "game/data/local_string.h"
#include "game/online/mail/mail_data.h"
#include "game/online/online_fixture.h"
#include "host/desktop_host.h"
#include "server/servers.h"

namespace quennet {
namespace {

using testing::HasSubstr;

// The driver's launch hook reads damage, so damage has to stay declared before driver: it is then
// constructed before the driver can launch anything and destroyed after it.
class DamagedServersTest : public testing::Test {
 protected:
  /// Launches the game again with the damage done to its data folder before the start.
  void RestartWith(std::function<void(const Path& dataFolder)> change) {
    // The closure is parked here and only runs inside the launch that Restart brings about, when
    // it is handed the data folder.
    damage = std::move(change);
    driver.Restart();
    driver.WaitUntil("the town", [] { return Game().HasStart; });
  }
  void WaitForNotice(const std::string& text) {
    driver.WaitUntil("the notice", [&] { return PopupText().find(text) != std::string::npos; });
  }
  // The closures below spell this folder as data / "server", so both have to name the same place.
  static Path ServerFile(const std::string& name) { return ServerSetting::EmbeddedFolder() / name; }
  static PlayerData& Profile() { return *Game().playerData; }
  static std::shared_ptr<MailServerPlayerData> Mailbox() { return ServerData<MailServerPlayerData>(); }

  std::function<void(const Path&)> damage;
  Driver driver{{.beforeLaunch = [this] {
    // The exchange empties damage before the closure runs, so the harm is done at one launch only.
    // The first launch finds it empty and changes nothing.
    if (damage) std::exchange(damage, {})(Application::Get().dataFolder);
  }}};
};

TEST_F(DamagedServersTest, AGameStoreStartedAfreshTakesTheProfileAndGivesNoMailTwice) {
  StartInTown(driver);
  LogInAndSync(driver);
  Profile().SetVal("progress", "kept");
  // The store has to offer at least one mail with an unclaimed reward, or the index fails.
  const auto gift = Mailbox()->mailDic.Values().Where([](const auto& mail) { return mail->CanGetReward(); })[0];
  const CommonRewardItem reward = gift->rewardList[0];
  const int before = Profile().GetItemNum(reward.itemID);
  Mailbox()->GetAllMailReward({}, {});
  driver.Wait(1);
  // An exact count holds only while no other claimable mail gives the same item, since all mails
  // are claimed at once.
  ASSERT_EQ(Profile().GetItemNum(reward.itemID), before + reward.itemNum);
  SyncNow(driver);

  RestartWith([](const Path& data) { std::filesystem::resize_file(data / "server" / "game.db", 0); });
  WaitForNotice(Tr("online_serverStoreDamaged"));
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_TRUE(std::filesystem::exists(ServerFile("game.damaged-1.db")));
  // The store was cut to zero bytes, so this text can only have come back from the player's own
  // profile.
  EXPECT_THAT(CloudSave(), HasSubstr("kept"));

  // The fresh store offers the mail again, under a number of its own.
  driver.WaitUntil("the mailbox", [] { return !Mailbox()->mailDic.Empty(); });
  // Mail is listed again, yet none of it may count as claimable. The second claim below must
  // therefore leave before + itemNum, not before + 2 * itemNum.
  EXPECT_FALSE(Mailbox()->HaveRewardMail());
  Mailbox()->GetAllMailReward({}, {});
  driver.Wait(1);
  EXPECT_EQ(Profile().GetItemNum(reward.itemID), before + reward.itemNum);
}

struct Damaged {
  const char* file;
  /// The key of what the player is told, if anything.
  const char* notice;
};

class DamagedServerFileTest : public DamagedServersTest, public testing::WithParamInterface<Damaged> {};

TEST_P(DamagedServerFileTest, LeavesTheAccountOnlineWithItsSave) {
  StartInTown(driver);
  LogInAndSync(driver);
  Profile().SetVal("progress", "kept");
  SyncNow(driver);
  const std::string file = GetParam().file;
  // Seven bytes leave a file that is present but cut short, a different case from the empty store
  // above. The size also identifies the file set aside later.
  RestartWith([file](const Path& data) { std::filesystem::resize_file(data / "server" / file, 7); });
  if (*GetParam().notice) {
    WaitForNotice(Tr(GetParam().notice));
  }
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  // The marker goes between stem and extension: secrets.json becomes secrets.damaged-1.json.
  const Path aside = fmt::format("{}.damaged-1{}", Path(file).stem().string(), Path(file).extension().string());
  EXPECT_EQ(std::filesystem::file_size(ServerFile(aside)), 7);
  EXPECT_THAT(CloudSave(), HasSubstr("kept"));
  // Checked only after the login has settled, so a notice raised on the way there would still be
  // seen.
  if (!*GetParam().notice) {
    EXPECT_EQ(PopupText(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(EachFile, DamagedServerFileTest,
                         testing::Values(Damaged{"game.db", "online_serverStoreDamaged"},
                                         Damaged{"secrets.json", "online_serverKeysDamaged"},
                                         Damaged{"statistics.db", ""}, Damaged{"reports.db", ""}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so game.db
                           // turns into game_db.
                           std::string name = info.param.file;
                           std::ranges::replace(name, '.', '_');
                           return name;
                         });

TEST_F(DamagedServersTest, ADamagedSettingsFileIsKeptAsideAndSaidSo) {
  StartInTown(driver);
  LogInAndSync(driver);
  // The text breaks off inside a key, so it cannot be parsed, though its host is still readable.
  // The address check at the end shows that this host is not used.
  const std::string damaged = R"({"scheme": "http", "hosts": ["shared.example"], "game": {"appSe)";
  RestartWith([&](const Path& data) { WriteFile(data / server::Servers::kClientSettingsFile, damaged); });
  WaitForNotice(Tr("online_settingsDamaged", "online.damaged-1.json"));
  const Path data = Application::Get().dataFolder;
  EXPECT_EQ(ReadFile(data / "online.damaged-1.json"), damaged);
  // The file has to be moved, not copied: nothing may remain under the name that the game looks
  // for.
  EXPECT_FALSE(std::filesystem::exists(data / server::Servers::kClientSettingsFile));
  // Meanwhile the game plays on its own servers.
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_THAT(ServerSetting::Instance()->serverIP(), testing::StartsWith("http://127.0.0.1:"));
}

TEST_F(DamagedServersTest, KeyFilesAreThePlayersAloneWhateverTheyWereBefore) {
  StartInTown(driver);
  LogInAndSync(driver);
  const List<std::string> keys = {DesktopHost::kAccountFile, "statistics.key"};
  RestartWith([&](const Path& data) {
    // Mode 0644 lets everyone read the keys. ASSERT_EQ leaves only this closure, so after a failed
    // chmod the test is marked as failed but still runs on.
    for (const std::string& key : keys) ASSERT_EQ(chmod((data / key).c_str(), 0644), 0) << key;
  });
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  for (const std::string& key : keys) {
    // The comparison is exact: the mode must be 0600, with no bit left for group or others and no
    // execute bit.
    EXPECT_EQ(std::filesystem::status(Application::Get().dataFolder / key).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << key;
  }
}

}  // namespace
}  // namespace quennet
