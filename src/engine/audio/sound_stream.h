// A recording that is decoded as it is heard, so that nothing waits for it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace quennet {

/// One thread reads; any other may use the atomic members.
class SoundStream {
 public:
  using Frame = std::array<int16_t, 2>;

  /// The bytes must outlive the stream. Throws when they are not a recording.
  SoundStream(std::string_view oggVorbis, bool loop);
  ~SoundStream();

  /// Fills all of `frames`: with silence while paused and after the end.
  void Read(std::span<Frame> frames);
  /// Moves on as if that much had been read.
  void Skip(double seconds);

  const bool loop;
  std::atomic<float> gain = 1;
  /// From 0, as recorded, to 1, as through a wall.
  std::atomic<float> muffle = 0;
  std::atomic<bool> paused = false;
  std::atomic<bool> ended = false;

 private:
  struct Decoder;

  void Decode(std::span<Frame> frames);
  void Shape(std::span<Frame> frames, float targetGain);

  std::unique_ptr<Decoder> decoder;
  double skippedSeconds = 0;
  bool started = false;
  float heardGain = 0;
  /// For each channel, two one-pole stages.
  std::array<std::array<float, 2>, 2> lowPass{};
};

}  // namespace quennet
