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

  /// A recording that has been read through once: its bytes, which must outlive its streams, and its length.
  struct Recording {
    std::string_view oggVorbis;
    double seconds = 0;
  };
  /// Throws when the bytes are not a recording that can be heard.
  static Recording Check(std::string_view oggVorbis);

  /// The bytes must outlive the stream. Throws when they are not a recording.
  SoundStream(std::string_view oggVorbis, bool loop);
  /// Of a recording checked before: its decoder is made only once the stream is first heard, or `Prepare`d.
  SoundStream(const Recording& recording, bool loop);
  ~SoundStream();

  /// Makes the decoder now, on this thread, so that the thread that reads does not take the time.
  void Prepare();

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

  Recording recording;
  /// Null until the stream is first heard: a stream that only takes its time is never decoded.
  std::unique_ptr<Decoder> decoder;
  double skippedSeconds = 0;
  bool started = false;
  float heardGain = 0;
  /// For each channel, two one-pole stages.
  std::array<std::array<float, 2>, 2> lowPass{};
};

}  // namespace quennet
