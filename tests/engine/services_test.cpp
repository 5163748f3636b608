#include <gmock/gmock.h>
#include <httplib.h>
#include <sys/resource.h>

#include <csignal>
#include <thread>

#include "engine/services/application.h"
#include "engine/services/http.h"
#include "engine/services/prefs.h"
#include "engine/services/random.h"
#include "support/test_certificate.h"
#include "support/test_engine.h"

namespace quennet {
namespace {

class PrefsTest : public testing::Test {
 protected:
  void SetUp() override { Prefs(folder.path).SetString("save", "old"); }

  TemporaryFolder folder;
};

TEST_F(PrefsTest, ValuesKeepTheirTypes) {
  {
    Prefs prefs(folder.path);
    prefs.SetInt("int", -3);
    prefs.SetFloat("whole float", 1);
    prefs.SetString("digits", std::string("12\0 3", 5));
    prefs.DeleteKey("save");
    EXPECT_THROW(Prefs second(folder.path), Error);
  }
  Prefs prefs(folder.path);
  EXPECT_EQ(prefs.GetInt("int"), -3);
  EXPECT_EQ(prefs.GetFloat("whole float"), 1);
  EXPECT_EQ(prefs.GetString("digits"), std::string("12\0 3", 5));
  EXPECT_EQ(prefs.GetInt("digits", 9), 9);
  EXPECT_FALSE(prefs.HasKey("save"));
  EXPECT_EQ(prefs.TakeTrouble(), std::nullopt);
}

TEST_F(PrefsTest, AKillKeepsWhatWasCommittedAndNothingElse) {
  const auto play = [&] {
    Prefs prefs(folder.path);
    prefs.SetString("save", "committed");
    prefs.Commit();
    prefs.SetString("save", "half a frame");
    raise(SIGKILL);
  };
  EXPECT_EXIT(play(), testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(Prefs(folder.path).GetString("save"), "committed");
}

TEST_F(PrefsTest, ADamagedStoreIsSetAsideAndTheBackupUsed) {
  const std::string sound = ReadFile(folder.path / "prefs.db");
  int round = 0;
  for (const std::string& damage : {std::string(5000, 'x'), sound.substr(0, sound.size() / 2), std::string()}) {
    WriteFile(folder.path / "prefs.db", damage);
    Prefs prefs(folder.path);
    EXPECT_EQ(prefs.GetString("save"), "old");
    EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::RestoredFromBackup);
    EXPECT_EQ(ReadFile(folder.path / fmt::format("prefs.damaged-{}.db", ++round)), damage);
  }
  for (const char* name : {"prefs.db", "prefs.good.db"}) WriteFile(folder.path / name, "rubbish, and plenty of it");
  EXPECT_EQ(Prefs(folder.path).TakeTrouble(), Prefs::Trouble::StartedAfresh);
}

TEST_F(PrefsTest, AFullDiskIsReportedAndTheSaveGoesThroughLater) {
  const std::string large(1 << 20, 'x');
  {
    Prefs prefs(folder.path);
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    const rlimit small{100'000, original.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    prefs.SetString("more", large);
    prefs.Commit();
    setrlimit(RLIMIT_FSIZE, &original);
    EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::CannotWrite);
  }
  const Prefs prefs(folder.path);
  EXPECT_EQ(prefs.GetString("save"), "old");
  EXPECT_EQ(prefs.GetString("more"), large);
}

TEST(Random, FirstDrawsOfNeighbouringSeedsAreEvenAndFixed) {
  int counts[4] = {};
  for (int seed = 0; seed < 4000; ++seed) ++counts[RandomGenerator(seed).Range(0, 4)];
  EXPECT_THAT(counts, testing::Each(testing::AllOf(testing::Gt(900), testing::Lt(1100))));
  // Saved runs continue their sequence, so it must never change.
  EXPECT_EQ(RandomGenerator(0).Range(0, 1000), 535);
}

TEST(Http, CompletesInALaterFrameAndReportsFailures) {
  httplib::Server server;
  server.Post("/echo", [](const auto& request, auto& response) {
    response.body = request.get_header_value("tag") + request.body;
  });
  const std::string base = fmt::format("http://127.0.0.1:{}", server.bind_to_any_port("127.0.0.1"));
  std::jthread serving([&] { server.listen_after_bind(); });

  TestEngine engine;
  List<std::string> results;
  const auto note = [&](const HttpResponse& response) { results.Add(response.Ok() ? response.body : response.error); };
  Http::Get().Send({HttpRequest::Method::Post, base + "/echo", {{"tag", "a"}}, "b"}, note);
  Http::Get().Send({.url = base + "/nothing"}, note);
  Http::Get().Send({.url = "file:///etc/hostname"}, note);
  EXPECT_TRUE(results.Empty());
  engine.Step();
  EXPECT_THAT(results, testing::ElementsAre("ab", "HTTP 404", "Unsupported protocol"));
  server.stop();
}

TEST(Http, SpeaksHttpsAndChecksTheCertificateAndTheHost) {
  const TestCertificate made;
  httplib::SSLServer server(made.certificate.get(), made.key.get());
  ASSERT_TRUE(server.is_valid());
  server.Post("/echo", [](const auto& request, auto& response) { response.body = request.body; });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::jthread serving([&] { server.listen_after_bind(); });

  TestEngine engine;
  const TestCertificate other;
  const struct {
    std::string host;
    std::string trusted;
    std::string result;
  } cases[] = {
      {"127.0.0.1", made.pem, "sealed"},
      {"127.0.0.1", "", "SSL peer certificate or SSH remote key was not OK"},
      {"127.0.0.1", other.pem, "SSL peer certificate or SSH remote key was not OK"},
      {"localhost", made.pem, "SSL peer certificate or SSH remote key was not OK"},
  };
  for (const auto& [host, trusted, result] : cases) {
    Http::Get().certificateAuthorities = trusted;
    std::string got;
    Http::Get().Send({HttpRequest::Method::Post, fmt::format("https://{}:{}/echo", host, port), {}, "sealed"},
                     [&](const HttpResponse& response) { got = response.Ok() ? response.body : response.error; });
    for (int frame = 0; frame < 200 && got.empty(); ++frame) engine.Step();
    EXPECT_EQ(got, result) << host << (trusted.empty() ? " with the system's certificates" : "");
  }
  server.stop();
}

TEST(Application, OpensOnlyWebAddresses) {
  TestEngine engine;
  for (const char* url : {"file:///etc/passwd", "javascript:x", "--help", "https://a.test/ b", ""}) {
    EXPECT_FALSE(Application::Get().OpenUrl(url)) << url;
  }
  EXPECT_TRUE(Application::Get().OpenUrl("HTTPS://a.test/?q=$(x)"));
  EXPECT_EQ(static_cast<HeadlessPlatform&>(engine.engine.GetPlatform()).openedUrl, "HTTPS://a.test/?q=$(x)");
}

}  // namespace
}  // namespace quennet
