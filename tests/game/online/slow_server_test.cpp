// The server does its work, but its answers come late or never.
#include "game/online/account/user_data_panel.h"
#include "game/online/data/refresh_data.h"
#include "game/online/mail/mail_data.h"
#include "game/online/online_fixture.h"

namespace quennet {
namespace {

class SlowServerTest : public OnlineTest {
 protected:
  static void HoldAnswers() {
    Http::Get().gate = [](HttpResponse&) { return false; };
  }
  static void TimeAnswersOut() {
    Http::Get().gate = [](HttpResponse& response) {
      response = {.error = "Timeout was reached"};
      return true;
    };
  }
  /// Uploads "early" as the progress, holds the answer back and makes more progress meanwhile.
  void UploadAndLoseTheAnswer() {
    StartLoggedIn();
    Profile().SetVal("progress", "early");
    YorvuUserMgr::TrySyncPlayerSaveData(YorvuUserMgr::ForceSyncType::None, true);
    driver.Step();
    HoldAnswers();
    driver.Wait(9);
    ASSERT_THAT(CloudSave(), testing::HasSubstr("early"));
    Profile().SetVal("progress", "meanwhile");
  }
  void Recover() {
    driver.Step(3);
    Http::Get().gate = nullptr;
    driver.Step(3);
  }
};

TEST_F(SlowServerTest, AGuestPlaysAndSignsInBeforeTheFirstAnswer) {
  HoldAnswers();
  StartInTown(driver);
  YorvuUserDataPanel::Instance()->Open(true);
  driver.Tap("userDataPanel/panel/buttons/btn_logout");
  driver.Wait(5);
  EXPECT_EQ(User()._loginState, LoginState::LoggingIn);
  Recover();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
}

TEST_F(SlowServerTest, ProgressMadeDuringAnUnansweredUploadReachesTheCloud) {
  UploadAndLoseTheAnswer();
  if (HasFatalFailure()) return;
  TimeAnswersOut();
  WaitForLoginState(driver, LoginState::LogInFailed_YorvuServerIssue);
  Recover();
  LogInAndSync(driver);
  EXPECT_THAT(CloudSave(), testing::HasSubstr("meanwhile"));
}

TEST_F(SlowServerTest, ASyncThatTheServerFailedIsTriedAgainOnceItAnswers) {
  StartLoggedIn();
  TimeAnswersOut();
  YorvuUserMgr::TrySyncPlayerSaveData(YorvuUserMgr::ForceSyncType::None, true);
  WaitForLoginState(driver, LoginState::LogInFailed_YorvuServerIssue);
  Profile().SetVal("progress", "while the server was away");
  // Still away at the first tries, which leave the account's state alone.
  driver.Wait(20);
  EXPECT_EQ(User()._loginState, LoginState::LogInFailed_YorvuServerIssue);
  Http::Get().gate = nullptr;
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_THAT(CloudSave(), testing::HasSubstr("while the server was away"));
}

// As when the game is killed with the answer on its way: the cloud holds a text that this device sent, and only the
// device's memory knew that.
TEST_F(SlowServerTest, AnUploadUnansweredWhenTheGameStoppedIsNoConflictAfterARestart) {
  UploadAndLoseTheAnswer();
  if (HasFatalFailure()) return;
  Profile().SaveAllToLocal();
  driver.Restart();
  driver.WaitUntil("the town", [] { return Game().HasStart; });
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_THAT(CloudSave(), testing::HasSubstr("meanwhile"));
}

class LostMailClaimTest : public SlowServerTest, public testing::WithParamInterface<bool> {};

TEST_P(LostMailClaimTest, GivesTheRewardsOnceWhenClaimedAgain) {
  StartLoggedIn();
  const auto mailbox = [] { return ServerData<MailServerPlayerData>(); };
  const auto mail = mailbox()->mailDic.Values().Where([](const auto& each) { return each->CanGetReward(); })[0];
  const CommonRewardItem reward = mail->rewardList[0];
  const int before = Profile().GetItemNum(reward.itemID);
  const auto claim = [&] {
    GetParam() ? mailbox()->GetAllMailReward({}, {}) : mailbox()->GetMailReward(mail->mailID, {}, {});
  };
  TimeAnswersOut();
  claim();
  Recover();
  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_EQ(Profile().GetItemNum(reward.itemID), before);

  claim();
  claim();
  driver.Wait(1);
  EXPECT_EQ(Profile().GetItemNum(reward.itemID), before + reward.itemNum);
}

INSTANTIATE_TEST_SUITE_P(OneOrAll, LostMailClaimTest, testing::Bool());

TEST_F(SlowServerTest, ADailyClaimWithoutAnAnswerCanBeMadeAgainOnce) {
  StartLoggedIn();
  const auto refresh = ServerData<RefreshServerPlayerData>();
  int granted = 0;
  const auto claim = [&] {
    refresh->AddDailyRefresh(RefreshSubTypeEnum::Common, 1, [&](const Json&) { ++granted; }, {});
    Recover();
  };
  TimeAnswersOut();
  claim();
  EXPECT_EQ(granted, 0);
  claim();
  claim();
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(refresh->GetDailyEventCount(RefreshSubTypeEnum::Common, 1), 1);
}

TEST_F(SlowServerTest, ASecondDailyClaimBeforeTheAnswerToTheFirstGrantsNothing) {
  StartLoggedIn();
  int granted = 0;
  const auto claim = [&] {
    ServerData<RefreshServerPlayerData>()->AddDailyRefresh(RefreshSubTypeEnum::Common, 1,
                                                           [&](const Json&) { ++granted; }, {});
  };
  // The first claim never reaches the server, so the note of a lost answer stays.
  Http::Get().standIn = [](const HttpRequest&) { return HttpResponse{.error = "Couldn't connect to server"}; };
  claim();
  driver.Step(3);
  Http::Get().standIn = nullptr;
  claim();
  claim();
  driver.Step(3);
  EXPECT_EQ(granted, 1);
}

class LostDailyClaimTest : public SlowServerTest, public testing::WithParamInterface<bool> {};

TEST_P(LostDailyClaimTest, OutlastsAQuitButNotTheDay) {
  StartLoggedIn();
  const auto refresh = [] { return ServerData<RefreshServerPlayerData>(); };
  const auto count = [&] { return refresh()->GetDailyEventCount(RefreshSubTypeEnum::Common, 1); };
  int granted = 0;
  const auto claim = [&] {
    refresh()->AddDailyRefresh(RefreshSubTypeEnum::Common, 1, [&](const Json&) { ++granted; }, {});
  };
  // The answer times out, or the player quits while it is on its way.
  GetParam() ? TimeAnswersOut() : HoldAnswers();
  claim();
  driver.Step(3);
  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_EQ(count(), 0);

  // A note of another day would hide what the server counted today, and grant it twice.
  const std::string note = Prefs::Get().GetString("UnansweredDailyRefresh");
  Json stale = ParseJson(note);
  for (Json& account : stale) account["day"] = account["day"].get<int64_t>() - 1;
  Prefs::Get().SetString("UnansweredDailyRefresh", JsonText(stale));
  EXPECT_EQ(count(), 1);
  // Another account's note on this computer is kept apart, and outlives this account's claims.
  Json shared = ParseJson(note);
  shared["another account"] = shared.begin().value();
  Prefs::Get().SetString("UnansweredDailyRefresh", JsonText(shared));

  claim();
  claim();  // Before the answer to the first.
  driver.Step(3);
  claim();
  driver.Step(3);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(count(), 1);
  const Json left = ParseJson(Prefs::Get().GetString("UnansweredDailyRefresh"));
  EXPECT_EQ(left.size(), 1u);
  EXPECT_TRUE(left.contains("another account"));
}

INSTANTIATE_TEST_SUITE_P(TimedOutOrHeld, LostDailyClaimTest, testing::Bool());

}  // namespace
}  // namespace quennet
