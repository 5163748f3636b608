// Where sound streams are heard: the computer's sound output, or nowhere.
#pragma once

#include <memory>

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

/// Null when the computer has no sound output. One may be open at a time.
std::unique_ptr<SoundDevice> OpenSdlSoundDevice();
/// Streams take their time on it but are never decoded.
std::unique_ptr<SoundDevice> OpenSilentSoundDevice();

}  // namespace quennet
