// Where the streams that are heard at once meet. They are summed with room to spare and then limited, so that many
// loud sounds together duck for a moment instead of clipping, while one sound alone passes as it was recorded.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/audio/sound_stream.h"

namespace quennet {

class MixBus {
 public:
  /// The highest sample that the bus puts out, about 1 dB below full scale. Every recording peaks lower.
  static constexpr float kCeiling = 29000;

  /// Reads `frames.size()` frames of each stream and writes their limited sum to `frames`. One thread at a time.
  void Mix(std::span<SoundStream* const> streams, std::span<SoundStream::Frame> frames);

 private:
  std::vector<SoundStream::Frame> scratch;
  std::vector<std::array<float, 2>> sum;
  /// What the sum is multiplied by: at once as low as a peak needs, and back up to 1 in a few tenths of a second.
  float gain = 1;
};

}  // namespace quennet
