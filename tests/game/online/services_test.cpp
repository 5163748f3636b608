/*
 * Runs the game against real servers on loopback and judges the result from what arrived: database
 * rows, stored reports, popups and log text. Most tests start from the shared fixture, cause an
 * event, let the driver advance game time and then look. Changes to the settings file or the
 * stored queue are followed by a restart, so that a fresh launch reads them. Two tests lead the
 * game to a second set of servers in a temporary folder, one of them through an https relay
 * defined here.
 */
#include <httplib.h>

#include <thread>

#include "base/sqlite.h"
#include "base/text.h"
#include "engine/services/application.h"
#include "game/data/local_string.h"
#include "game/online/game_time_manager.h"
#include "game/online/online_fixture.h"
#include "game/online/reports/error_reports.h"
#include "game/online/sdk/game_sdk_manager.h"
#include "game/online/sdk/test_sdk.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/online/statistics/statistics_server_manager.h"
#include "server/servers.h"
#include "support/test_certificate.h"

namespace quennet {
namespace {

using testing::HasSubstr;
using testing::Not;
using ServicesTest = OnlineTest;

// Counts the uploads whose data contains the exact text. The text is bound as a parameter and
// matched with instr, so quotes and wildcard signs in it have no special meaning. A count yields
// one row even when nothing matches, which makes the index valid.
int64_t UploadsWith(const std::string& text) {
  return Database(ServerSetting::EmbeddedFolder() / "statistics.db")
      .Run("SELECT count(*) FROM uploads WHERE instr(data, ?)", {text})[0]
      .Integer(0);
}

TEST_F(ServicesTest, StatisticsArriveOnceEvenAcrossARestart) {
  StartLoggedIn();
  // 2^60 + 1 does not fit a double, so finding 1152921504606846977 in the upload shows that the
  // value stayed an integer all the way. The quotes in the name test the escaping.
  StatisticsCollector::PushNormalRecord("sent \"live\"", (int64_t{1} << 60) + 1);
  driver.Wait(21);
  EXPECT_EQ(UploadsWith(R"("eventName":"sent \"live\"","eventData":1152921504606846977)"), 1);

  StatisticsCollector::PushAddRecord("left over", 1);
  // Read with no driver step in between: a record has to be in the prefs as soon as it is pushed.
  const std::string stored = Prefs::Get().GetString(OfflineQueue::SaveLocalDataKey);
  EXPECT_THAT(stored, HasSubstr("left over"));
  EXPECT_THAT(stored, Not(HasSubstr(ServerSetting::Instance()->statistics.sharedKeys.key)));
  EXPECT_THAT(stored, Not(HasSubstr(ServerManager::Instance()->accountID)));

  Json queue = ParseJson(stored);
  // An entry whose url is a number stands in the queue beside the good one. Loading must get past
  // it and still send the good record, exactly once.
  queue["postDataDict"].push_back({{"Key", "bad#1"}, {"Value", {{"url", 5}}}});
  Prefs::Get().SetString(OfflineQueue::SaveLocalDataKey, JsonText(queue));
  Prefs::Get().Commit();
  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  EXPECT_TRUE(StatisticsServerManager::Instance()->preLoginOk);
  EXPECT_EQ(UploadsWith("left over"), 1);
}

TEST_F(ServicesTest, ClockSplitsPlayAtMidnightAndAsksAgainOnFocus) {
  StartInTown(driver);
  GameTimeManager& clock = GameTimeManager::Get();
  // Taken before the clock is moved, as the reference for the last check.
  const int64_t realTime = clock.GetCurTime();
  const int64_t midnight = DateTime(2001, 1, 2).UnixSeconds();
  // Five seconds from two seconds before midnight split into 2 for the old day and 3 for the new.
  // Each day is keyed by its first second, so the old one is midnight - 86400.
  clock.SetServerTime(midnight - 2);
  driver.Wait(5);
  EXPECT_NEAR(clock.GetRunTimeByDate()[midnight - 86400], 2, 0.01);
  EXPECT_NEAR(clock.GetRunTimeByDate()[midnight], 3, 0.1);

  // Regaining focus makes the clock ask for the time again, which replaces the date in 2001 with
  // the real one.
  Application::Get().SetFocused(false);
  Application::Get().SetFocused(true);
  driver.Step(2);
  EXPECT_NEAR(clock.GetCurTime(), realTime + 5, 2);
}

TEST_F(ServicesTest, OnlyTheFirstErrorIsReportedAndWithoutSecrets) {
  StartLoggedIn();
  const List<std::string> secrets = {ServerManager::Instance()->accountID,
                                     ServerSetting::Instance()->game.credentials.appSecret,
                                     ServerSetting::Instance()->game.sharedKeys.key};
  driver.CollectErrors([&] {
    Log::Error("[EGL] harmless");
    // An [EGL] error leaves the game enabled and makes no report of its own, but its line still
    // appears in the log sent with the next one.
    EXPECT_TRUE(Game().IsEnabled());
    Log::Error("first trouble");
    Log::Error("second trouble");
  });
  EXPECT_FALSE(Game().IsEnabled());
  driver.Tap("ErrorPanel/ctn/btn_copySave");
  EXPECT_THAT(driver.GetPlatform().clipboard, HasSubstr("StageHex: 0x2000000000000"));

  const auto reports = server::Servers::Reports(ServerSetting::EmbeddedFolder());
  // Two errors followed the harmless one, yet one report is stored, and it holds the first.
  ASSERT_EQ(reports.Count(), 1);
  const varnit::Report& report = reports[0].report;
  EXPECT_EQ(report.flags, 513);
  EXPECT_THAT(report.File("report.bin"), testing::Optional(HasSubstr("first trouble")));
  EXPECT_THAT(report.File("logs.log"), testing::Optional(HasSubstr("[EGL] harmless")));
  for (const varnit::ReportFile& file : report.files) {
    for (const std::string& secret : secrets) EXPECT_THAT(file.content, Not(HasSubstr(secret))) << file.name;
  }
}

TEST_F(ServicesTest, ASessionPrintsNothingAndLogsNoSecret) {
  std::string log;
  // Installed before the first login, so the log covers both sessions and the SDK login further
  // down.
  const LogHook hook([&](const LogEntry& entry) { log += entry.message + "\n"; });
  testing::internal::CaptureStderr();
  StartLoggedIn();
  driver.Restart();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  driver.Wait(11);
  // The capture ends before the SDK button is pressed, so only the two ordinary sessions have to
  // be silent on stderr.
  const std::string printed = testing::internal::GetCapturedStderr();
  if (!std::getenv("QUENNET_LOG")) {
    EXPECT_EQ(printed, "");
  }

  TestSDK::OnClickBtn(0);
  driver.Step(5);
  EXPECT_THAT(log, HasSubstr("Login Success"));
  List<std::string> secrets = {ServerManager::Instance()->accountID};
  for (const auto* link : {&ServerSetting::Instance()->game, &ServerSetting::Instance()->statistics}) {
    secrets.AddRange(List<std::string>{link->credentials.appSecret, link->credentials.clientKeys.key,
                                       link->credentials.clientKeys.iv, link->sharedKeys.key, link->sharedKeys.iv});
  }
  // Looking for the first 16 characters also catches a secret that was logged cut short.
  for (const std::string& secret : secrets) EXPECT_FALSE(Contains(log, secret.substr(0, 16)));
}

TEST_F(ServicesTest, TheVersionCheckAnnouncesUpdatesAndUnlocksAReview) {
  StartInTown(driver);
  const auto answer = [&](int updateState) {
    AnswerWith(Encrypted(JsonText({{"state", 1}, {"data", {{"updateState", updateState}}}})));
    User().OnInit();
    driver.Wait(1);
  };
  answer(3);
  EXPECT_TRUE(Profile().HasGameKey("unlockShop"));
  EXPECT_FALSE(driver.TryFind("serverNotificationPopout"));
  answer(1);
  EXPECT_TRUE(driver.TryFind("serverNotificationPopout"));
  const auto staysAfterATap = [&] {
    driver.TapAt({20, 20});
    driver.Wait(0.5f);
    return static_cast<bool>(driver.TryFind("serverNotificationPopout"));
  };
  // State 1 gives a notice that a tap closes. It has to be gone before state 2 is tried, or the
  // next check could find the old popup.
  EXPECT_FALSE(staysAfterATap());
  answer(2);
  EXPECT_TRUE(staysAfterATap());
}

// The driver is built inside the closure because EXPECT_DEATH runs it in a child process. Nothing
// in the child's memory comes back, so the report is read from the data folder, the one thing both
// share.
TEST(ReportsDeathTest, ACrashIsReported) {
  const TemporaryFolder data;
  const auto crash = [&] {
    Driver driver({.dataFolder = data.path});
    StartInTown(driver);
    Game().reports->Debug_NativeCrash();
  };
  // The empty pattern accepts whatever the child prints; only its death counts.
  EXPECT_DEATH(crash(), "");
  const auto reports = server::Servers::Reports(data.path / "server");
  ASSERT_EQ(reports.Count(), 1);
  EXPECT_THAT(reports[0].report.File("report.bin"), testing::Optional(HasSubstr("NativeCrash")));
}

TEST_F(ServicesTest, AReportThatGoesNowhereSaysSo) {
  StartInTown(driver);
  ServerSetting::Instance()->StopEmbeddedServers();
  Game().reports->VT_GenerateAndSendReport();
  // No driver step comes between, so the failure has to be known and shown before the call
  // returns.
  EXPECT_EQ(PopupText(), Tr("config_account_reportFailed"));
}

TEST_F(ServicesTest, ASettingsFileLeadsToServersElsewhere) {
  // Declared before the servers, so the folder outlives them.
  const TemporaryFolder folder;
  const server::Servers elsewhere({.folder = folder.path, .rules = ServerRules::Load(ShippedFolder())});
  WriteFile(Application::Get().dataFolder / server::Servers::kClientSettingsFile, elsewhere.deployment.Text());
  driver.Restart();
  StartLoggedIn();
  // One player row with a save in the other folder shows that the login and the sync both went
  // there.
  EXPECT_EQ(Database(folder.path / "game.db").Run("SELECT 1 FROM players WHERE saveData != ''").Count(), 1);
}

/// Speaks https on loopback, and passes each request on to a plain port.
class HttpsFront {
 public:
  HttpsFront(const TestCertificate& certificate, int plainPort)
      : server(certificate.certificate.get(), certificate.key.get()) {
    const auto pass = [plainPort](const httplib::Request& request, httplib::Response& response) {
      httplib::Headers headers;
      for (const auto& [name, value] : request.headers) {
        // The library adds the REMOTE_ and LOCAL_ entries itself to describe the connection; they
        // were never sent. Host and Content-Length belong to the new request, and the client fills
        // them in.
        if (!name.starts_with("REMOTE_") && !name.starts_with("LOCAL_") && name != "Host" && name != "Content-Length")
          headers.emplace(name, value);
      }
      httplib::Client plain("127.0.0.1", plainPort);
      // The path arrives without its query, so the parameters are put back on.
      const std::string path = httplib::append_query_params(request.path, request.params);
      const httplib::Result answer =
          request.method == "POST" ? plain.Post(path, headers, request.body, request.get_header_value("Content-Type"))
                                   : plain.Get(path, headers);
      // A failed connection leaves no answer to read, so it must be turned into a 502 before the
      // lines below use it.
      if (!answer) return void(response.status = 502);
      response.status = answer->status;
      response.set_content(answer->body, answer->get_header_value("Content-Type"));
    };
    server.Get(".*", pass);
    server.Post(".*", pass);
    port = server.bind_to_any_port("127.0.0.1");
    // The port is bound first, so it is known before the thread starts. Listening blocks, hence
    // the thread, and the wait below keeps the constructor from returning before the server runs.
    serving = std::jthread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  // Stopping ends the listening call, without which joining the thread would hang.
  ~HttpsFront() { server.stop(); }

  httplib::SSLServer server;
  int port = 0;
  // Declared last, so it is joined first, while the server it uses still exists.
  std::jthread serving;
};

TEST_F(ServicesTest, ASettingsFileLeadsToServersBehindHttps) {
  const TemporaryFolder folder;
  const server::Servers elsewhere({.folder = folder.path, .rules = ServerRules::Load(ShippedFolder())});
  const TestCertificate certificate;
  const HttpsFront game(certificate, elsewhere.deployment.ports.game);
  const HttpsFront statistics(certificate, elsewhere.deployment.ports.statistics);
  const HttpsFront reports(certificate, elsewhere.deployment.ports.report);
  Deployment settings = elsewhere.deployment;
  settings.scheme = "https";
  settings.ports = {game.port, statistics.port, reports.port};
  WriteFile(Application::Get().dataFolder / server::Servers::kClientSettingsFile, settings.Text());
  driver.Restart();
  // Has to be set before the login connects, since the certificate is made for this test.
  Http::Get().certificateAuthorities = certificate.pem;
  StartLoggedIn();
  EXPECT_EQ(Database(folder.path / "game.db").Run("SELECT 1 FROM players WHERE saveData != ''").Count(), 1);
  EXPECT_THAT(ServerSetting::Instance()->serverIP(), testing::StartsWith("https://127.0.0.1:"));
}

TEST_F(ServicesTest, TheSdkChannelLogsInAndServesOneCallbackAtATime) {
  StartInTown(driver);
  TestSDK::OnClickBtn(0);
  const Ref<GameSDKManager> sdk = GameSDKManager::GetInstance();
  // The press only starts the login; the SDK is ready some steps later.
  EXPECT_FALSE(sdk->isInit);
  driver.WaitUntil("the login", [] { return !ServerManager::Instance()->playerID.empty(); });
  EXPECT_TRUE(sdk->isInit);

  int replies = 0;
  for (int i = 0; i < 2; ++i) sdk->EndGame([&](const Json&) { ++replies; });
  driver.Step(3);
  sdk->EndGame([&](const Json&) { ++replies; });
  driver.Step(3);
  // Of the two calls made together one is answered, and the later call, made once that was done,
  // gets the second reply.
  EXPECT_EQ(replies, 2);
}

}  // namespace
}  // namespace quennet
