/*
 * Passes time without output: Advance gathers the streams that hold slots and skips each one
 * forward by the elapsed seconds.
 */
#include <vector>

#include "engine/platform/sound_device.h"

namespace quennet {
namespace {

class SilentSoundDevice final : public SoundDevice {
 public:
  bool Add(SoundStream& stream) override { return streams.Add(stream); }

  void Remove(SoundStream& stream) override { streams.Remove(stream); }

  void Advance(float seconds) override {
    // Collect clears the vector first, so its storage is reused between calls.
    streams.Collect(heard);
    for (SoundStream* stream : heard) stream->Skip(seconds);
  }

 private:
  StreamSlots streams;
  std::vector<SoundStream*> heard;
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSilentSoundDevice() { return std::make_unique<SilentSoundDevice>(); }

}  // namespace quennet
