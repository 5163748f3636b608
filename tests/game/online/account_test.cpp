#include "base/crypto.h"
#include "base/text.h"
#include "engine/services/application.h"
#include "engine/text/text.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/core/text_codec.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/online/account/title_login_panel.h"
#include "game/online/account/user_data_panel.h"
#include "game/online/data/crystal_data.h"
#include "game/online/online_fixture.h"
#include "game/shell/config_window.h"
#include "host/desktop_host.h"

namespace quennet {
namespace {

using testing::HasSubstr;
using AccountTest = OnlineTest;

constexpr auto kAutomatic = YorvuUserMgr::ForceSyncType::None;

TEST_F(AccountTest, TitleLoginKeepsAGuestsSaveAndRetriesAfterAFailure) {
  StoreTownProfile({"guestProgress"});
  ServerSetting::Instance()->StopEmbeddedServers();
  ChooseServerAtTitle(driver);
  WaitForLoginState(driver, LoginState::LogInFailed_YorvuServerIssue);
  driver.WaitFor("btn_offline");

  // The game's own servers answer at one address, so the account signs in there again without a list to choose from.
  ServerSetting::Instance()->StartEmbeddedServers();
  EXPECT_FALSE(driver.CanTap("serverSelect/recommend"));
  driver.Tap("loggingIn/close");
  driver.Tap("btnPlatformLogin");
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_TRUE(Profile().HasGameKey("guestProgress"));
  EXPECT_NE(CloudSave(), "");
}

TEST_F(AccountTest, TitleLoginOffersEachServerOnceWhereThereAreSeveral) {
  // Indices 4 and 6 share an address; 2 and 5 have their own.
  ServerSetting::Instance()->serverIPs[2] = "http://b.test:1";
  ServerSetting::Instance()->serverIPs[5] = "http://c.test:1";
  EXPECT_EQ(Title_LoginPanel::DistinctServers(), List<int>({4, 2, 5}));
  ChooseServerAtTitle(driver);
  driver.Step(30);
  const Ref<Node> list = driver.TryFind("serverSelect/list/content");
  ASSERT_TRUE(list->IsActiveInHierarchy());
  List<std::string> titles;
  for (const Ref<Node>& button : list->Children()) {
    if (button->IsActiveSelf()) titles.Add(button->Get<Text>("title")->text.substr(0, 2));
  }
  EXPECT_EQ(titles, List<std::string>({"4:", "2:", "5:"}));
}

TEST_F(AccountTest, TitleLoginAsksWhenBothSavesHoldProgress) {
  StartLoggedIn();
  for (const std::string keep : {"local", "cloud"}) {
    SaveOnAnotherDevice("from", "cloud");
    Profile().SetVal("from", "local");
    Profile().SaveAllToLocal();
    Prefs::Get().DeleteKey(YorvuUserMgr::CachedChannelKey);
    driver.Restart();
    ChooseServerAtTitle(driver);
    driver.Tap("syncChoice/window/" + keep + "/keep");
    driver.Tap("confirmation/window/confirm");
    WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
    EXPECT_EQ(Profile().GetVal("from", ""), keep);
  }
}

TEST_F(AccountTest, TitleLoginGivesANewPlayersSaveUpForTheAccountsProgress) {
  StartLoggedIn();
  Profile().SetVal("from", "the cloud");
  SyncNow(driver);
  const std::string cloud = CloudSave();
  PlayerData newPlayer;
  newPlayer.SetVal("from", "a new player");
  Prefs::Get().SetString(PlayerData::SaveFileKey, newPlayer.ToSaveStr());
  Prefs::Get().DeleteKey(YorvuUserMgr::CachedChannelKey);
  driver.Restart();
  ChooseServerAtTitle(driver);
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_EQ(Profile().GetVal("from", ""), "the cloud");
  EXPECT_EQ(CloudSave(), cloud);
}

TEST_F(AccountTest, AnUnknownCloudCopyIsAConflictButAnEqualOneIsNot) {
  StartLoggedIn();
  Prefs::Get().SetInt(YorvuUserMgr::YorvuUser_CachedSyncCRCKey, 12345);
  SaveOnAnotherDevice("from", "both");
  Prefs::Get().SetString(PlayerData::SaveFileKey, CloudSave());
  YorvuUserMgr::TrySyncPlayerSaveData(kAutomatic, false);
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);

  SaveOnAnotherDevice("from", "elsewhere");
  Prefs::Get().SetInt(YorvuUserMgr::YorvuUser_CachedSyncCRCKey, 0);
  YorvuUserMgr::TrySyncPlayerSaveData(kAutomatic, true);
  WaitForLoginState(driver, LoginState::LoggedIn_SyncConflict);
  EXPECT_THAT(CloudSave(), HasSubstr("elsewhere"));
}

TEST_F(AccountTest, ADamagedAccountFileIsToldAndLeavesTheAccountRemembered) {
  StartLoggedIn();
  const std::string player = YorvuUserMgr::GetUserID();
  const Path file = Application::Get().dataFolder / DesktopHost::kAccountFile;
  const std::string id = ReadFile(file);
  WriteFile(file, "damaged");
  driver.Restart();
  WaitForLoginState(driver, LoginState::LogInFailed_Offline);
  driver.WaitUntil("the notice", [] { return !PopupText().empty(); });
  EXPECT_EQ(PopupText(), Tr("account_damaged", Application::Get().dataFolder.string()));
  EXPECT_EQ(ReadFile(file), "damaged");

  WriteFile(file, id);
  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_EQ(YorvuUserMgr::GetUserID(), player);
  driver.Wait(1);
  EXPECT_EQ(PopupText(), "");
}

TEST_F(AccountTest, AMissingAccountFileIsToldAndTheProgressGoesToTheNewAccount) {
  StartLoggedIn();
  const std::string player = YorvuUserMgr::GetUserID();
  Profile().SetVal("kept", "progress");
  Profile().SaveAllToLocal();
  std::filesystem::remove(Application::Get().dataFolder / DesktopHost::kAccountFile);
  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_NE(YorvuUserMgr::GetUserID(), player);
  EXPECT_EQ(PopupText(), Tr("account_remade", Application::Get().dataFolder.string()));
  EXPECT_EQ(Profile().GetVal("kept", ""), "progress");
}

TEST_F(AccountTest, AnAccountFileThatNamesAnotherAccountIsToldOnceAndSignsInToIt) {
  StartLoggedIn();
  const std::string player = YorvuUserMgr::GetUserID();
  const Path file = Application::Get().dataFolder / DesktopHost::kAccountFile;
  // One hex digit turned into another, as a flipped bit does: still an id, of another account.
  std::string id = ReadFile(file);
  id[7] = id[7] == 'a' ? 'b' : 'a';
  WriteFile(file, id);
  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_NE(YorvuUserMgr::GetUserID(), player);
  driver.WaitUntil("the notice", [] { return !PopupText().empty(); });
  EXPECT_EQ(PopupText(), Tr("account_changed", Application::Get().dataFolder.string()));
  EXPECT_EQ(ReadFile(file), id);

  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  driver.Wait(1);
  EXPECT_EQ(PopupText(), "");
}

TEST_F(AccountTest, AnotherAccountWithTheSamePublicNameIsToldButAnOldFolderKnowsItsOwn) {
  StartLoggedIn();
  const Path file = Application::Get().dataFolder / DesktopHost::kAccountFile;
  const std::string id = Trim(ReadFile(file));
  // A folder that remembers the account by its public name, as they once did, knows it again.
  Prefs::Get().SetString(DesktopHost::kKnownAccountKey, DesktopHost::NameFor(id));
  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  driver.Wait(1);
  EXPECT_EQ(PopupText(), "");
  // Public names are few: another id has the same one.
  std::string other;
  while (other.empty() || other == id || DesktopHost::NameFor(other) != DesktopHost::NameFor(id)) {
    other = crypto::RandomHex(id.size());
  }
  WriteFile(file, other + "\n");
  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  driver.WaitUntil("the notice", [] { return !PopupText().empty(); });
  EXPECT_EQ(PopupText(), Tr("account_changed", Application::Get().dataFolder.string()));
}

// The name made for a new account, "Wanderer 0427", reads in the player's language in the town's menu and the account
// window, at once after a change of language, and keeps its size in the menu on the narrowest phone; the board and the
// server keep it as it was made.
TEST_F(AccountTest, TheMadeAccountNameReadsInThePlayersLanguage) {
  StartLoggedIn();
  Screen::Get().width = 380;
  Screen::Get().height = 990;
  driver.Step();
  const std::string made = YorvuUserMgr::GetDisplayableName();
  ASSERT_THAT(made, testing::MatchesRegex("Wanderer [0-9]{4}"));
  const std::string number = made.substr(made.size() - 4);
  for (int language = 0; language < kLanguageCount; ++language) {
    const std::string_view code = kLanguageCodes[language];
    Game().localization->localizationType = static_cast<LocalizationType>(language);
    Game().config->OnChangeLanguage();
    const std::string shown = Tr("ui_user_madeName", number);
    driver.Tap("btn_config");
    driver.Wait(1);
    Text& name = *driver.WaitFor("RightTab/ctn/profile/name")->Get<Text>();
    EXPECT_THAT(name.text, HasSubstr(shown)) << code;
    // Any account's: digits are not all as wide.
    const std::string kept = name.text;
    for (char digit = '0'; digit <= '9'; ++digit) {
      name.text = "<sprite=7>" + Tr("ui_user_madeName", std::string(4, digit));
      EXPECT_GE(name.ShownSize(), 0.8f * name.fontSize) << code << ": " << name.PlainText();
    }
    name.text = kept;
    driver.Tap("RightTab/ctn/btn_user");
    driver.Wait(1);
    EXPECT_THAT(driver.WaitFor("userDataPanel/panel/who/id")->Get<Text>()->text, HasSubstr(shown)) << code;
    driver.Tap("userDataPanel/panel/btn_return");
    driver.Wait(1);
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
  EXPECT_EQ(Profile().UserName(), made);
  // A name of the player's own, even one much like it, stays as it is.
  for (const char* own : {"Wanderer 04271", "Wanderer abcd", "Wanderers 0427"}) {
    EXPECT_EQ(YorvuUserMgr::ShownName(own), own);
  }
}

TEST_F(AccountTest, ANewPlayersSaveNeverReplacesACloudSaveWithProgress) {
  StartLoggedIn();
  Profile().SetVal("from", "the long way");
  SyncNow(driver);
  const std::string cloud = CloudSave();
  // The local save is lost: the next start is a new player's, and the cloud copy still has the last synced CRC.
  Prefs::Get().SetString(PlayerData::SaveFileKey, "");
  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncConflict);
  driver.WaitUntil("the offer", [] { return !PopupText().empty(); });
  EXPECT_EQ(PopupText(), Tr("save_cloudHasProgress"));
  EXPECT_EQ(CloudSave(), cloud);

  // Declined, it is asked for again, even once the new player has come past the opening.
  CancelPopup(driver);
  Profile().savedGameKey.Set("Chapter0Over", true);
  YorvuUserMgr::TrySyncPlayerSaveData(kAutomatic, true);
  WaitForLoginState(driver, LoginState::LoggedIn_SyncConflict);
  EXPECT_EQ(CloudSave(), cloud);
  Profile().savedGameKey.Remove("Chapter0Over");
  YorvuUserMgr::TrySyncPlayerSaveData(kAutomatic, true);
  driver.WaitUntil("the offer", [] { return !PopupText().empty(); });
  ConfirmPopup(driver);
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_EQ(Profile().GetVal("from", ""), "the long way");
  EXPECT_EQ(CloudSave(), cloud);
}

/// The cloud copy with the start of one entry's value spoilt, as damage within a row of the server's store leaves it;
/// or with the whole value replaced.
std::string Spoilt(const std::string& save, const std::string& entry, const std::string& with, bool whole = false) {
  const size_t at = save.find(entry + "→");
  EXPECT_NE(at, std::string::npos) << entry;
  const size_t value = at + entry.size() + std::string_view("→").size();
  return std::string(save).replace(value, whole ? save.find("↑", value) - value : with.size(), with);
}

TEST_F(AccountTest, ADamagedCloudSaveIsReplacedByTheLocalOneAndKept) {
  StartLoggedIn();
  Profile().SetVal("from", "this computer");
  SyncNow(driver);
  // Found by the sync in play, or at the title where it is no choice to offer.
  const struct {
    bool atTitle;
    std::string entry, with;
    bool whole = false;
  } kDamages[] = {
      {false, "Player_10", "!#"},
      {true, "DamageMark", "\xff\xfe"},
      {false, "Player_1", "\xc3"},
      // A flipped bit that still unpacks, to what the section never holds.
      {false, "Player_1", CompressStr("4=7x7"), true},
      // One that the text would hide, as it still reads: the server tells.
      {false, "DamageMark", "KEPT"},
  };
  std::string keptUnder;
  for (const auto& [atTitle, entry, with, whole] : kDamages) {
    if (entry == "DamageMark") Profile().SetVal(entry, "kept");
    SyncNow(driver);
    const std::string damaged = Spoilt(CloudSave(), entry, with, whole);
    PutCloudSave(damaged);
    if (atTitle) {
      Prefs::Get().DeleteKey(YorvuUserMgr::CachedChannelKey);
      driver.Restart();
      ChooseServerAtTitle(driver);
    } else {
      YorvuUserMgr::TrySyncPlayerSaveData(kAutomatic, true);
    }
    driver.WaitUntil("the notice", [] { return !PopupText().empty(); });
    EXPECT_EQ(PopupText(), Tr("save_cloudDamaged")) << entry;
    ConfirmPopup(driver);
    WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
    EXPECT_EQ(CloudSave(), Prefs::Get().GetString(PlayerData::SaveFileKey)) << entry;
    EXPECT_EQ(Profile().GetVal("from", ""), "this computer");
    // Each kept beside the others, as it came: with the bytes that were no text replaced.
    const std::string kept = Prefs::Get().GetString(YorvuUserMgr::DamagedCloudSaveKey + keptUnder);
    EXPECT_THAT(kept, HasSubstr("this computer")) << entry;
    EXPECT_NE(kept, CloudSave()) << entry;
    keptUnder = fmt::format("_{}", keptUnder.empty() ? 2 : std::stoi(keptUnder.substr(1)) + 1);
  }
}

TEST_F(AccountTest, ADamagedRecordOfAWholeCloudSaveIsMendedWithoutAWord) {
  StartLoggedIn();
  SyncNow(driver);
  SpoilCloudSaveDigest();
  SyncNow(driver);
  Profile().SetVal("from", "this computer");
  SyncNow(driver);
  EXPECT_EQ(PopupText(), "");
  EXPECT_FALSE(Prefs::Get().HasKey(YorvuUserMgr::DamagedCloudSaveKey));
  EXPECT_EQ(CloudSave(), Prefs::Get().GetString(PlayerData::SaveFileKey));
}

TEST_F(AccountTest, ANewPlayerMayTakeWhatCanBeReadOfADamagedCloudSave) {
  StartLoggedIn();
  Profile().SetVal("from", "the long way");
  SyncNow(driver);
  PutCloudSave(Spoilt(CloudSave(), "Player_1", "!#"));
  Prefs::Get().SetString(PlayerData::SaveFileKey, "");
  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncConflict);
  driver.WaitUntil("the offer", [] { return PopupText() == Tr("save_cloudHasProgress"); });
  ConfirmPopup(driver);
  driver.WaitUntil("the notice", [] { return PopupText() == Tr("save_profileDamaged"); });
  ConfirmPopup(driver);
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  driver.Wait(1);
  EXPECT_EQ(Profile().GetVal("from", ""), "the long way");
  // The cloud then holds what could be read, whole.
  EXPECT_TRUE(PlayerData::Decodes(CloudSave()));
  EXPECT_THAT(CloudSave(), HasSubstr("the long way"));
  EXPECT_EQ(PopupText(), "");
}

TEST_F(AccountTest, TheOfferOfTheCloudSaveWaitsForTheMessageBeforeIt) {
  StartLoggedIn();
  Profile().SetVal("from", "the long way");
  SyncNow(driver);
  // The profile here has lost the section that shows its progress: the load says so, and the sync offers the cloud.
  Prefs::Get().SetString(PlayerData::SaveFileKey,
                         Spoilt(Prefs::Get().GetString(PlayerData::SaveFileKey), "Player_10", "!#"));
  int mostOpen = 0;
  driver.afterFrame = [&] {
    const auto open = Game().roots->PopoutWindowLayer->Children().Where(
        [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->TryFind("detail/statement"); });
    mostOpen = std::max(mostOpen, open.Count());
  };
  driver.Restart();
  driver.WaitUntil("the message", [] { return PopupText() == Tr("save_profileDamaged"); });
  WaitForLoginState(driver, LoginState::LoggedIn_SyncConflict);
  driver.Wait(1);
  ConfirmPopup(driver);
  driver.WaitUntil("the offer", [] { return PopupText() == Tr("save_cloudHasProgress"); });
  ConfirmPopup(driver);
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_EQ(Profile().GetVal("from", ""), "the long way");
  EXPECT_EQ(mostOpen, 1) << "one at a time";
}

TEST_F(AccountTest, RubbishRepliesFailTheRequestAndLoseNothing) {
  StartLoggedIn();
  Profile().SetVal("name", "a \"quoted\" back\\slash");
  for (const std::string& body : {std::string(), std::string("<html>"), std::string(R"({"data": 5})"),
                                  std::string(R"({"data": "AAAAAAAAAAAAAAAAAAAAAA=="})"), Encrypted("[]"),
                                  Encrypted(R"({"state": 1})"), Encrypted(R"({"state": 1, "data": {}})")}) {
    SCOPED_TRACE(body);
    AnswerWith(body);
    YorvuUserMgr::TrySyncPlayerSaveData(kAutomatic, true);
    WaitForLoginState(driver, LoginState::LogInFailed_YorvuServerIssue);
    User().InitiateLogin();
    WaitForLoginState(driver, LoginState::LogInFailed_YorvuServerIssue);
    Http::Get().standIn = nullptr;
    LogInAndSync(driver);
  }
  EXPECT_THAT(CloudSave(), HasSubstr("a \"quoted\" back\\slash"));
}

TEST_F(AccountTest, SyncsEveryTwoMinutesAcrossAServerRestart) {
  StartLoggedIn();
  ServerSetting::Instance()->StartEmbeddedServers();
  Profile().SetVal("later", "progress");
  driver.Wait(115);
  EXPECT_THAT(CloudSave(), testing::Not(HasSubstr("later")));
  driver.Wait(6);
  EXPECT_THAT(CloudSave(), HasSubstr("later"));
}

TEST_F(AccountTest, AnExpiredSessionOffersToLogInAgain) {
  StartLoggedIn();
  ServerSetting::Instance()->game.sharedKeys.key = "no longer the key";
  int refusal = 0;
  ServerManager::Instance()->GetPlayerData({}, [&](int code, const std::string&) { refusal = code; });
  ConfirmPopup(driver);
  EXPECT_EQ(refusal, 1111);
  SyncNow(driver);
}

TEST_F(AccountTest, SpentItemsStaySpent) {
  StartLoggedIn();
  const auto server = ServerData<CrystalServerPlayerData>();
  Profile().SetItemNum("11", 250);
  Profile().SetItemNum("4", 7);
  SyncNow(driver);
  EXPECT_EQ(server->crystalNum, 100);
  for (const char* change : {"second", "third"}) {
    Profile().SetVal("upload", change);
    SyncNow(driver);
  }
  ASSERT_EQ(server->crystalNum, 250);

  // These overlap an upload, and their replies may come in any order.
  Profile().SetVal("upload", "overlapped");
  YorvuUserMgr::TrySyncPlayerSaveData(kAutomatic, true);
  driver.Step();
  server->SpendCrystals(160, {}, {});
  using Way = CrystalServerPlayerData::SummonTicketUseWay;
  for (const bool fromAd : {false, true}) server->UseSummonTicket(Way::NewSummon, {}, {}, fromAd);
  driver.Step(3);
  SyncNow(driver);
  EXPECT_EQ(Profile().GetItemNum("11"), 90);
  EXPECT_EQ(Profile().GetItemNum("4"), 2);

  int failures = 0;
  AnswerWithResult({{"state", 1}, {"doneKey", "k"}, {"summonData", R"([{"card": 1}])"}});
  server->UseSummonTicket(
      Way::NewSummon, {}, [&](int, const std::string&) { ++failures; }, false);
  driver.Step(3);
  AnswerWith("");
  server->SpendCrystals(10, {}, [&] { ++failures; });
  driver.Step(3);
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(Profile().GetItemNum("11"), 90);
}

TEST_F(AccountTest, ALogoutKeepsASaveThatCouldNotBeUploaded) {
  StartLoggedIn();
  Profile().SetVal("progress", "unsent");
  ServerSetting::Instance()->StopEmbeddedServers();
  YorvuUserDataPanel::Instance()->Open(true);
  driver.Tap("userDataPanel/panel/buttons/btn_logout");
  driver.Tap("confirmLogout/window/confirm");
  driver.Wait(1);
  EXPECT_FALSE(Application::Get().IsQuitting());
  EXPECT_THAT(Prefs::Get().GetString(PlayerData::SaveFileKey), HasSubstr("unsent"));
}

// On the narrowest phone the cloud box's heading and its Sync button keep their size in every language, and the heading
// its one line: it has a row of its own above the status, and the button widens for a long word in the row below.
TEST_F(AccountTest, TheCloudRowsWordsKeepTheirSizeOnTheNarrowestPhone) {
  StartLoggedIn();
  Screen::Get().width = 380;
  Screen::Get().height = 990;
  driver.Step();
  List<std::string> shrunk;
  for (int language = 0; language < kLanguageCount; ++language) {
    Game().localization->localizationType = static_cast<LocalizationType>(language);
    Game().config->OnChangeLanguage();
    YorvuUserDataPanel::Instance()->Open(true);
    driver.Wait(0.5f);
    for (const char* path : {"userDataPanel/panel/cloud/btn_sync/tmp", "userDataPanel/panel/cloud/heading"}) {
      const Text& words = *driver.WaitFor(path)->Get<Text>();
      if (words.ShownSize() < 0.7f * words.fontSize) {
        shrunk.Add(
            fmt::format("{} {}: {:.0f}%", kLanguageCodes[language], path, 100 * words.ShownSize() / words.fontSize));
      }
    }
    const Text& heading = *driver.WaitFor("userDataPanel/panel/cloud/heading")->Get<Text>();
    if (heading.LineTexts().size() != 1)
      shrunk.Add(fmt::format("{} heading: {} lines", kLanguageCodes[language], heading.LineTexts().size()));
    YorvuUserDataPanel::Instance()->Open(false);
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
  EXPECT_THAT(shrunk, testing::IsEmpty());
}

// The Sync button's words keep a rim of its face above and below them and stand clear of its round ends, in every
// language at every shape: "Sync" filled the face from top to foot, and "Synchro" ran to its ends.
TEST_F(AccountTest, TheSyncButtonsWordsKeepClearOfItsRimsInEveryLanguage) {
  StartLoggedIn();
  List<std::string> cramped;
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    YorvuUserDataPanel::Instance()->Open(true);
    driver.Wait(0.5f);
    const Ref<Node> button = driver.WaitFor("userDataPanel/panel/cloud/btn_sync");
    const Text& words = *button->Get<Text>("tmp");
    const Rect face = ScreenRectOf(*button, button->LocalRect()), lines = ScreenRectOf(*words.node, words.ShownRect());
    const float unit = ScreenRectOf(*button, {{0, 0}, {1, 1}}).size.y;
    const float sides = std::min(lines.min.x - face.min.x, face.Max().x - lines.Max().x) / unit;
    const float rims = std::min(face.Max().y - lines.Max().y, lines.min.y - face.min.y) / unit;
    if (sides < 0.5f || rims < 0.2f) {
      cramped.Add(fmt::format("{} at {}x{} '{}': {:.2f} from its ends, {:.2f} from its top or foot",
                              kLanguageCodes.at(language), size.x, size.y, words.PlainText(), sides, rims));
    }
    YorvuUserDataPanel::Instance()->Open(false);
  });
  EXPECT_THAT(cramped, testing::IsEmpty());
}

// A press of Sync says how it ended: a toast once the cloud holds the save, or that the server could not be reached.
TEST_F(AccountTest, ASyncThatThePlayerAsksForSaysHowItEnded) {
  StartLoggedIn();
  YorvuUserDataPanel::Instance()->Open(true);
  driver.Wait(0.5f);
  const auto toast = [] {
    const List<Ref<Node>> toasts = Game().roots->PopoutWindowLayer->Children().Where(
        [](Ref<Node> popup) { return popup->name.starts_with("hint_popText") && popup->IsActiveSelf(); });
    return toasts.Empty() ? std::string() : toasts.Last()->Get<Text>("bg/text")->text;
  };
  const auto pressSync = [&] {
    driver.Tap("userDataPanel/panel/cloud/btn_sync");
    driver.WaitUntil("the sync to end", [] { return User()._loginState != LoginState::LoggedIn_SyncChecking; });
    driver.Wait(0.5f);
  };
  EXPECT_EQ(toast(), "");
  Profile().SetVal("progress", "sent");
  Profile().SaveAllToLocal();
  pressSync();
  EXPECT_EQ(toast(), Tr("ui_user_synced"));
  EXPECT_THAT(CloudSave(), HasSubstr("sent"));

  driver.WaitUntil("the toast to go", [&] { return toast().empty(); });
  ServerSetting::Instance()->StopEmbeddedServers();
  pressSync();
  EXPECT_EQ(toast(), Tr("ui_user_syncFailed"));
}

TEST_F(AccountTest, OnlyADeletionThatSucceedsErasesTheDevice) {
  StartLoggedIn();
  User().reviewState = YorvuUserMgr::ReviewState::审查版本;
  YorvuUserDataPanel::Instance()->Open(true);
  const auto deleteAccount = [&] {
    driver.Tap("btn_delete");
    driver.Tap("confirmDelete/window/confirm");
    driver.Wait(0.5f);
  };
  AnswerWith("");
  deleteAccount();
  EXPECT_EQ(PopupText(), Tr("ui_user_deleteFailed"));
  EXPECT_TRUE(Prefs::Get().HasKey(PlayerData::SaveFileKey));
  ConfirmPopup(driver);

  Http::Get().standIn = nullptr;
  deleteAccount();
  EXPECT_TRUE(driver.CanTap("processing/quit"));
  EXPECT_FALSE(Prefs::Get().HasKey(PlayerData::SaveFileKey));
  EXPECT_ANY_THROW(CloudSave());
}

}  // namespace
}  // namespace quennet
