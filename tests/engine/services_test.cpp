/*
 * Exercises the stored preferences, the random generator, HTTP requests and the opening of web
 * addresses. The preference tests damage the files in a temporary folder, kill the process at
 * chosen moments or limit the file size to imitate a full disk, then open the store again and
 * compare its values and the trouble it tells of. Behind them is one course of events: a damaged
 * prefs.db is set aside under a numbered name and prefs.good.db takes its place. The HTTP tests
 * serve from a second thread on the loopback address, while the engine's steps deliver the answers
 * to the callbacks.
 */
#include <gmock/gmock.h>
#include <httplib.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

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
  // The temporary store closes at the end of the statement, so tests can open the folder
  // themselves. It leaves both prefs.db and the good copy, prefs.good.db, holding "old".
  void SetUp() override { Prefs(folder.path).SetString("save", "old"); }

  TemporaryFolder folder;
};

TEST_F(PrefsTest, ValuesKeepTheirTypes) {
  {
    Prefs prefs(folder.path);
    prefs.SetInt("int", -3);
    prefs.SetFloat("whole float", 1);
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // five bytes in all.
    prefs.SetString("digits", std::string("12\0 3", 5));
    prefs.DeleteKey("save");
    // A folder can be open in one store at a time, so the first must be closed before the values
    // are read back.
    EXPECT_THROW(Prefs second(folder.path), Error);
  }
  Prefs prefs(folder.path);
  EXPECT_EQ(prefs.GetInt("int"), -3);
  EXPECT_EQ(prefs.GetFloat("whole float"), 1);
  EXPECT_EQ(prefs.GetString("digits"), std::string("12\0 3", 5));
  // Text is not converted to a number even when it begins with digits, so the fallback of 9 is
  // returned.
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
    // This kill runs no destructor, so the store cannot write the pending value as it closes.
    raise(SIGKILL);
  };
  // The play runs in a child process, which dies in place of the test but works on the same files.
  EXPECT_EXIT(play(), testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(Prefs(folder.path).GetString("save"), "committed");
}

TEST_F(PrefsTest, ADamagedStoreIsSetAsideAndTheBackupUsed) {
  const std::string sound = ReadFile(folder.path / "prefs.db");
  int round = 0;
  // The three damages are foreign bytes, a file cut in half and an empty one. Each is set aside
  // whole under the next number, so an earlier one is not overwritten.
  for (const std::string& damage : {std::string(5000, 'x'), sound.substr(0, sound.size() / 2), std::string()}) {
    WriteFile(folder.path / "prefs.db", damage);
    Prefs prefs(folder.path);
    EXPECT_EQ(prefs.GetString("save"), "old");
    EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::RestoredFromBackup);
    EXPECT_EQ(ReadFile(folder.path / fmt::format("prefs.damaged-{}.db", ++round)), damage);
  }
  // With the good copy ruined as well there is nothing to restore, and the store begins empty.
  for (const char* name : {"prefs.db", "prefs.good.db"}) WriteFile(folder.path / name, "rubbish, and plenty of it");
  EXPECT_EQ(Prefs(folder.path).TakeTrouble(), Prefs::Trouble::StartedAfresh);
}

/// Flips bit 0 of each byte of each copy of `text` in the file, one at a time, and opens the store each time.
void ExpectEachFlipFound(const Path& folder, const std::string& text, int copies) {
  const std::string sound = ReadFile(folder / "prefs.db");
  int flips = 0;
  // Searching on from the byte after a match finds the further copies in the file, since keys
  // stand there more than once.
  for (size_t at = sound.find(text); at != std::string::npos; at = sound.find(text, at + 1)) {
    for (size_t byte = at; byte < at + text.size(); ++byte, ++flips) {
      std::string damaged = sound;
      damaged[byte] ^= 1;
      WriteFile(folder / "prefs.db", damaged);
      Prefs prefs(folder);
      EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::RestoredFromBackup) << text << " at " << byte;
      EXPECT_EQ(prefs.GetString("save"), "old") << text << " at " << byte;
    }
  }
  // The count proves that the text was found as often as stated; without it a text that is not in
  // the file would pass. "profile" has 7 letters in 2 places, so 14 flips.
  EXPECT_EQ(flips, copies * static_cast<int>(text.size())) << text;
  EXPECT_EQ(Prefs(folder).TakeTrouble(), std::nullopt);
}

TEST_F(PrefsTest, AFlippedBitInAKeyOrValueIsFoundAndTheLastGoodCopyKept) {
  Prefs(folder.path).SetString("profile", "Player_0 with a long way behind it");
  // The table and its index each hold the key.
  ExpectEachFlipFound(folder.path, "profile", 2);
  // A value stands in the table alone, so there is one copy to damage.
  ExpectEachFlipFound(folder.path, "a long way behind", 1);
  EXPECT_EQ(Prefs(folder.path).GetString("profile"), "Player_0 with a long way behind it");
}

/// Every bit of the file takes a few minutes, so this takes every eleventh byte, and a different bit of each.
TEST_F(PrefsTest, NoFlippedBitAnywhereInTheStoreChangesAValueUnnoticed) {
  {
    Prefs prefs(folder.path);
    prefs.SetString("profile", "Player_0 with a long way behind it");
    prefs.SetInt("level", 12);
    prefs.SetFloat("volume", 0.5f);
  }
  const std::string sound = ReadFile(folder.path / "prefs.db");
  const std::string good = ReadFile(folder.path / "prefs.good.db");
  int unnoticed = 0;
  for (size_t byte = 0; byte < sound.size(); byte += 11) {
    std::string damaged = sound;
    // The remainder is taken before the shift: bytes 0, 11 and 22 get bits 0, 3 and 6. As 11 and 8
    // share no factor, all eight bits take their turn.
    damaged[byte] ^= static_cast<char>(1 << byte % 8);
    // Each round starts from an empty folder, so no file set aside or restored by the round before
    // can affect the result.
    std::filesystem::remove_all(folder.path);
    WriteFile(folder.path / "prefs.good.db", good);
    WriteFile(folder.path / "prefs.db", damaged);
    Prefs prefs(folder.path);
    const bool same = prefs.GetString("save") == "old" && prefs.GetInt("level") == 12 &&
                      prefs.GetFloat("volume") == 0.5f &&
                      prefs.GetString("profile") == "Player_0 with a long way behind it";
    EXPECT_TRUE(same) << "byte " << byte;
    // Adds 1 when the store reported no trouble, whether or not the values were right; those are
    // checked above.
    unnoticed += !prefs.TakeTrouble();
  }
  // Most of the file is free space, where a flipped bit changes nothing.
  EXPECT_GT(unnoticed, 0);
}

TEST_F(PrefsTest, AStoreFromBeforeTheChecksumsOpensAndGetsThem) {
  // Larger than the 40,000 bytes allowed below, so a table rewritten with checksums cannot fit
  // while the old one stays readable.
  const std::string large(60'000, 'x');
  std::filesystem::remove_all(folder.path);
  create_directories(folder.path);
  {
    Database old(folder.path / "prefs.db");
    old.Run("CREATE TABLE prefs (key TEXT PRIMARY KEY, value)");
    old.Run("INSERT INTO prefs VALUES ('save', 'old'), ('level', 7), ('volume', 0.25), ('large', ?)", {large});
  }
  const auto expectKept = [&](const Prefs& prefs) {
    EXPECT_EQ(prefs.GetString("save"), "old");
    EXPECT_EQ(prefs.GetInt("level"), 7);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_EQ(prefs.GetString("large"), large);
  };
  {
    // A full disk puts the checksums off until a later start.
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    // A write past the limit raises this signal, which would end the process by default. Ignored,
    // it lets the write fail with an error, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit is kept, because an unprivileged process could not raise it again afterwards.
    const rlimit small{40'000, original.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const Prefs prefs(folder.path);
    setrlimit(RLIMIT_FSIZE, &original);
    // The table's definition stands in the file as text, so the missing column shows that the
    // upgrade has not happened yet.
    EXPECT_EQ(ReadFile(folder.path / "prefs.db").find("sum INTEGER"), std::string::npos);
    expectKept(prefs);
  }
  {
    Prefs prefs(folder.path);
    EXPECT_EQ(prefs.TakeTrouble(), std::nullopt);
    expectKept(prefs);
  }

  // Damage is found from then on, and the copy made at the upgrade is good.
  std::string damaged = ReadFile(folder.path / "prefs.db");
  // Flipping the lowest bit of the "o" makes the stored value "nld", which only a checksum can
  // tell from a real one.
  damaged[damaged.find("old")] ^= 1;
  WriteFile(folder.path / "prefs.db", damaged);
  Prefs prefs(folder.path);
  EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::RestoredFromBackup);
  expectKept(prefs);
}

/// The system calls after which the files may differ. Between two of them, a kill leaves what the first left.
bool ChangesFiles(uint64_t call) {
  // The calls in the conditional part do not exist on every processor, so they are listed only
  // where the system defines them.
  static const std::set<uint64_t> calls = {
      SYS_write,     SYS_pwrite64, SYS_writev,    SYS_pwritev,   SYS_openat,          SYS_renameat,
      SYS_renameat2, SYS_unlinkat, SYS_ftruncate, SYS_fallocate, SYS_copy_file_range, SYS_sendfile,
#ifdef SYS_rename
      SYS_rename,    SYS_unlink,   SYS_open,      SYS_creat,
#endif
  };
  return calls.contains(call);
}

/// Runs `work` in a child and kills it after the `step`th system call that may change files. False when the work
/// ended first; nothing when the child cannot be traced.
std::optional<bool> KilledAt(int step, const std::function<void()>& work) {
  // The child stops itself before the work begins, and the parent then lets it run from one system
  // call boundary to the next, counting the calls that may change files. The child shares no
  // memory with the test, so what the work does shows only in the files and in the exit status.
  const pid_t child = fork();
  if (child == 0) {
    // Exiting here instead of stopping is how the parent learns that tracing is not allowed, and
    // it then returns nothing.
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(2);
    raise(SIGSTOP);
    // Leaves without running the destructors and exit handlers that belong to the parent's test
    // run.
    _exit(Guard(work) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFSTOPPED(status)) return std::nullopt;
  // The first option marks stops at system calls with 0x80, to tell them from real signals. The
  // second ends the child if the test itself dies.
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  uint64_t call = 0;
  for (int changes = 0, signal = 0;; signal = 0) {
    ptrace(PTRACE_SYSCALL, child, nullptr, signal);
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) ADD_FAILURE() << "the work failed";
    if (WIFEXITED(status) || WIFSIGNALED(status)) return false;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      // A real signal is passed on when the child resumes; the loop resets it to 0 afterwards, so
      // it is delivered once.
      signal = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info);
    // A stop at a call's end tells its result but not its number, so the number is remembered from
    // the entry.
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) call = info.entry.nr;
    // Counting at the end of the call means that its effect is already in the files when the kill
    // comes.
    if (info.op == PTRACE_SYSCALL_INFO_EXIT && ChangesFiles(call) && ++changes == step) {
      kill(child, SIGKILL);
      // Waiting here makes sure that the child has ended, and its hold on the files with it,
      // before the caller opens the store.
      waitpid(child, &status, 0);
      return true;
    }
  }
}

TEST_F(PrefsTest, AStoreThatAKillLeftHalfSetAsideIsNotTrusted) {
  // The mark of a store moved aside whose log was then removed: what is left may be older than the backup.
  WriteFile(folder.path / "prefs.db-setaside", "");
  Prefs prefs(folder.path);
  // The prefs.db beside the mark is intact, yet the mark alone sends the store to its backup. It
  // is removed afterwards, so the next start is an ordinary one.
  EXPECT_EQ(prefs.GetString("save"), "old");
  EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::RestoredFromBackup);
  EXPECT_FALSE(std::filesystem::exists(folder.path / "prefs.db-setaside"));
}

TEST_F(PrefsTest, AKillWhileRestoringLosesNeitherTheSaveNorTheDamage) {
  const std::string good = ReadFile(folder.path / "prefs.good.db"), damage(5000, 'x');
  // The kill moves one file change later each round, until the work ends before its turn comes and
  // every step has been tried.
  for (int step = 1;; ++step) {
    std::filesystem::remove_all(folder.path);
    WriteFile(folder.path / "prefs.good.db", good);
    WriteFile(folder.path / "prefs.db", damage);
    const std::optional<bool> killed = KilledAt(step, [&] { Prefs prefs(folder.path); });
    if (!killed) GTEST_SKIP() << "this machine lets no process trace another";

    bool damageKept = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
      const std::string name = entry.path().filename();
      // The damaged bytes must survive somewhere, either still in their old place or already set
      // aside.
      if (name == "prefs.db" || name.starts_with("prefs.damaged-")) damageKept |= ReadFile(entry.path()) == damage;
    }
    EXPECT_TRUE(damageKept) << "killed at step " << step;
    EXPECT_EQ(Prefs(folder.path).GetString("save"), "old") << "killed at step " << step;
    // A failure also ends the loop, so that one fault is not told again for each later step.
    if (!*killed || HasFailure()) break;
  }
}

TEST_F(PrefsTest, AFullDiskIsReportedAsSuchAndTheSaveGoesThroughLater) {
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
    // The limit is lifted while the store is still open, so closing it can write what the commit
    // could not.
    setrlimit(RLIMIT_FSIZE, &original);
    EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::DiskFull);
  }
  const Prefs prefs(folder.path);
  EXPECT_EQ(prefs.GetString("save"), "old");
  EXPECT_EQ(prefs.GetString("more"), large);
}

TEST_F(PrefsTest, AStoreOnAFullDiskIsReadAndTheFullDiskTold) {
  {
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    const rlimit full{0, original.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    // A limit of 0 lets no file take a single byte, so opening, reading and setting values must
    // all work without writing.
    setrlimit(RLIMIT_FSIZE, &full);
    Prefs prefs(folder.path);
    prefs.SetString("more", "new");
    prefs.Commit();
    setrlimit(RLIMIT_FSIZE, &original);
    EXPECT_EQ(prefs.GetString("save"), "old");
    EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::DiskFull);
  }
  // Stored once there was room again.
  Prefs prefs(folder.path);
  EXPECT_EQ(prefs.GetString("save"), "old");
  EXPECT_EQ(prefs.GetString("more"), "new");
  EXPECT_EQ(prefs.TakeTrouble(), std::nullopt);
}

TEST_F(PrefsTest, ADamagedStoreOnAFullDiskIsPlayedFromItsLastGoodCopyAndMendedWithRoom) {
  const std::string good = ReadFile(folder.path / "prefs.good.db"), damage(5000, 'x');
  // No room to keep the damaged store aside; or room for that, and none to put the good copy in its place.
  for (const rlim_t room : {rlim_t{0}, rlim_t{6000}}) {
    // Makes sure that the good copy does not fit into either room. With 6000 bytes the 5000 of the
    // damaged store do fit, which stops the restore halfway.
    ASSERT_GT(good.size(), room);
    std::filesystem::remove_all(folder.path);
    WriteFile(folder.path / "prefs.good.db", good);
    WriteFile(folder.path / "prefs.db", damage);
    {
      rlimit original{};
      getrlimit(RLIMIT_FSIZE, &original);
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit full{room, original.rlim_max};
      setrlimit(RLIMIT_FSIZE, &full);
      {
        Prefs prefs(folder.path);
        prefs.SetString("more", "new");
        prefs.Commit();
        EXPECT_EQ(prefs.GetString("save"), "old") << room;
        EXPECT_EQ(prefs.GetString("more"), "new") << room;
        EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::DamagedOnFullDisk) << room;
      }
      // Unlike in the test before, the limit lasts until the store has closed, so nothing can be
      // written at its end.
      setrlimit(RLIMIT_FSIZE, &original);
    }
    EXPECT_EQ(ReadFile(folder.path / "prefs.good.db"), good) << room;

    Prefs prefs(folder.path);
    EXPECT_EQ(prefs.GetString("save"), "old") << room;
    EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::RestoredFromBackup) << room;
    // The damage is kept under number 1 in both rounds, although the store was opened twice.
    EXPECT_EQ(TryReadFile(folder.path / "prefs.damaged-1.db"), damage) << room;
  }
}

TEST_F(PrefsTest, ARestoreThatLeavesNoRoomToOpenTellsOfTheRestoreAndThenOfTheFullDisk) {
  const std::string good = ReadFile(folder.path / "prefs.good.db");
  std::string flipped = good;
  // Turns the last "old" into "ole", so the store still opens and the damage is found only within
  // the row.
  flipped[flipped.rfind("old") + 2] ^= 1;
  // Garbage is refused before the log's memory is asked for; a store that opens and is damaged within a row first
  // meets the full disk.
  for (const std::string& damage : {std::string(5000, 'x'), flipped}) {
    WriteFile(folder.path / "prefs.good.db", good);
    WriteFile(folder.path / "prefs.db", damage);
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, SIG_IGN);
    // Room for the good copy, but not for the memory that the log shares.
    const rlimit full{good.size() + 100, original.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    {
      Prefs prefs(folder.path);
      EXPECT_EQ(prefs.GetString("save"), "old");
      // Both troubles are told, one at each asking: first the restore, then the disk.
      EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::RestoredFromBackup);
      prefs.SetString("more", std::string(good.size(), 'y'));
      prefs.Commit();
      EXPECT_EQ(prefs.TakeTrouble(), Prefs::Trouble::DiskFull) << damage.size();
    }
    setrlimit(RLIMIT_FSIZE, &original);
    // Clears away what was set aside, so the next damage meets the same folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
      if (entry.path().filename().string().starts_with("prefs.damaged")) std::filesystem::remove(entry.path());
    }
  }
}

TEST(Random, FirstDrawsOfNeighbouringSeedsAreEvenAndFixed) {
  int counts[4] = {};
  // Each seed gives just its first draw, so this tests how neighbouring seeds are spread and not
  // one long sequence. About 1000 of the 4000 should fall on each of the four values; the upper
  // bound 4 is not drawn itself.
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
  // The port is bound before the thread starts, so a request sent early waits for the server
  // instead of being refused.
  const std::string base = fmt::format("http://127.0.0.1:{}", server.bind_to_any_port("127.0.0.1"));
  std::jthread serving([&] { server.listen_after_bind(); });

  TestEngine engine;
  List<std::string> results;
  const auto note = [&](const HttpResponse& response) { results.Add(response.Ok() ? response.body : response.error); };
  Http::Get().Send({HttpRequest::Method::Post, base + "/echo", {{"tag", "a"}}, "b"}, note);
  Http::Get().Send({.url = base + "/nothing"}, note);
  Http::Get().Send({.url = "file:///etc/hostname"}, note);
  // No callback runs inside Send, not even for an address that is refused; the next step delivers
  // all three.
  EXPECT_TRUE(results.Empty());
  engine.Step();
  EXPECT_THAT(results, testing::ElementsAre("ab", "HTTP 404", "Unsupported protocol"));
  // The thread joins when it goes out of scope, which would wait without end if the server were
  // still listening.
  server.stop();
}

// On a simulated clock a request goes only once the one before it has its answer, so that no load on the machine can
// change the order in which a server takes them. The first here waits a while for the second to overtake it.
TEST(Http, OnASimulatedClockRequestsGoOneAfterAnother) {
  std::mutex guard;
  std::condition_variable arrived;
  std::vector<std::string> taken;
  httplib::Server server;
  server.Get("/first", [&](const auto&, auto& response) {
    std::unique_lock lock(guard);
    taken.emplace_back("first");
    // Waiting releases the lock, so the second handler could enter if its request were already
    // there. After half a second without it the answer is "alone".
    const bool overtaken = arrived.wait_for(lock, std::chrono::milliseconds(500), [&] { return taken.size() > 1; });
    response.body = overtaken ? "overtaken" : "alone";
  });
  server.Get("/second", [&](const auto&, auto& response) {
    const std::lock_guard lock(guard);
    taken.emplace_back("second");
    arrived.notify_all();
    response.body = "second";
  });
  const std::string base = fmt::format("http://127.0.0.1:{}", server.bind_to_any_port("127.0.0.1"));
  std::jthread serving([&] { server.listen_after_bind(); });

  TestEngine engine;
  List<std::string> results;
  const auto note = [&](const HttpResponse& response) { results.Add(response.Ok() ? response.body : response.error); };
  Http::Get().Send({.url = base + "/first"}, note);
  Http::Get().Send({.url = base + "/second"}, note);
  // A single step brings both answers, so it must itself wait out the half second of the first.
  engine.Step();
  EXPECT_THAT(results, testing::ElementsAre("alone", "second"));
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
  // An empty list of trusted certificates stands for the system's own, which do not know this one.
  // In the last case the certificate is trusted and the host is what fails.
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
    // The answer may take several frames; the limit of 200 keeps a lost one from hanging the test.
    for (int frame = 0; frame < 200 && got.empty(); ++frame) engine.Step();
    EXPECT_EQ(got, result) << host << (trusted.empty() ? " with the system's certificates" : "");
  }
  server.stop();
}

TEST(Application, OpensOnlyWebAddresses) {
  TestEngine engine;
  // Beside other schemes, a web address with a space in it and an empty one are refused too.
  for (const char* url : {"file:///etc/passwd", "javascript:x", "--help", "https://a.test/ b", ""}) {
    EXPECT_FALSE(Application::Get().OpenUrl(url)) << url;
  }
  // The scheme may be in capitals, and characters with a meaning to a shell reach the platform
  // unchanged.
  EXPECT_TRUE(Application::Get().OpenUrl("HTTPS://a.test/?q=$(x)"));
  EXPECT_EQ(static_cast<HeadlessPlatform&>(engine.engine.GetPlatform()).openedUrl, "HTTPS://a.test/?q=$(x)");
}

}  // namespace
}  // namespace quennet
