// Where sound streams are heard: the computer's sound output, or nowhere.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/sound_stream.h"

namespace quennet {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  /// Starts to read the stream, which must live until it is removed. False when no more can be heard at once.
  virtual bool Add(SoundStream& stream) = 0;
  virtual void Remove(SoundStream& stream) = 0;
  /// The passing of time, for a device with no clock of its own.
  virtual void Advance(float /*seconds*/) {}
};

/// The streams that a device hears at once. A device with no output holds as many as the computer's would, so that
/// play without sound keeps what play with it keeps.
class StreamSlots {
 public:
  /// False when every slot that the stream may take is in use.
  bool Add(SoundStream& stream);
  void Remove(SoundStream& stream);
  /// Those in use, in the order of their slots.
  void Collect(std::vector<SoundStream*>& heard) const;

  static constexpr int kCount = 48;

 private:
  /// So that a flurry of effects cannot keep the music from starting.
  static constexpr int kKeptForLoops = 8;

  std::array<SoundStream*, kCount> streams{};
};

/// Null when the computer has no sound output. One may be open at a time.
std::unique_ptr<SoundDevice> OpenSdlSoundDevice();
/// Streams take their time on it but are never decoded.
std::unique_ptr<SoundDevice> OpenSilentSoundDevice();

}  // namespace quennet
