/*
 * Plays accounts against the game server that the fixture runs over a folder. A Client logs in and
 * sends numbered events, through Result where the answer matters and through Refusal where the
 * error code does. Tests also step outside the requests: Restart builds the servers again over the
 * same folder, adding to now moves the clock, and Database opens the store file directly. A login
 * ends the account's earlier session, so the order of logins matters where two clients share a
 * name.
 */
#include "base/sqlite.h"
#include "base/text.h"
#include "server/client.h"

namespace quennet::server {
namespace {

// Arrows, quotes and the line end must come back unchanged. The time goes out as text and comes
// back as a number.
const TextMap kSave = {{"saveData", "a→\"1\"↑\n"}, {"model", "desk"}, {"time", "1700000000123"}};

TEST_F(ServerTest, SaveAndSessionSurviveARestartAndGoWithTheAccount) {
  Client ann = LoggedIn("ann");
  ann.Result(301, kSave);
  ann.Result(401, {{"commonKey", "k"}, {"commonData", "v"}});
  EXPECT_EQ(LoggedIn("bob").Result(302)["saveData"], "");

  Restart();
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the fixture has built it
  ann.port = servers->deployment.ports.game;
  // ann has not logged in again, so this answer also shows that her session was kept. Comparing
  // the whole object leaves no room for a damaged field.
  EXPECT_EQ(ann.Result(302), Json({{"saveData", kSave["saveData"]}, {"model", "desk"}, {"time", 1700000000123}}));
  EXPECT_EQ(ann.Result(402, {{"commonKey", "k"}})["commonData"], "v");

  // Event 303 ends the account: its session then gets 1010, as an unknown account does, and the
  // next login under the name starts without save or common data.
  ann.Result(303);
  EXPECT_EQ(ann.Refusal(302), 1010);
  EXPECT_EQ(ann.Post("/checkAccount/", {{"accountID", "ann"}}, ann.credentials.clientKeys)["data"]["ExistingAccount"],
            false);
  ann.Login("ann");
  EXPECT_EQ(ann.Result(302)["saveData"], "");
  EXPECT_EQ(ann.Refusal(402, {{"commonKey", "k"}}), 40201);
}

TEST_F(ServerTest, ASaveChangedInTheStoreIsSaidToBeDamagedUntilTheNextSave) {
  Client ann = LoggedIn("ann");
  ann.Result(301, kSave);
  EXPECT_FALSE(ann.Result(302).contains("damaged"));
  // Written past the server, this leaves the digest of the former text in saveDigests, and the
  // mismatch is what 302 reports.
  Database(folder / "game.db").Run("UPDATE players SET saveData = 'b→\"1\"↑'");
  EXPECT_EQ(ann.Result(302)["damaged"], true);
  ann.Result(301, kSave);
  EXPECT_FALSE(ann.Result(302).contains("damaged"));
  // A save kept before the digests has none to differ from.
  Database(folder / "game.db").Run("DELETE FROM saveDigests");
  Database(folder / "game.db").Run("UPDATE players SET saveData = 'b→\"1\"↑'");
  EXPECT_FALSE(ann.Result(302).contains("damaged"));
  // And a store from before them opens as it is, and keeps its saves.
  Database(folder / "game.db").Run("DROP TABLE saveDigests");
  Restart();
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the fixture has built it
  EXPECT_TRUE(servers->damaged.Empty());
  EXPECT_EQ(LoggedIn("ann").Result(302)["saveData"], "b→\"1\"↑");
}

TEST_F(ServerTest, BadRequestsAreRefusedAndChangeNothing) {
  Client ann = LoggedIn("ann");
  // Each change is made on a copy, so ann herself stays able to send. The request is a valid save,
  // so one that was accepted would show in the last check, where saveData must still be empty.
  const auto tampered = [&](const std::function<void(Client&)>& change) {
    Client copy = ann;
    change(copy);
    return copy.Refusal(301, kSave);
  };
  ann.Result(302);
  EXPECT_EQ(tampered([](Client& c) { c.credentials.appSecret = "guess"; }), 1001);
  EXPECT_EQ(tampered([](Client& c) { --c.msgKey; }), 1003);
  EXPECT_EQ(tampered([](Client& c) { c.accountId = "nobody"; }), 1010);
  EXPECT_EQ(tampered([](Client& c) { c.accountId = ""; }), 1101);
  EXPECT_EQ(tampered([](Client& c) { c.playerId = ""; }), 1102);
  EXPECT_EQ(tampered([](Client& c) { c.session = c.credentials.clientKeys; }), 1111);
  // A vector one bit off changes only the first block, and the body still opens, with "eventKey": "311".
  EXPECT_EQ(tampered([](Client& c) { c.session.iv[15] ^= 1; }), 1001);
  EXPECT_EQ(ann.Refusal(999), 1105);
  EXPECT_EQ(ann.Refusal(301, {{"saveData", "x"}}), 1004);
  EXPECT_EQ(ann.Refusal(301, {{"saveData", std::string(3 << 20, 'x')}, {"model", ""}, {"time", "1"}}), 1004);
  // These 16 base64 characters hold 12 bytes, less than one AES block.
  EXPECT_EQ(ann.Send("/login/", "c8hVxGPYBi8bUkxX", {})["errCode"], 1004);
  EXPECT_EQ(ann.Post("/login/", {{"accountID", "ann"}, {"clientPublicKeyStr", "AAAA"}},
                     ann.credentials.clientKeys)["errCode"],
            1004);
  EXPECT_TRUE(ann.Send("/commonPost/", std::string(9 << 20, 'A'), {}).contains("status"));
  EXPECT_EQ(ann.Result(302)["saveData"], "");
}

TEST_F(ServerTest, SessionEndsWithTimeOrWithALoginElsewhere) {
  Client first = LoggedIn("ann");
  Client second = LoggedIn("ann");
  EXPECT_EQ(first.Refusal(302), 1111);
  EXPECT_EQ(second.Refusal(302), 0);
  now += 31 * kSecondsPerDay;
  EXPECT_EQ(second.Refusal(302), 1111);
  // The account outlives its sessions and keeps the time of its first login.
  EXPECT_EQ(second.Login("ann")["regTime"], kStart);
}

TEST_F(ServerTest, VersionsCompareByNumber) {
  Client ann = LoggedIn("ann");
  // As text, 1.9.0 would sort after 1.11.0; by number it lies below 1.10.0, the version that gets
  // 0.
  for (const auto& [version, state] : {std::pair{"1.1.5", 2}, {"1.9.0", 1}, {"1.10.0", 0}, {"1.11.0", 3}}) {
    EXPECT_EQ(
        ann.Post("/checkVersion/", {{"clientVersion", version}}, ann.credentials.clientKeys)["data"]["updateState"],
        state);
  }
}

TEST_F(ServerTest, CountsStopAtZeroAndDrawsStayListedUntilAcknowledged) {
  Client ann = LoggedIn("ann");
  ann.Result(631, {{"itemID", "4"}, {"itemNum", "7"}});
  EXPECT_EQ(ann.Refusal(631, {{"itemID", "4"}, {"itemNum", "101"}}), 1004);
  const TextMap draw = {{"useItemID", "4"}, {"useWay", "10"}};
  // A draw takes 5: 7 tickets leave 2, and the next draw leaves 0, not -3. The refused 101 must
  // have added nothing for this to hold.
  const Json first = ann.Result(601, draw);
  EXPECT_EQ(first["Crystal"]["summonTicket"], 2);
  EXPECT_EQ(ann.Result(601, draw)["Crystal"]["summonTicket"], 0);
  EXPECT_EQ(ann.Result(631, {{"itemID", "11"}, {"itemNum", "-320"}})["Crystal"]["crystal"], 0);
  EXPECT_EQ(ann.Refusal(601, {{"useItemID", "4"}, {"useWay", "11"}}), 60101);

  ann.Result(611, {{"doneKey", first["doneKey"]}});
  EXPECT_EQ(ann.Refusal(611, {{"doneKey", first["doneKey"]}}), 61101);
  EXPECT_EQ(ann.Login("ann")["summonResult"].size(), 1);
}

TEST_F(ServerTest, DrawsFollowTheOddsAndThePityCount) {
  Client ann = LoggedIn("ann");
  const auto draw = [&](const char* item, const char* way, int times) {
    List<int> cards;
    for (int i = 0; i < times; ++i) {
      const std::string results = ann.Result(601, {{"useItemID", item}, {"useWay", way}})["summonData"];
      for (const Json& result : ParseJson(results)) cards.Add(result["card"]);
    }
    return cards;
  };
  const List<int> runes = draw("4", "10", 200);
  ASSERT_EQ(runes.Count(), 1000);
  // At 5 and 90 percent of 1000 independent cards the standard deviations are about 6.9 and 9.5.
  // Both bands are more than three and a half of these wide on each side, so chance rarely leaves
  // them.
  EXPECT_NEAR(std::ranges::count(runes.Items(), 1), 50, 25);
  EXPECT_NEAR(std::ranges::count(runes.Items(), 3), 900, 35);

  const List<int> heroes = draw("5", "11", 17);
  // 17 draws of five make 85 cards. Index 79 is the 80th, the last card of the 16th draw, and
  // lastAHitDraw counts from one.
  EXPECT_EQ(heroes.IndexOf(278), 79);
  EXPECT_EQ(ann.Result(622, {{"poolID", "1"}, {"summonType", "2"}})["gachaData"],
            Json({{"totalDraw", 85}, {"lastAHitDraw", 80}}));
}

TEST_F(ServerTest, CountersKeepAllTheirBitsAndEmptyWithTheirPeriod) {
  Client ann = LoggedIn("ann");
  // Above 2^53 a double cannot hold each integer, so the final 1 would be lost if the key passed
  // through one.
  constexpr int64_t kKey = (int64_t{1} << 60) + (int64_t{3} << 44) + 1;
  const TextMap entry = {{"refreshEventKey", std::to_string(kKey)}};
  for (const int event : {701, 711, 721, 731}) {
    ann.Result(event, entry);
    EXPECT_EQ(ann.Refusal(event, entry), 70100 + event % 100);
  }
  const Json none = Json::array();
  const Json one = {kKey};
  now += kSecondsPerDay;
  // One day on, the month has turned but not the week, which turns between the fourth and the
  // fifth day. These expectations depend on kStart lying on the last day of a month and on its
  // weekday.
  EXPECT_EQ(ann.Login("ann")["Refresh"], Json({{"daily", none}, {"week", one}, {"month", none}, {"never", one}}));
  now += 3 * kSecondsPerDay;
  EXPECT_EQ(ann.Result(791)["Refresh"]["week"], one);
  now += kSecondsPerDay;
  EXPECT_EQ(ann.Result(791)["Refresh"]["week"], none);
}

TEST_F(ServerTest, MailGivesItsRewardsOnceAndOnlyToItsOwner) {
  Client ann = LoggedIn("ann");
  const Json ids = ann.Result(801)["mailIDs"];
  ASSERT_EQ(ids.size(), 2);
  // Each goes by its number and, across stores, by its name.
  const List<std::string> named = Split(ids[0].get<std::string>(), '#');
  ASSERT_EQ(named, List<std::string>({named[0], "gift"}));
  const std::string gift = named[0];
  EXPECT_EQ(ann.Result(808, {{"mailIDs", gift}, {"index", "3"}})["mailInfos"][0]["title"], "Hallo");
  EXPECT_EQ(ann.Result(808, {{"mailIDs", gift}, {"index", "3"}})["mailInfos"][0]["mailName"], "gift");
  EXPECT_EQ(ann.Result(808, {{"mailIDs", gift}, {"index", "4"}})["mailInfos"][0]["title"], "Hello");

  Client bob = LoggedIn("bob");
  EXPECT_EQ(bob.Refusal(802, {{"mailID", gift}}), 1004);
  EXPECT_EQ(bob.Result(804)["mailInfos"].size(), 1);
  EXPECT_EQ(ann.Result(802, {{"mailID", gift}})["rewards"], Json({"5#10"}));
  // A second claim is answered with an empty list and not refused.
  EXPECT_EQ(ann.Result(802, {{"mailID", gift}})["rewards"].size(), 0);
  EXPECT_EQ(ann.Result(804)["mailInfos"].size(), 0);

  ann.Result(803, {{"mailIDs", gift}});
  now += 2 * kSecondsPerDay;
  EXPECT_EQ(ann.Result(801)["mailIDs"].size(), 0);
}

TEST_F(ServerTest, LeaderboardKeepsEachPlayersBestResult) {
  // The client is a copy that logs in anew, which ends the session ann herself holds. Later
  // submits work because each logs in first.
  const auto submit = [](Client client, int level, int64_t damage) {
    client.Login(client.accountId);
    return client.Result(112, {{"seasonKey", "1"},
                               {"level", std::to_string(level)},
                               {"damage", std::to_string(damage)},
                               {"jsonData", JsonText({{"name", client.accountId}})}})["userRankInfo"];
  };
  Client ann = LoggedIn("ann");
  EXPECT_FALSE(ann.Result(111, {{"seasonKey", "1"}}).contains("userRankInfo"));
  submit(LoggedIn("low"), 1, 900);
  submit(LoggedIn("mid"), 2, 5);
  submit(LoggedIn("top"), 2, 9007199254740993);

  EXPECT_EQ(submit(ann, 2, 10)["isNewRank"], false);
  EXPECT_EQ(submit(ann, 3, 1)["isNewRank"], true);
  // Level counts before damage: level 3 with 1 beat level 2 with 10, and level 2 with 99 does not
  // beat it.
  const Json board = submit(ann, 2, 99);
  EXPECT_EQ(board["isNewRank"], false);
  EXPECT_EQ(board["userRankData"]["level"], 3);
  EXPECT_EQ(board["userRankData"]["ranking"], 2);
  // The list holds top and mid, whose kept results are at level 2, larger damage first; low stands
  // at level 1 and ann at level 3.
  ASSERT_EQ(board["allRankData"].size(), 2);
  EXPECT_EQ(JsonText(board["allRankData"][0]["damage"]), "9007199254740993");
  EXPECT_EQ(board["allRankData"][1]["rankInfo"], R"({"name":"mid"})");
}

}  // namespace
}  // namespace quennet::server
