/*
 * Decodes Ogg Vorbis on demand and shapes it with gain and a low-pass filter. `Read` makes the
 * decoder if needed, fills the buffer through `Decode` and passes it to `Shape`; `Skip` only
 * counts time, for a stream that nobody decodes. Control comes in through the atomic members,
 * while the decoder, `heardGain` and the filter's state have no lock and belong to the reading
 * side.
 */
#include "engine/audio/sound_stream.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "base/error.h"
#include "engine/audio/sound_event.h"

namespace quennet {
namespace {

constexpr float kMuffledHertz = 500;
// About 0.071: the share of the distance to its input that a filter stage covers per frame.
constexpr float kLowPassFollow = 2 * std::numbers::pi_v<float> * kMuffledHertz / kSampleRate;
/// A change of gain takes up to 10 ms; a jump would click.
constexpr float kGainStep = 100.0F / kSampleRate;

}  // namespace

struct SoundStream::Decoder {
  explicit Decoder(std::string_view oggVorbis)
      : source(fmemopen(const_cast<char*>(oggVorbis.data()), oggVorbis.size(), "rb")) {
    if (source == nullptr || ov_open(source, &file, nullptr, 0) != 0) {
      // `ov_open` takes over the file only when it succeeds, and a constructor that throws runs no
      // destructor, so the file is closed here.
      if (source != nullptr) std::fclose(source);
      Fail("the recording is not Ogg Vorbis");
    }
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() { ov_clear(&file); }  // Closes `source` too.

  std::FILE* source;
  OggVorbis_File file{};
};

SoundStream::Recording SoundStream::Check(std::string_view oggVorbis) {
  Decoder decoder(oggVorbis);
  const vorbis_info& info = *ov_info(&decoder.file, -1);
  if (info.channels != 2 || info.rate != kSampleRate) Fail("the recording is not stereo at {} Hz", kSampleRate);
  return {oggVorbis, ov_time_total(&decoder.file, -1)};
}

SoundStream::SoundStream(std::string_view oggVorbis, bool loop) : SoundStream(Check(oggVorbis), loop) {}

SoundStream::SoundStream(const Recording& recording, bool loop) : loop(loop), recording(recording) {}

SoundStream::~SoundStream() = default;

// Does nothing the second time. It takes no lock, so it must not run at the same time as `Read`.
void SoundStream::Prepare() {
  if (!decoder) decoder = std::make_unique<Decoder>(recording.oggVorbis);
}

void SoundStream::Read(std::span<Frame> frames) {
  std::ranges::fill(frames, Frame{});
  // Read once, so that a change from another thread cannot split this call between two states.
  const bool pausing = paused;
  // A pause is complete only when the gain has reached 0; until then decoding goes on so that the
  // sound can fade. Afterwards the position stands still.
  if (ended || (pausing && heardGain == 0)) return;

  // An effect keeps its attack. A loop starts in mid-wave, so it rises from silence.
  if (!started && !loop) heardGain = gain;
  started = true;
  Decode(frames);
  Shape(frames, pausing ? 0 : gain.load());
}

void SoundStream::Skip(double seconds) {
  if (paused || loop) return;
  skippedSeconds += seconds;
  if (skippedSeconds >= recording.seconds) ended = true;
}

void SoundStream::Decode(std::span<Frame> frames) {
  constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
  constexpr int kSigned = 1;
  Prepare();
  bool justRewound = false;
  // `ov_read` may give less than was asked for, so it is called until the buffer is full. 4096
  // bytes are 1024 frames.
  while (!frames.empty()) {
    const long bytes = ov_read(&decoder->file, reinterpret_cast<char*>(frames.data()),
                               static_cast<int>(frames.size_bytes()), kBigEndian, sizeof(int16_t), kSigned, nullptr);
    if (bytes > 0) {
      frames = frames.subspan(static_cast<size_t>(bytes) / sizeof(Frame));
      // Only sound clears this flag. A loop that yields nothing right after a rewind ends instead
      // of spinning for ever.
      justRewound = false;
    } else if (bytes == 0 && loop && !justRewound && ov_pcm_seek(&decoder->file, 0) == 0) {
      justRewound = true;
    } else {
      // Errors end the stream as well; the rest of the buffer keeps the silence that `Read` put
      // there.
      ended = true;
      return;
    }
  }
}

void SoundStream::Shape(std::span<Frame> frames, float targetGain) {
  const float wet = muffle;
  for (Frame& frame : frames) {
    // At most one step per frame, so going from 1 to 0 takes 441 frames, or 10 ms.
    heardGain = std::clamp(targetGain, heardGain - kGainStep, heardGain + kGainStep);
    for (size_t channel = 0; channel < frame.size(); ++channel) {
      const float dry = frame[channel];
      auto& [first, second] = lowPass[channel];
      // The filter runs even when `wet` is 0, so that its state follows the sound and muffling can
      // set in without a jump.
      first += (dry - first) * kLowPassFollow;
      second += (first - second) * kLowPassFollow;
      frame[channel] = static_cast<int16_t>(std::lerp(dry, second, wet) * heardGain);
    }
  }
}

}  // namespace quennet
