/*
 * Runs the native Varnit calls from the outside and checks what they yield: sealed reports are
 * opened again with the private key, posted ones are caught by a local HTTP server, and JSON is
 * parsed back. The fixture holds one report twice, as the plain value to compare with and as the
 * native structure that the calls take. Conversions share one temporary storage, which is emptied
 * after each test. Crashes happen in child processes, where a handler prints the traces for the
 * parent to match.
 */
#include "framework/native/varnit.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/resource.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <thread>

#include "varnit/report_format.h"

namespace quennet {
namespace {

const std::string kPrivateKey(varnit::kReportKeySize, 'k');

class VarnitTest : public testing::Test {
 protected:
  // The storage test compares the total of occupied bytes with the size of one string, which holds
  // only if earlier tests left nothing behind.
  void TearDown() override { Varnit::varnit_reset_temp(nullptr); }

  const std::string publicKey = varnit::ReportPublicKey(kPrivateKey);
  // The length is given because the content holds a zero byte, at which a plain C string would
  // end. The second file covers empty content.
  const varnit::Report report{"QNNT", "1.2", 513, 0, 77, {{"save.txt", std::string("\xff\0z", 3)}, {"empty", ""}}};
  // An entry takes the content first and the name second, the other way round from the report's
  // files.
  const Varnit::AppReportData_MultiFileToc_Entry entries[2] = {
      {JUtf8String(report.files[0].content), JUtf8String("save.txt")}, {{}, JUtf8String("empty")}};
  // Repeats `report` field by field, so a change to one needs the same change in the other.
  // Members are initialised in the order of declaration, so the key and the entries must stay
  // above this one.
  Varnit::ReportContent content{
      JUtf8String(publicKey), JUtf8String("QNNT"), JUtf8String("1.2"), entries, 2, 513, 0, 77};
};

TEST_F(VarnitTest, OnlyTheRightKeyOpensAnUnalteredReport) {
  JUtf8String view;
  ASSERT_EQ(Varnit::varnit_compose_and_encrypt_report(&content, &view), Varnit::kOk);
  const std::string payload = view.ToString();
  EXPECT_EQ(varnit::OpenReport(payload, kPrivateKey), report);
  EXPECT_EQ(varnit::OpenReport(payload, std::string(varnit::kReportKeySize, 'x')), std::nullopt);

  std::string altered = payload;
  // Alters one character, counted 30 from the start of the key's name. An 'A' becomes 'B' and
  // anything else becomes 'A', so the payload always differs from the sealed one.
  char& letter = altered[altered.find("\"data\"") + 30];
  letter = letter == 'A' ? 'B' : 'A';
  // These are an altered, a cut off and an empty payload, a field of the wrong type, and nesting
  // deep enough to exhaust the stack of a parser that recurses. Each must give nullopt rather than
  // an exception or a crash.
  for (const std::string& bad : {altered, payload.substr(0, 40), std::string(), std::string(R"({"format":1,"key":3})"),
                                 std::string(100000, '[')}) {
    EXPECT_EQ(varnit::OpenReport(bad, kPrivateKey), std::nullopt);
  }

  const std::string zeros(varnit::kReportKeySize, '\0');
  for (const std::string_view key : {std::string_view("short"), std::string_view(zeros)}) {
    content.pubS = JUtf8String(key);
    EXPECT_LT(Varnit::varnit_compose_and_encrypt_report(&content, &view), 0);
    // `view` still held the payload from above, so a count of 0 shows that a refused key clears
    // the output too.
    EXPECT_EQ(view.count, 0);
  }
}

TEST_F(VarnitTest, PostsAReportAndTellsHowItWent) {
  std::optional<varnit::Report> received;
  httplib::Server server;
  // This runs on the listener's thread. `received` is therefore read only after the join at the
  // end.
  server.Post("/report_upload", [&](const httplib::Request& request, httplib::Response& response) {
    received = varnit::OpenReport(request.body, kPrivateKey);
    response.set_content("thanks", "text/plain");
  });
  // Binding comes before the thread starts, since the URL needs the port that the system picks.
  const std::string host = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
  std::jthread listener([&] { server.listen_after_bind(); });

  Varnit::ReportPostResult result;
  const auto post = [&](const std::string& url, Varnit::PostXferCallback onProgress = nullptr) {
    const Varnit::ReportPostTarget target{.toUrl = JUtf8String(url), .timeOutSec = 20};
    return Varnit::varnit_compose_encrypt_post_report(&content, &target, onProgress, &result);
  };
  EXPECT_EQ(post(host + "/report_upload"), Varnit::kOk);
  EXPECT_EQ(result.response.View(), "thanks");
  EXPECT_EQ(post(host + "/elsewhere"), Varnit::kRefused);
  EXPECT_EQ(result.responseCode, 404);
  // The same address gave kRefused above. A callback that returns nonzero stops the transfer, and
  // that has to be told apart from an answer of the server.
  EXPECT_EQ(post(host + "/elsewhere", [](void*, int64_t, int64_t, int64_t, int64_t) { return 1; }),
            Varnit::kTransferFailed);
  EXPECT_EQ(post("file:///dev/null"), Varnit::kTransferFailed);
  EXPECT_EQ(post(""), Varnit::kNoEndpoint);
  // Stopping makes listen_after_bind return. Without it the join would wait for ever.
  server.stop();
  listener.join();
  EXPECT_EQ(received, report);
}

TEST_F(VarnitTest, ConvertsTextIntoStorageThatAMarkReleases) {
  // Converted before the mark is taken, so the reset to that mark must leave it alone.
  const JUtf8String kept = Varnit::ToJUtf8("aé符😀");
  Varnit::Temporary_Storage_State mark;
  Varnit::varnit_get_temp_mark(&mark);

  EXPECT_EQ(Varnit::ToJUtf8("").data, nullptr);
  // \xff can begin no character, and \xe7 begins one of three bytes whose rest is missing. Each
  // becomes one replacement character.
  EXPECT_EQ(Varnit::ToJUtf8("a\xff!\xe7").View(), "a\uFFFD!\uFFFD");
  // High surrogates without their low half: one is followed by a letter, the other ends the text.
  const char16_t lone[] = {0xD800, u'x', 0xD800};
  JUtf8String view;
  Varnit::varnit_utf16_to_utf8(lone, 3, &view);
  EXPECT_EQ(view.View(), "\uFFFDx\uFFFD");

  Varnit::varnit_reset_temp(&mark);
  Varnit::varnit_get_temp_mark(&mark);
  // The bytes of `kept` alone remain, so the reset gave back what the conversions after the mark
  // had taken.
  EXPECT_EQ(mark.total_bytes_occupied, kept.count);
  EXPECT_EQ(kept.View(), "aé符😀");
}

TEST_F(VarnitTest, AnswersTheSumWithoutBeingStarted) {
  const std::tuple<int32_t, int32_t, int32_t> cases[] = {{2, 40, 42}, {-5, 3, -2}, {INT32_MAX, -1, INT32_MAX - 1}};
  for (const auto& [a, b, sum] : cases) EXPECT_EQ(Varnit::varnit_hullo(a, b), sum) << a << " + " << b;
}

TEST_F(VarnitTest, DescribesTheHost) {
  Varnit::EngineDevice device;
  device.graphicsVersion = "OpenGL ES 3.2 Mesa";
  Varnit::GameReport game;
  game.systemInfo = Varnit::HostSystemInfo::ReadFromEngine(device);
  // JSON must be valid UTF-8, so the stray byte has to be replaced on the way out, or parsing the
  // text would throw.
  game.stackTrace = JUtf8String("at \xff");
  JUtf8String text;
  ASSERT_EQ(Varnit::varnit_serde_gameReport(&game, &text), Varnit::kOk);

  const auto json = nlohmann::json::parse(text.View());
  EXPECT_EQ(json["stackTrace"], "at \uFFFD");
  EXPECT_EQ(json["systemInfo"]["graphicsAPI"], 23);
  for (const char* key : {"cpuCoreCount", "ramSize", "workingSet"}) EXPECT_GT(json["systemInfo"][key], 0) << key;
  device.graphicsVersion = "4.5 (Core Profile) Mesa";
  EXPECT_EQ(Varnit::HostSystemInfo::ReadFromEngine(device).graphicsAPI, Varnit::GraphicsAPI::GAPI_unknown);
}

TEST_F(VarnitTest, TellsTheTimeZoneInMinutesEast) {
  // POSIX counts the offset in TZ westwards. "XXX-5:30" thus lies 5 * 60 + 30 = 330 minutes east,
  // and "XXX3" lies 180 minutes west.
  for (const auto& [zone, minutes] : {std::pair{"XXX-5:30", 330}, {"XXX3", -180}}) {
    setenv("TZ", zone, true);
    const Varnit::HostSystemInfo host = Varnit::HostSystemInfo::ReadFromEngine({});
    JUtf8String text;
    ASSERT_EQ(Varnit::varnit_serde_hostInfo(&host, &text), Varnit::kOk);
    EXPECT_EQ(nlohmann::json::parse(text.View())["osTimeZone"], minutes);
  }
  unsetenv("TZ");
}

class VarnitDeathTest : public testing::Test {
 protected:
  // In this style the child starts the test program anew instead of going on from a fork, which
  // would be unreliable once other threads exist.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  static int32_t Start(Varnit::CrashHandler handler) {
    // The crashes are intended, so they should leave no core files behind.
    const rlimit noCoreFile = {};
    setrlimit(RLIMIT_CORE, &noCoreFile);
    const Varnit::InitParams params;
    return Varnit::varnit_init(&params, nullptr, handler);
  }

  /// Does what no signal handler may: it seals and opens a report of the traces, then prints them.
  static int32_t PrintTraces(const native::Utf8View* traces, int64_t count) {
    varnit::Report report;
    for (int64_t i = 0; i < count; ++i) report.files.push_back({"", traces[i].ToString()});
    const std::optional<varnit::Report> opened =
        varnit::OpenReport(varnit::SealReport(report, varnit::ReportPublicKey(kPrivateKey)), kPrivateKey);
    if (!opened) return 1;
    for (const auto& file : opened->files) std::cerr << "trace " << file.content << '\n';
    return 0;
  }

  // Never returns by itself, because each call passes on a frame that is not null. The volatile
  // buffer, written again after the call, keeps the compiler from turning the recursion into a
  // loop that uses no stack.
  static void Overflow(volatile char* caller) {
    volatile char frame[1024] = {};
    if (caller) Overflow(frame);
    frame[0] = 1;
  }
};

TEST_F(VarnitDeathTest, ACrashReachesTheHandlerAndThenEndsTheProcess) {
  // Starting with no handler in between shows that a handler can be set again after a shut down.
  EXPECT_DEATH((Start(PrintTraces), Start(nullptr), Start(PrintTraces), Varnit::varnit_write_null()),
               "trace SIGSEGV at 0x0\ntrace #0 .*trace #3 ");
  char top = 0;
  // With the stack used up, the handler can run only on a stack of its own. Frame 63 shows that a
  // deep trace is carried through.
  EXPECT_DEATH((Start(PrintTraces), Overflow(&top)), "trace SIGSEGV.*trace #63 ");
  // The abort comes from a thread other than the one that called Start, and the process must still
  // end by that signal.
  EXPECT_EXIT((Start(PrintTraces), std::thread(std::abort).join()), testing::KilledBySignal(SIGABRT), "trace SIGABRT");
}

TEST_F(VarnitDeathTest, NoTraceAfterAShutDownOrFromAHandlerThatCrashes) {
  // A plain "" would be a regular expression that matches any output. As a matcher for strings it
  // demands that the output is empty.
  const auto nothing = testing::Matcher<const std::string&>("");
  EXPECT_EXIT((Start(PrintTraces), Start(nullptr), std::abort()), testing::KilledBySignal(SIGABRT), nothing);
  const auto crashing = [](const native::Utf8View*, int64_t) -> int32_t { std::abort(); };
  // The null write starts the handler, whose own abort must end the process at once instead of
  // starting it again.
  EXPECT_EXIT((Start(crashing), Varnit::varnit_write_null()), testing::KilledBySignal(SIGABRT), nothing);
}

}  // namespace
}  // namespace quennet
