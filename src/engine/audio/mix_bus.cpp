#include "engine/audio/mix_bus.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_event.h"

namespace quennet {
namespace {

/// The share of the way back to full gain that each frame goes: most of it within 0.2 s.
constexpr float kRelease = 1.0F / (0.08F * kSampleRate);

}  // namespace

void MixBus::Mix(std::span<SoundStream* const> streams, std::span<SoundStream::Frame> frames) {
  scratch.resize(frames.size());
  sum.assign(frames.size(), {});
  for (SoundStream* stream : streams) {
    stream->Read(scratch);
    // A sample of 16 bits is exact as a float.
    for (size_t i = 0; i < frames.size(); ++i) {
      sum[i][0] += static_cast<float>(scratch[i][0]);
      sum[i][1] += static_cast<float>(scratch[i][1]);
    }
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    const float level = std::max(std::abs(sum[i][0]), std::abs(sum[i][1]));
    gain = std::min(gain + (1 - gain) * kRelease, 1.0F);
    if (level * gain > kCeiling) gain = kCeiling / level;
    for (size_t channel = 0; channel < 2; ++channel) {
      const float sample = std::clamp(std::round(sum[i][channel] * gain), -kCeiling, kCeiling);
      frames[i][channel] = static_cast<int16_t>(sample);
    }
  }
}

}  // namespace quennet
