#include "varnit/crash_catcher.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace quennet::varnit {
namespace {

constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;
constexpr int64_t kPatienceMs = 10'000;
constexpr int kPollMs = 10;
constexpr size_t kSignalStackSize = size_t{128} * 1024;

/// What the signal handler notes.
struct Crash {
  int signal = 0;
  const void* address = nullptr;
  std::array<void*, kMaxFrames> frames = {};
  int frameCount = 0;
};

/// Has no destructor, so that it is whole for a crash during exit.
struct Catcher {
  std::atomic<CrashHandler> handler = nullptr;
  pid_t process = 0;
  pthread_t reporter = {};
  sem_t wakeReporter = {};
  std::array<struct sigaction, kFatalSignals.size()> previousActions = {};
  stack_t previousStack = {};

  std::atomic<bool> crashed = false;
  std::atomic<bool> reported = false;
  std::atomic<int64_t> patienceMs = 0;
  Crash crash;
};
static_assert(std::atomic<int64_t>::is_always_lock_free && std::is_trivially_destructible_v<Catcher>);

Catcher catcher;
alignas(16) std::array<char, kSignalStackSize> signalStack;

void RestoreSignalActions() {
  for (size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &catcher.previousActions[i], nullptr);
}

void OnFatalSignal(int signal, siginfo_t* info, void* /*context*/) {
  // There is nobody to wait for in a forked child, or when the reporter itself has crashed.
  if (getpid() == catcher.process && !pthread_equal(pthread_self(), catcher.reporter)) {
    if (!catcher.crashed.exchange(true)) {
      catcher.crash.signal = signal;
      catcher.crash.address = info->si_code > 0 ? info->si_addr : nullptr;
      catcher.crash.frameCount = backtrace(catcher.crash.frames.data(), kMaxFrames);
      catcher.patienceMs = kPatienceMs;
      sem_post(&catcher.wakeReporter);
    }
    for (int64_t waited = 0; !catcher.reported && waited < std::max(catcher.patienceMs.load(), kPatienceMs);
         waited += kPollMs) {
      poll(nullptr, 0, kPollMs);
    }
  }
  RestoreSignalActions();
  raise(signal);
}

/// The module and the offset in it, as addr2line takes them, and the function where it is exported.
std::string DescribeFrame(const void* frame) {
  Dl_info place = {};
  if (!dladdr(frame, &place) || !place.dli_fname) return fmt::format("{}", frame);
  const auto offset = reinterpret_cast<uintptr_t>(frame) - reinterpret_cast<uintptr_t>(place.dli_fbase);
  if (!place.dli_sname) return fmt::format("{}+{:#x}", place.dli_fname, offset);
  const std::unique_ptr<char, decltype(&free)> name(abi::__cxa_demangle(place.dli_sname, nullptr, nullptr, nullptr),
                                                    free);
  return fmt::format("{}+{:#x} {}", place.dli_fname, offset, name ? name.get() : place.dli_sname);
}

void Report(const Crash& crash, CrashHandler handler) {
  std::vector<std::string> lines = {fmt::format("SIG{} at {}", sigabbrev_np(crash.signal), crash.address)};
  for (int i = 0; i < crash.frameCount; ++i) lines.push_back(fmt::format("#{} {}", i, DescribeFrame(crash.frames[i])));

  std::vector<native::Utf8View> views;
  views.reserve(lines.size());
  for (const std::string& line : lines) views.push_back(native::Utf8View::Of(line));
  handler(views.data(), std::ssize(views));
}

void* RunReporter(void* /*unused*/) {
  while (sem_wait(&catcher.wakeReporter) != 0) continue;  // Interrupted.
  const CrashHandler handler = catcher.handler;
  // An exception ends the process, which is about to end anyway.
  if (catcher.crashed && handler) Report(catcher.crash, handler);
  catcher.reported = catcher.crashed.load();
  return nullptr;
}

void Install() {
  // The first call loads the unwinder, which a signal handler must not do.
  void* frame = nullptr;
  backtrace(&frame, 1);

  catcher.process = getpid();
  sem_init(&catcher.wakeReporter, 0, 0);
  if (const int error = pthread_create(&catcher.reporter, nullptr, RunReporter, nullptr)) {
    throw std::system_error(error, std::generic_category(), "no thread for crash reports");
  }

  const stack_t stack = {.ss_sp = signalStack.data(), .ss_flags = 0, .ss_size = signalStack.size()};
  sigaltstack(&stack, &catcher.previousStack);
  struct sigaction action = {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigfillset(&action.sa_mask);
  sigdelset(&action.sa_mask, SIGINT);
  sigdelset(&action.sa_mask, SIGTERM);
  for (size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &action, &catcher.previousActions[i]);
}

void Uninstall() {
  RestoreSignalActions();
  sigaltstack(&catcher.previousStack, nullptr);
  sem_post(&catcher.wakeReporter);
  pthread_join(catcher.reporter, nullptr);
  sem_destroy(&catcher.wakeReporter);
}

}  // namespace

void SetCrashHandler(CrashHandler handler) {
  if (handler && !catcher.handler) Install();
  if (!handler && catcher.handler) Uninstall();
  catcher.handler = handler;
}

void ExtendCrashDeadline(int seconds) {
  if (catcher.crashed) catcher.patienceMs += int64_t{seconds} * 1000;
}

}  // namespace quennet::varnit
