// Frame time, and the clocks outside the game.
#pragma once

#include <cstdint>

#include "engine/service.h"

namespace quennet {

/// Times are in seconds.
class Time : public Service<Time> {
 public:
  /// Begins a frame that came `elapsed` after the last.
  void Advance(float elapsed);

  /// Takes effect with the next frame.
  float timeScale = 1;
  int targetFrameRate = 60;

  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  int frameCount = 0;
};

/// The machine's clocks. A simulated one moves only with the frames, so nothing else may ask the system for the time.
class Clock : public Service<Clock> {
 public:
  /// Follows the system.
  Clock() = default;
  /// From now on stands at that moment, in UTC, until `Advance` moves it.
  void Simulate(int64_t unixMilliseconds);
  void Advance(double seconds);

  int64_t UnixMilliseconds() const;
  /// What the device's time zone adds to UTC.
  int UtcOffsetSeconds() const;
  /// Never goes back; for measuring.
  int64_t SteadyMilliseconds() const;

 private:
  bool simulated = false;
  int64_t simulatedStart = 0;
  double simulatedSeconds = 0;
};

}  // namespace quennet
