/*
 * Drives the mailbox and leaderboard windows as a player would, against server answers that each
 * test plants. An answer has to be in place before the request or tap that asks for it, and a few
 * driver steps must follow before the data holders take it in. The windows then show what those
 * holders contain, so a test checks both the data and the nodes on screen. Local mail is cleared
 * first, so that only the planted mail counts.
 */
#include "engine/text/text.h"
#include "game/data/local_string.h"
#include "game/online/game_time_manager.h"
#include "game/online/mail/mail_data.h"
#include "game/online/mail/mail_panel.h"
#include "game/online/online_fixture.h"
#include "game/online/rank/rank_data.h"
#include "game/online/rank/rank_panel.h"

namespace quennet {
namespace {

// Builds one mail as the server would send it. The tests leave endTime at 0 for mail that has to
// outlast the test, and set it only for the one that expires.
Json Mail(int id, const std::string& content, const Json& rewards, int64_t endTime = 0) {
  return {{"mailID", id},       {"mailType", "0"},       {"title", fmt::format("Mail {}", id)},
          {"content", content}, {"rewardList", rewards}, {"endTime", endTime}};
}

class WindowsTest : public OnlineTest {
 protected:
  /// Logs in to a mailbox holding mail 7, with one gift, and opens it.
  void OpenMailboxWithOneGift() {
    StartLoggedIn();
    const auto mailbox = ServerData<MailServerPlayerData>();
    mailbox->ClearLocalMailData();
    AnswerWithResult({{"mailIDs", {"7"}}, {"mailInfos", {Mail(7, "Hello", std::vector<std::string>(1, "4#1"))}}});
    mailbox->GetAllMailID();
    driver.Step(4);
    // A failed ASSERT here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    ASSERT_TRUE(mailbox->mailDic.Contains("7"));
    MailPanel::Instance()->Show();
  }
};

TEST_F(WindowsTest, MailboxSortsReadsExpiresAndOpensOnlyWebLinks) {
  StartLoggedIn();
  const auto mailbox = ServerData<MailServerPlayerData>();
  mailbox->ClearLocalMailData();
  const Json none = Json::array();
  // Three kinds of entry in one answer: mail 7 is listed with a "#3" suffix that must not become
  // part of its key, mail 8 expires in 20 seconds, and mail 9 has nothing but its ID and must be
  // left out. The keys expected below are therefore "7" and "8".
  AnswerWithResult({{"mailIDs", {"7#3", "8", "9"}},
                    {"mailInfos",
                     {Mail(7, "2#Local#file:///etc/passwd$2#Web#https://example.org/", none),
                      Mail(8, "Gifts", std::vector<std::string>(7, "4#1"), GameTimeManager::NowTimeUnix() + 20),
                      {{"mailID", 9}}}}});
  mailbox->GetAllMailID();
  driver.Step(4);
  ASSERT_EQ(mailbox->mailDic.Keys(), List<std::string>({"7", "8"}));

  MailPanel::Instance()->Show();
  // Child 1 is the row of mail 7 although the answer names that mail first; the check of its state
  // after the tap confirms it.
  const Ref<Node> plain = driver.WaitFor("PageList")->Child(1);
  driver.Tap(plain);
  driver.Wait(0.5f);
  EXPECT_EQ(mailbox->mailDic["7"]->mailState, MailRef::State::Read);
  const Ref<Node> paragraphs = plain->Find("OpenState/OpenBG/Content/Content");
  // The Local link is tapped first, while openedUrl is still empty, so an opened file would show.
  // After the Web link the field would already be filled.
  driver.Tap(paragraphs->Child(2));
  EXPECT_EQ(driver.GetPlatform().openedUrl, "");
  driver.Tap(paragraphs->Child(3));
  EXPECT_EQ(driver.GetPlatform().openedUrl, "https://example.org/");

  driver.WaitUntil("the mail to expire", [&] { return !mailbox->mailDic.Contains("8"); });
  EXPECT_FALSE(mailbox->haveRedDot);

  // Mail 7 is still in memory here, so loading damaged text must empty the dictionary as well as
  // not throw.
  Prefs::Get().SetString(MailServerPlayerData::SaveLocalMailDataKey, "{damaged");
  mailbox->LoadLocalMailData();
  EXPECT_TRUE(mailbox->mailDic.Empty());
}

TEST_F(WindowsTest, TheRequestsTabSaysThatItIsEmptyAndTheMailTabListsTheMail) {
  ASSERT_NO_FATAL_FAILURE(OpenMailboxWithOneGift());
  const Ref<Node> content = MailPanel::Instance()->node->Find("Content");
  driver.Wait(1);
  // The mailbox holds a mail, so the notice that appears after the tap comes from the change of
  // tab and not from an empty mailbox.
  EXPECT_FALSE(content->Find("Empty")->IsActiveSelf());
  driver.Tap("MailPanel/Content/BG/Btn_1");
  EXPECT_TRUE(content->Find("Empty")->IsActiveSelf());
  EXPECT_EQ(content->Get<Text>("Empty/text")->text, Tr("ui_request_empty"));
  EXPECT_FALSE(content->Find("PageView")->IsActiveSelf());
  EXPECT_FALSE(content->Find("Btns")->IsActiveSelf());

  driver.Tap("MailPanel/Content/BG/Btn_0");
  EXPECT_FALSE(content->Find("Empty")->IsActiveSelf());
  EXPECT_TRUE(content->Find("PageView")->IsActiveSelf());
  EXPECT_TRUE(content->Find("Btns/AllRewardBtn")->IsActiveSelf());
}

// "Delete read" shows where "Claim all" stood: the quick tap after the rewards were taken was meant for the claim.
TEST_F(WindowsTest, DeleteReadTakesNoTapMeantForClaimAll) {
  ASSERT_NO_FATAL_FAILURE(OpenMailboxWithOneGift());
  const auto mailbox = ServerData<MailServerPlayerData>();
  driver.Wait(1);
  // Keeps the point and not the button, because the later taps must land on the same spot of the
  // screen after another button has taken it over.
  const std::optional<Vec2> claimAll = driver.ReachablePoint(driver.TryFind("MailPanel/Content/Btns/AllRewardBtn"));
  ASSERT_TRUE(claimAll);
  AnswerWithResult({{"mailInfos", {{{"mailID", "7"}, {"rewards", {"4#1"}}}}}});
  driver.TapAt(*claimAll);
  driver.Tap("TreasureBox/btn_take");
  driver.WaitUntil("the rewards to go", [&] { return !driver.TryFind("TreasureBox"); });
  const Ref<Node> deleteRead = driver.TryFind("MailPanel/Content/Btns/RemoveAllMailBtn");
  ASSERT_TRUE(deleteRead && deleteRead->IsActiveInHierarchy());
  driver.TapAt(*claimAll);
  // Four steps give a wrongly accepted tap time to delete the mail. The same tap one second later
  // must work, so the button ignores taps only briefly.
  driver.Step(4);
  EXPECT_TRUE(mailbox->mailDic.Contains("7")) << "a quick tap deleted the mail";
  driver.Wait(1);
  driver.TapAt(*claimAll);
  driver.WaitUntil("the read mail to go", [&] { return !mailbox->mailDic.Contains("7"); });
}

TEST_F(WindowsTest, LeaderboardShowsWhatItCannotNameAsEmpty) {
  StartLoggedIn();
  // The run travels as JSON text inside the row's own JSON, hence ToJsonString and not a nested
  // object.
  const auto row = [](int level, const RankInfoJsonData& run) {
    return Json{{"rankInfo", run.ToJsonString()}, {"level", level}, {"damage", 5}, {"ranking", 1}};
  };
  const RankInfoJsonData stranger = {.runeList = {987654, 1}, .character = 99, .name = "<size=99>", .userIconIndex = 5};
  AnswerWithResult({{"userRankInfo", {{"userRankData", row(1, {})}, {"allRankData", {row(2, stranger)}}}}});
  ServerData<RankServerPlayerData>()->GetRankInfoData();
  driver.Step(2);

  RankPanel::Instance()->DoShow();
  driver.Tap("RankItem/State_0/Btn");
  // Each entry of runeList keeps its slot: 987654 takes slot 0 with BG_0, and 1 takes slot 1 with
  // BG_1. Leaving out the first would move the second up and leave no RuneItem_1.
  driver.WaitFor("RuneItem_0/BG_0");
  driver.WaitFor("RuneItem_1/BG_1");

  // The text counts down to midnight of the server's day. From 2:30:15 there are 21:29:45 left,
  // shown as 21 hours and 29 minutes; from 23:40:05 there are 19:55 left, so the other text gives
  // minutes and seconds.
  GameTimeManager::Get().SetServerTime(DateTime(2025, 1, 1, 2, 30, 15).UnixSeconds());
  EXPECT_EQ(RankPanel::GetTimeStr(), Tr("ui_rank_timeTip_0", 21, 29));
  GameTimeManager::Get().SetServerTime(DateTime(2025, 1, 1, 23, 40, 5).UnixSeconds());
  EXPECT_EQ(RankPanel::GetTimeStr(), Tr("ui_rank_timeTip_1", 19, 55));
}

}  // namespace
}  // namespace quennet
