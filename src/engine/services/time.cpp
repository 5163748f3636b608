/*
 * Keeps frame time, which is capped and scaled once per frame, and clock readings, which come from
 * the system until a simulation replaces them with hand-added seconds.
 */
#include "engine/services/time.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace quennet {
namespace {

/// After a stall the game goes on from where it was, rather than skipping what should have been seen.
constexpr float kLongestFrame = 1 / 3.f;

template <class SystemClock>
int64_t Milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SystemClock::now().time_since_epoch()).count();
}

}  // namespace

void Time::Advance(float elapsed) {
  // The cap comes before the scale: half a second at `timeScale` 2 gives 1/3 unscaled and 2/3
  // scaled.
  unscaledDeltaTime = std::min(elapsed, kLongestFrame);
  deltaTime = unscaledDeltaTime * timeScale;
  unscaledTime += unscaledDeltaTime;
  time += deltaTime;
  ++frameCount;
}

void Clock::Simulate(int64_t unixMilliseconds) {
  simulated = true;
  // `simulated` must already be set, so that the steady reading is the simulated one and
  // `UnixMilliseconds` gives exactly `unixMilliseconds` now.
  simulatedStart = unixMilliseconds - SteadyMilliseconds();
}

void Clock::Advance(double seconds) { simulatedSeconds += seconds; }

int64_t Clock::UnixMilliseconds() const {
  return simulated ? simulatedStart + SteadyMilliseconds() : Milliseconds<std::chrono::system_clock>();
}

int Clock::UtcOffsetSeconds() const {
  if (simulated) return 0;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int>(local.tm_gmtoff);
}

int64_t Clock::SteadyMilliseconds() const {
  return simulated ? static_cast<int64_t>(simulatedSeconds * 1000) : Milliseconds<std::chrono::steady_clock>();
}

}  // namespace quennet
