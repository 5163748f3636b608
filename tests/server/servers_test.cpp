#include "server/client.h"

namespace quennet::server {
namespace {

TEST_F(ServerTest, SecretsAreTheOwnersAloneAndLast) {
  using std::filesystem::perms;
  const Deployment first = servers->deployment;
  Restart();
  const Deployment settings = Deployment::Parse(ReadFile(folder / Servers::kClientSettingsFile));
  EXPECT_EQ(settings.game.appSecret, first.game.appSecret);
  EXPECT_EQ(settings.reportPublicKey, first.reportPublicKey);
  for (const Path& path : {folder, folder / "secrets.json", folder / Servers::kClientSettingsFile}) {
    EXPECT_EQ(std::filesystem::status(path).permissions() & ~perms::owner_all, perms::none) << path;
  }
  EXPECT_NE(Servers({.folder = temporary.path / "other"}).deployment.game.appSecret, first.game.appSecret);
  EXPECT_ANY_THROW(Servers({.folder = temporary.path / "clash", .ports = settings.ports}));
}

TEST_F(ServerTest, StatisticsKeepEachUploadOfAKnownSessionOnce) {
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the fixture has built it
  Client client(servers->deployment.ports.statistics, servers->deployment.statistics);
  const Json session = client.Handshake(
      "/preLogin/", {{"mobileID", "m"}, {"mobileInfo", "i"}, {"clientVersion", "1"}, {"channelID", "0"}});
  EXPECT_EQ(session["serverTime"], std::to_string(kStart));
  const auto upload = [&](const std::string& sessionId, const std::string& data) {
    return Client(client).Post("/postData/", {{"staticsticsPK", session["staticsticsPK"]}, {"statisticsData", data}},
                               client.session, {{"sessionID", sessionId}});
  };
  EXPECT_EQ(upload("stranger", "{}")["errCode"], 1010);
  EXPECT_EQ(upload(session["sessionID"], "{")["errCode"], 1004);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(upload(session["sessionID"], R"({"a":"b"})")["state"], 1);

  const List<SqlRow> kept = Database(folder / "statistics.db").Run("SELECT data FROM uploads");
  ASSERT_EQ(kept.Count(), 1);
  EXPECT_EQ(kept[0].Text(0), R"({"a":"b"})");
}

TEST_F(ServerTest, OnlyReportsThatDecryptAreKept) {
  const varnit::Report report = {.appName = "QNNT", .files = {{"save.txt", "progress"}}};
  const auto post = [&](const std::string& publicKey) {
    return httplib::Client(kLoopback, servers->deployment.ports.report)
        .Post(std::string(kReportPath), varnit::SealReport(report, publicKey), "application/json")
        ->status;
  };
  EXPECT_EQ(post(varnit::ReportPublicKey(std::string(varnit::kReportKeySize, 'x'))), 400);
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the fixture has built it
  EXPECT_EQ(post(servers->deployment.reportPublicKey), 200);
  const List<ReceivedReport> kept = Servers::Reports(folder);
  ASSERT_EQ(kept.Count(), 1);
  EXPECT_EQ(kept[0].report, report);
}

}  // namespace
}  // namespace quennet::server
