#include "engine/services/random.h"

namespace quennet {

// Every output is a thorough mix of a counter, so neighbouring seeds give unrelated numbers from the first draw on. The
// game relies on that: it reseeds with a rising number before most draws.
uint64_t RandomGenerator::Next() {
  uint64_t bits = state += 0x9E3779B97F4A7C15;
  bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
  bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
  return bits ^ bits >> 31;
}

void RandomGenerator::InitState(int seed) { state = static_cast<uint32_t>(seed); }

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  const auto count = static_cast<uint64_t>(int64_t{max} - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % count));
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

float RandomGenerator::Value() {
  constexpr int kBits = 24;
  return static_cast<float>(Next() >> (64 - kBits)) / ((1 << kBits) - 1);
}

Vec2 RandomGenerator::InsideUnitCircle() {
  while (true) {
    const float x = Range(-1.f, 1.f);
    const float y = Range(-1.f, 1.f);
    if (x * x + y * y <= 1) return {x, y};
  }
}

}  // namespace quennet
