/*
 * Feeds a handler seeds, saved fixtures and mutated inputs, and keeps the input of the moment at
 * hand in case the process dies. FeedOne publishes the input in the global Current and restarts
 * the Watchdog's clock before each call. WriteCurrent, run by FeedOne, the signal handler or the
 * sanitizer, saves what is published there. An exception is recorded and the handler returns
 * control, while a hang aborts the process from the watchdog's thread.
 */
#include "fuzz/fuzz_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "base/numbers.h"
#include "fuzz/mutator.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>

/// The undefined-behaviour sanitizer ends the process without the death callback. Made to abort, it leaves the input
/// through the handler of SIGABRT, as a failed assertion does.
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }
#endif

namespace quennet {
namespace {

using Clock = std::chrono::steady_clock;

/// What is being fed now, for the watchdog and the sanitizers' last words.
struct Current {
  std::string kind;
  // Not owned: it points at the string passed to FeedOne, and is null while there is nothing to
  // save.
  const std::string* input = nullptr;
  int index = 0;
};
Current current;

void WriteCurrent() {
  if (!current.input) return;
  const std::string name = "fuzz-" + current.kind + ".failed";
  if (FILE* file = std::fopen(name.c_str(), "wb")) {
    std::fwrite(current.input->data(), 1, current.input->size(), file);
    std::fclose(file);
  }
  std::fprintf(stderr, "fuzz: %s input %d written to %s\n", current.kind.c_str(), current.index, name.c_str());
}

/// Ends the process when one input takes longer than its bound.
class Watchdog {
 public:
  explicit Watchdog(float seconds) : bound(std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000))) {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(WriteCurrent);
#endif
    // The handlers are in place before the thread starts, since that thread may itself abort.
    std::signal(SIGABRT, [](int) { WriteCurrent(); });
    thread = std::thread([this] { Watch(); });
  }
  ~Watchdog() {
    {
      // The lock must be released before the join, as Watch needs the mutex to leave its wait.
      const std::scoped_lock lock(mutex);
      done = true;
    }
    wake.notify_all();
    thread.join();
    std::signal(SIGABRT, SIG_DFL);
    current.input = nullptr;
  }

  void Start() { started.store(Clock::now().time_since_epoch().count()); }

 private:
  void Watch() {
    std::unique_lock lock(mutex);
    // Looks every 100 ms, so with a bound of 10 seconds a hang is noticed after about 10.1 seconds
    // at the latest.
    while (!wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return done; })) {
      const Clock::time_point since{Clock::duration(started.load())};
      if (Clock::now() - since > bound) {
        std::fprintf(stderr, "fuzz: %s input %d took longer than %lld ms\n", current.kind.c_str(), current.index,
                     static_cast<long long>(bound.count()));
        // Raises SIGABRT, whose handler saves the input; the process ends even though the handler
        // returns.
        std::abort();
      }
    }
  }

  const std::chrono::milliseconds bound;
  // Starts at now and not at zero, so the time before the first input is not taken for a hang.
  std::atomic<Clock::rep> started{Clock::now().time_since_epoch().count()};
  std::mutex mutex;
  std::condition_variable wake;
  bool done = false;
  std::thread thread;
};

/// Whether the input was read as sound, or nothing when it showed a fault.
std::optional<bool> FeedOne(Watchdog& watchdog, const Feed& feed, const std::string& input, int index) {
  current.input = &input;
  current.index = index;
  watchdog.Start();
  try {
    return feed(input);
  } catch (const std::exception& exception) {
    ADD_FAILURE() << current.kind << " input " << index << " escaped with: " << exception.what();
  } catch (...) {
    ADD_FAILURE() << current.kind << " input " << index << " escaped with an unknown exception";
  }
  // Reached only after an exception; a refusal, returned as false, has already left above and is
  // no failure.
  WriteCurrent();
  return std::nullopt;
}

uint64_t EnvironmentNumber(const char* name, uint64_t absent) {
  const char* text = std::getenv(name);
  const std::optional<int64_t> number = text ? TryParseInt64(text) : std::nullopt;
  // Zero is accepted, so a count of 0 feeds just the seeds and fixtures; a negative or unreadable
  // number counts as absent.
  return number && *number >= 0 ? static_cast<uint64_t>(*number) : absent;
}

/// Feeds each input under tests/fuzz/fixtures/<kind>/, the inputs that once failed, and returns how many there were.
int ReplayFixtures(Watchdog& watchdog, const std::string& kind, const Feed& feed) {
  const Path folder = SourcePath("tests/fuzz/fixtures") / kind;
  if (!std::filesystem::is_directory(folder)) return 0;
  // The separate kind gives a failing fixture a file of its own, apart from that of the generated
  // inputs.
  current.kind = kind + "-fixture";
  List<Path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.Add(entry.path());
  files.Sort([](const Path& a, const Path& b) { return a < b; });
  for (int i = 0; i < files.Count(); ++i) {
    EXPECT_TRUE(FeedOne(watchdog, feed, ReadFile(files[i]), i).has_value()) << files[i];
  }
  current.kind = kind;
  return files.Count();
}

}  // namespace

int FuzzCount() { return static_cast<int>(EnvironmentNumber("QUENNET_FUZZ_COUNT", 300)); }

void Fuzz(const std::string& kind, const List<std::string>& seeds, const Feed& feed, const FuzzOptions& options) {
  ASSERT_FALSE(seeds.Empty()) << kind << " has no seeds";
  current.kind = kind;
  Watchdog watchdog(options.secondsPerInput);
  int soundSeeds = 0;
  for (int i = 0; i < seeds.Count(); ++i) {
    // Seeds count down from -1, so their numbers cannot be mistaken for those of generated inputs,
    // which start at 0.
    const std::optional<bool> sound = FeedOne(watchdog, feed, seeds[i], -1 - i);
    ASSERT_TRUE(sound.has_value()) << "a seed failed";
    soundSeeds += sound.value_or(false) ? 1 : 0;
  }
  const int fixtures = ReplayFixtures(watchdog, kind, feed);

  const uint64_t seed = EnvironmentNumber("QUENNET_FUZZ_SEED", 1);
  Mutator mutator(seed, seeds, options.keepFirstLine);
  const int count = FuzzCount();
  int fed = 0, sound = 0, failures = 0;
  // Five failures end the run early. Each input fed lands in one of three counts: of 300 with 180
  // sound and 2 failed, 118 were refused.
  for (; fed < count && failures < 5; ++fed) {
    const std::optional<bool> result = FeedOne(watchdog, feed, mutator.Next(), fed);
    sound += result.value_or(false) ? 1 : 0;
    failures += result ? 0 : 1;
  }
  std::printf(
      "fuzz: %s, seed %llu: %d of %d seeds sound, %d fixtures; %d inputs, %d read as sound, %d refused, %d failed\n",
      kind.c_str(), static_cast<unsigned long long>(seed), soundSeeds, seeds.Count(), fixtures, fed, sound,
      fed - sound - failures, failures);
}

Path SourcePath(const std::string& relative) { return Path(QUENNET_SOURCE_FOLDER) / relative; }

List<std::string> SourceTexts(const std::string& folder, const std::string& extension) {
  List<Path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath(folder))) {
    if (entry.path().extension() == extension) files.Add(entry.path());
  }
  // Directory order is unspecified, and Mutator picks seeds by index, so the same seed number
  // needs a stable order to give the same inputs.
  files.Sort([](const Path& a, const Path& b) { return a < b; });
  List<std::string> texts;
  for (const Path& file : files) texts.Add(ReadFile(file));
  return texts;
}

}  // namespace quennet
