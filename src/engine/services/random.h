// Random numbers that are the same on every machine.
#pragma once

#include <cstdint>

#include "engine/maths.h"
#include "engine/service.h"

namespace quennet {

class RandomGenerator {
 public:
  explicit RandomGenerator(int seed = 0) { InitState(seed); }

  void InitState(int seed);
  /// In [min, max); `min` when the range is empty.
  int Range(int min, int max);
  /// In [min, max].
  float Range(float min, float max);
  /// In [0, 1].
  float Value();
  Vec2 InsideUnitCircle();

 private:
  uint64_t Next();

  uint64_t state = 0;
};

/// The generator that the game's rules draw from. Particles have their own, so they never move its sequence.
class Random : public RandomGenerator, public Service<Random> {
 public:
  using RandomGenerator::RandomGenerator;
};

/// The generator of what is only shown: shakes, scattered coins, a keeper's coat. Its draws come and go with frames,
/// windows and animations, so they never touch the sequence that the rules draw from.
class ScreenRandom : public RandomGenerator, public Service<ScreenRandom> {
 public:
  using RandomGenerator::RandomGenerator;
};

}  // namespace quennet
