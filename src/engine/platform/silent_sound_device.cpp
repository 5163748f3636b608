#include <vector>

#include "engine/platform/sound_device.h"

namespace quennet {
namespace {

class SilentSoundDevice final : public SoundDevice {
 public:
  bool Add(SoundStream& stream) override {
    streams.push_back(&stream);
    return true;
  }

  void Remove(SoundStream& stream) override { std::erase(streams, &stream); }

  void Advance(float seconds) override {
    for (SoundStream* stream : streams) stream->Skip(seconds);
  }

 private:
  std::vector<SoundStream*> streams;
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSilentSoundDevice() { return std::make_unique<SilentSoundDevice>(); }

}  // namespace quennet
