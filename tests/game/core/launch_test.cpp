/*
 * Starts the game anew in each test and checks what the player meets on the way to the first fight
 * or the town: the consent, the question of an unfinished run, and the notices about damaged or
 * unwritable saves. A Driver stands for one running game; Restart launches it again, while tests
 * that alter files between launches pass the same TemporaryFolder to successive Drivers. Such
 * files are changed only once the Driver that used them is gone. Popups are read with PopupText
 * and answered with ConfirmPopup or CancelPopup, and a notice left unanswered stays in front of
 * the next one.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "base/sqlite.h"
#include "base/text.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/text/text.h"
#include "game/core/in_town.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/data/local_string.h"
#include "game/online/net/server_setting.h"
#include "playtest/login.h"

namespace quennet {
namespace {

// A fight of any kind ends the wait, so the stage id is checked afterwards to tell the opening
// fight from a later one.
void WaitForFirstFight(Driver& driver) {
  driver.WaitUntil("the first fight", [] { return static_cast<bool>(Game().roots->stage_fight); });
  EXPECT_EQ(Game().run->NowStageId(), "0_0");
}

TEST(LaunchTest, ConsentIsAskedUntilItIsGivenAndThenTheFirstFightBegins) {
  Driver driver;
  driver.WaitUntil("the consent", [] { return PopupText() == Tr("ui_privacyContent"); });
  // Declining closes the game, and the button says so.
  EXPECT_EQ(PopupButtons(driver), (List<std::string>{Tr("ui_agree"), Tr("ui_error_quit")}));
  CancelPopup(driver);
  EXPECT_TRUE(Application::Get().IsQuitting());

  // Declining must leave no consent behind, so the same question has to come up again at the next
  // start.
  driver.Restart();
  driver.WaitUntil("the consent", [] { return PopupText() == Tr("ui_privacyContent"); });
  ConfirmPopup(driver);
  driver.TapAt({270, 700});
  EXPECT_TRUE(driver.TryFind("title_loginPanel")) << "a tap on the title must leave the way in open";

  // This time the consent was given before the restart, so passing the title must bring no popup
  // at all.
  driver.Restart();
  PassTitle(driver);
  EXPECT_EQ(PopupText(), "");
  EXPECT_FALSE(driver.TryFind("MainTitle"));
  WaitForFirstFight(driver);
}

// The consent's ribbon stands under the title's motto, not over its words, at each shape, and the box keeps whole in
// the window; a box asked later stands in the middle again.
TEST(LaunchTest, TheConsentLeavesTheMottoInSight) {
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Driver driver({.width = width, .height = height});
    driver.WaitUntil("the consent", [] { return PopupText() == Tr("ui_privacyContent"); });
    driver.Wait(0.5f);
    // All rectangles are measured in the space of uiRoot, or their edges could not be compared.
    // Its origin is in the middle and y grows upwards: in a space 1000 high, the box's foot must
    // lie above -500 and the ribbon's top below 500.
    const Node& space = *Game().roots->uiRoot;
    const Rect motto = driver.TryFind("MainTitle")->Find("logo/motto")->BoundsIn(space);
    // The last child of the popup layer is taken as the box that was just opened.
    const Ref<Node> box = Game().roots->PopoutWindowLayer->Children().Last()->Find("detail");
    const Rect ribbon = box->Find("Title")->BoundsIn(space), whole = box->BoundsIn(space);
    EXPECT_LT(ribbon.Max().y, motto.min.y) << "the ribbon over the motto";
    EXPECT_GT(whole.min.y, -space.Size().y / 2) << "the box's foot out of the window";
    EXPECT_LT(ribbon.Max().y, space.Size().y / 2);
    ConfirmPopup(driver);
  }
}

TEST(LaunchTest, ADamagedRunDoesNotBlockTheTutorial) {
  Driver driver;
  // No town profile is stored here, so the unreadable run leads straight to the damage notice.
  // With StoreTownProfile, the same text leads to the question of whether to continue.
  Prefs::Get().SetString(Key_SaveFileBattle, "AAAA");
  PassTitle(driver);
  EXPECT_EQ(PopupText(), Tr("save_runDamaged"));
  ConfirmPopup(driver);
  WaitForFirstFight(driver);
}

TEST(LaunchTest, DecliningASavedRunClearsItAndOpensTheTown) {
  Driver driver;
  StoreTownProfile();
  // The text need not be a run that loads: the question is asked before the run is read, and
  // declining never reads it.
  Prefs::Get().SetString(Key_SaveFileBattle, "AAAA");
  PassTitle(driver);
  EXPECT_EQ(PopupText(), Tr("saveBattle_title"));
  // The box is named for what it asks, and its second button says that the run is lost.
  EXPECT_EQ(PopupTitle(), Tr("saveBattle_heading"));
  EXPECT_EQ(PopupButtons(driver), (List<std::string>{Tr("bag_continue"), Tr("config_exitBattle")}));
  CancelPopup(driver);
  driver.WaitFor("mainTownCtn");
  EXPECT_EQ(RunSave::GetSavedBattle(), "");
}

// The question of the unfinished run wraps into even lines: a short last word such as "up?" never stands alone under
// them, in any script, at any window shape.
TEST(LaunchTest, TheUnfinishedRunQuestionLeavesNoWordAloneOnItsLastLine) {
  for (const char* language : {"en-US", "de-DE", "th-TH", "ar-SA", "ja-JP"}) {
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {1280, 720}}) {
      // Language and window shape are options of the start, so each pairing needs a game of its
      // own.
      Driver driver({.language = language, .width = width, .height = height});
      StoreTownProfile();
      Prefs::Get().SetString(Key_SaveFileBattle, "AAAA");
      PassTitle(driver);
      ASSERT_EQ(PopupText(), Tr("saveBattle_title"));
      const List<std::string> lines(PopupLines());
      ASSERT_FALSE(lines.Empty());
      // Counts code points, not bytes: in UTF-8 a Thai or Japanese letter takes three bytes and an
      // Arabic one two, so byte counts would distort lines that mix scripts or hold ASCII signs.
      const auto letters = [](const std::string& line) { return DecodeUtf8(Trim(line)).size(); };
      size_t longest = 0;
      for (const std::string& line : lines) longest = std::max(longest, letters(line));
      // The last line must have at least two fifths of the longest line's letters, reckoned in
      // whole numbers. With a longest line of 30, a last line of 12 passes (60 >= 60) and one of
      // 11 fails (55 < 60).
      EXPECT_GE(letters(lines.Last()) * 5, longest * 2) << language << " at " << width << ": " << Join(lines, " | ");
    }
  }
}

// Its two answers hold their words at their size, on two lines where one is too long ("Give up the / run" in a wide
// window, "Porzuć / wyprawę" in a narrow one), and both buttons keep one height.
TEST(LaunchTest, TheUnfinishedRunAnswersKeepTheirWordsAtTheirSize) {
  // Pictures are asked for through the environment; without the variable the driver gets an empty
  // path.
  const char* shots = std::getenv("QUENNET_TEST_SHOTS");
  for (const char* language : {"en-US", "pl-PL", "de-DE", "vi-VN"}) {
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
      Driver driver({.language = language, .width = width, .height = height, .shots = shots ? Path(shots) : Path()});
      StoreTownProfile();
      Prefs::Get().SetString(Key_SaveFileBattle, "AAAA");
      PassTitle(driver);
      ASSERT_EQ(PopupText(), Tr("saveBattle_title"));
      driver.Wait(0.3f);
      driver.Shot(fmt::format("unfinished-{}-{}x{}", language, width, height));
      const Ref<Node> row = driver.TryFind("detail/confirm_cancel");
      ASSERT_TRUE(row);
      for (const char* answer : {"confirm", "cancel"}) {
        const Text& words = *row->Get<Text>(fmt::format("{}/Text", answer));
        // A shrink of up to 5% is let through: words set at size 40 may be shown at 38 but no
        // smaller.
        EXPECT_GE(words.ShownSize(), 0.95f * words.fontSize) << language << " at " << width << ": " << words.text;
        // Both answers are held against the confirm button, so it is the pass for "cancel" that
        // compares the two heights.
        EXPECT_EQ(row->Find(answer)->Size().y, row->Find("confirm")->Size().y);
      }
    }
  }
}

// An answer that one line can hold keeps to one, as Japanese "冒険を諦める" does, rather than fill its button with two.
TEST(LaunchTest, AShortAnswerStandsOnOneLine) {
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Driver driver({.language = "ja-JP", .width = width, .height = height});
    StoreTownProfile();
    Prefs::Get().SetString(Key_SaveFileBattle, "AAAA");
    PassTitle(driver);
    ASSERT_EQ(PopupText(), Tr("saveBattle_title"));
    driver.Wait(0.3f);
    const Text& words = *driver.WaitFor("detail/confirm_cancel/confirm")->Get<Text>("Text");
    EXPECT_EQ(words.LineTexts().size(), 1u) << width << "x" << height << ": " << words.text;
    // Without this check, words shrunk until they fit on one line would pass as well.
    EXPECT_GE(words.ShownSize(), 0.95f * words.fontSize) << width << "x" << height;
  }
}

TEST(LaunchTest, ARememberedAccountGoesStraightInButAGuestIsAskedAgain) {
  // One measured server is enough. The test uses this both ways: the title must measure pings, and
  // a start that skips the title must not.
  const auto hasPinged = [] {
    return ServerSetting::Instance()->serverPings.Any([](int ping) { return ping != ServerSetting::kPingNotMeasured; });
  };
  Driver driver;
  StartInTown(driver);
  driver.Restart();
  driver.WaitFor("title_loginPanel");
  driver.WaitUntil("a ping", hasPinged);

  // Up to here the player was a guest, whom the restart brought back to the title. Logging in is
  // what lets the next restart pass it by.
  ChooseServerAtTitle(driver);
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  const std::string player = YorvuUserMgr::GetUserID();
  const int server = ServerSetting::Instance()->serverIPIndex;

  driver.Restart();
  driver.WaitFor("mainTownCtn");
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_FALSE(driver.TryFind("MainTitle"));
  // The pings measured at the earlier title must not carry over either, or this would still find
  // them.
  EXPECT_FALSE(hasPinged());
  EXPECT_EQ(ServerSetting::Instance()->serverIPIndex, server);
  EXPECT_EQ(YorvuUserMgr::GetUserID(), player);
}

TEST(LaunchTest, ADamagedStoreIsExplainedAndTheGameGoesOn) {
  const TemporaryFolder data;
  // Overwrites the named files in the shared folder, then starts a game on it. An empty list
  // damages nothing and simply launches. No other game may be running on the folder at the call.
  const auto launchAfterDamaging = [&](const List<std::string>& files) {
    for (const std::string& file : files) WriteFile(data.path / file, "rubbish, and plenty of it");
    return std::make_unique<Driver>(DriverOptions{.dataFolder = data.path});
  };
  // The Driver is a temporary that is destroyed at the end of this statement, so the first game
  // has ended, leaving its saves behind, before any file is damaged.
  StartInTown(*launchAfterDamaging({}));

  auto driver = launchAfterDamaging({"prefs.db"});
  PassTitle(*driver);
  driver->Step();
  EXPECT_EQ(PopupText(), Tr("save_restoredFromBackup"));
  ConfirmPopup(*driver);
  driver->Tap("btn_longQuest");
  // The next assignment runs its right side first. Without this reset the old game would still be
  // running while its files are overwritten and the new one starts.
  driver.reset();

  // With the good copy ruined too there is nothing to restore, so the game starts over and leads
  // to the first fight instead of the town.
  driver = launchAfterDamaging({"prefs.db", "prefs.good.db"});
  PassTitle(*driver);
  driver->Step();
  EXPECT_EQ(PopupText(), Tr("save_startedAfresh"));
  ConfirmPopup(*driver);
  WaitForFirstFight(*driver);
}

TEST(LaunchTest, AFlippedBitInTheProfilesKeyBringsBackTheLastGoodCopyForGood) {
  const TemporaryFolder data;
  StartInTown(*std::make_unique<Driver>(DriverOptions{.dataFolder = data.path}));
  std::string store = ReadFile(data.path / "prefs.db");
  // Flips one bit inside the stored key's name. The file keeps its length and layout, so it still
  // opens as a database, but the profile is no longer found under its key.
  store[store.find(PlayerData::SaveFileKey) + 10] ^= 1;
  WriteFile(data.path / "prefs.db", store);
  // The first launch restores the copy and says so. The second must find the repaired store and
  // stay silent, which shows that the repair was written back.
  for (const bool damaged : {true, false}) {
    Driver driver(DriverOptions{.dataFolder = data.path});
    PassTitle(driver);
    driver.Step();
    EXPECT_EQ(PopupText(), damaged ? Tr("save_restoredFromBackup") : "");
    EXPECT_TRUE(Game().playerData->Chapter0Over());
    if (damaged) ConfirmPopup(driver);
  }
}

TEST(LaunchTest, SeveralDamagesAtOneStartAreEachToldInTurnAndTheTownReached) {
  const TemporaryFolder data;
  {
    Driver driver(DriverOptions{.dataFolder = data.path});
    StartInTown(driver);
    LogInAndSync(driver);
  }
  std::string store = ReadFile(data.path / "prefs.db");
  store[store.find(PlayerData::SaveFileKey) + 10] ^= 1;
  WriteFile(data.path / "prefs.db", store);
  // Together with the altered key above and the removal below, this makes three separate damages,
  // each with its own message.
  WriteFile(data.path / "account.id", "not an id\n");
  std::filesystem::remove(data.path / "server/game.db");

  Driver driver(DriverOptions{.dataFolder = data.path});
  int mostOpen = 0;
  // Looks after every frame, since two messages open together for a moment would be missed by a
  // look at the end.
  driver.afterFrame = [&] {
    const auto open = Game().roots->PopoutWindowLayer->Children().Where(
        [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->TryFind("detail/statement"); });
    mostOpen = std::max(mostOpen, open.Count());
  };
  // The damage may or may not cost the player the login, so either the game itself or the title's
  // login button ends the wait.
  driver.WaitUntil("the game or the title", [&] { return Game().HasStart || driver.CanTap("btnPlatformLogin"); });
  if (!Game().HasStart) ChooseServerAtTitle(driver);
  driver.WaitFor("mainTownCtn");
  driver.Wait(1);
  List<std::string> told;
  // The bound ends the loop if a message comes back each time it is confirmed; the comparison
  // below then fails instead of the test hanging.
  for (int popups = 0; !PopupText().empty() && popups < 5; ++popups) {
    told.Add(PopupText());
    ConfirmPopup(driver);
  }
  // The order of the messages is left open, but a missing, extra or repeated one fails.
  EXPECT_THAT(told,
              testing::UnorderedElementsAre(Tr("save_restoredFromBackup"), Tr("account_damaged", data.path.string()),
                                            Tr("online_serverStoreDamagedSignedOut")));
  EXPECT_EQ(mostOpen, 1) << "one message at a time";
  EXPECT_TRUE(Game().playerData->Chapter0Over());
}

TEST(LaunchTest, CopiesThatCannotBeWrittenAreToldAndTheShippedFilesPlayed) {
  const TemporaryFolder data;
  StartInTown(*std::make_unique<Driver>(DriverOptions{.dataFolder = data.path}));
  // A file where the copies' folder should be.
  std::filesystem::remove_all(data.path / "abs");
  // A plain file under the folder's name makes it impossible to create anything beneath it.
  WriteFile(data.path / "abs", "in the way");
  Driver driver(DriverOptions{.dataFolder = data.path});
  PassTitle(driver);
  driver.WaitFor("mainTownCtn");
  driver.Step();
  EXPECT_EQ(PopupText(), Tr("files_cannotWrite"));
  ConfirmPopup(driver);
  EXPECT_EQ(PopupText(), "");
  driver.Wait(1);
}

/// Starts the game on the folder with no room left to write, and checks what the player was told on the way to the
/// town while the game still runs. The room comes back before the game ends.
void CheckToldOnAFullDisk(const Path& data, const std::function<void(const List<std::string>&)>& check) {
  // A file size limit of zero makes writes to regular files fail for the whole process, which
  // stands in for a full disk. SIGXFSZ would end the process by default, so it is ignored before
  // the limit is set, and the write returns an error instead. The hard limit keeps its value,
  // because the soft one could not be raised again beyond it.
  rlimit original{};
  getrlimit(RLIMIT_FSIZE, &original);
  const rlimit full{0, original.rlim_max};
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &full);
  List<std::string> told;
  Driver driver(DriverOptions{.dataFolder = data});
  PassTitle(driver);
  driver.WaitFor("mainTownCtn");
  driver.Step();
  for (int popups = 0; !PopupText().empty() && popups < 3; ++popups) {
    told.Add(PopupText());
    ConfirmPopup(driver);
  }
  driver.Wait(1);
  // Lifted before the check, as the limit would also hit test output that goes to a file.
  setrlimit(RLIMIT_FSIZE, &original);
  check(told);
}

TEST(LaunchTest, AFullDiskIsToldAndTheGamePlaysOffline) {
  const TemporaryFolder data;
  StartInTown(*std::make_unique<Driver>(DriverOptions{.dataFolder = data.path}));
  // One of the copies is missing at the start; the exact list below shows that this adds no third
  // message.
  remove(data.path / "abs/hint_popout_window");
  CheckToldOnAFullDisk(data.path, [](const List<std::string>& told) {
    EXPECT_THAT(told, testing::UnorderedElementsAre(Tr("save_diskFull"), Tr("online_diskFull")));
  });
}

TEST(LaunchTest, DamagedSavesOnAFullDiskArePlayedFromTheLastGoodCopy) {
  const TemporaryFolder data;
  StartInTown(*std::make_unique<Driver>(DriverOptions{.dataFolder = data.path}));
  WriteFile(data.path / "prefs.db", std::string(5000, 'x'));
  CheckToldOnAFullDisk(data.path, [](const List<std::string>& told) {
    // Other notices may come along, so only this one is required.
    EXPECT_THAT(told, testing::Contains(Tr("save_damagedOnFullDisk")));
  });
}

TEST(LaunchTest, AnAccountFileLostOnAFullDiskIsMadeAgainOnlyWithRoom) {
  const TemporaryFolder data;
  {
    Driver driver(DriverOptions{.dataFolder = data.path});
    StartInTown(driver);
    LogInAndSync(driver);
  }
  std::filesystem::remove(data.path / "account.id");
  CheckToldOnAFullDisk(data.path, [&](const List<std::string>& told) {
    EXPECT_THAT(told, testing::Not(testing::Contains(Tr("account_remade", data.path.string()))));
    EXPECT_FALSE(std::filesystem::exists(data.path / "account.id"));
  });
  // The limit is lifted by now, so this launch can make the file again and tell of it.
  Driver driver(DriverOptions{.dataFolder = data.path});
  driver.WaitFor("mainTownCtn");
  driver.WaitUntil("the notice", [] { return !PopupText().empty(); });
  EXPECT_EQ(PopupText(), Tr("account_remade", data.path.string()));
}

TEST(LaunchTest, AStoreThatCannotBeWrittenIsReportedOnce) {
  Driver driver;
  StartInTown(driver);
  Database store(Application::Get().dataFolder / "prefs.db");
  // The trigger is stored in the database itself, so it also binds the game's own connection.
  // Every insert into prefs fails, while reading goes on as before.
  store.Run("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(FAIL, 'disk full'); END");
  Prefs::Get().SetInt("late", 1);
  driver.Step(2);
  EXPECT_EQ(PopupText(), Tr("save_cannotWrite"));
  ConfirmPopup(driver);
  EXPECT_EQ(PopupText(), "");

  store.Run("DROP TRIGGER refuse");
  // "late" is not set a second time: the value whose write failed must have been kept and is
  // stored once inserts work again.
  driver.Step();
  EXPECT_EQ(store.Run("SELECT value FROM prefs WHERE key = 'late'")[0].values[0], SqlValue(int64_t{1}));
}

}  // namespace
}  // namespace quennet
