// SDL_mixer streams only one piece of music, and the game needs several at once. So each stream gets an ordinary
// channel that loops silence, and an effect on that channel writes the stream over it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "base/log.h"
#include "engine/audio/sound_event.h"
#include "engine/platform/sound_device.h"

namespace quennet {
namespace {

constexpr int kChannels = 48;
/// So that a flurry of effects cannot keep the music from starting.
constexpr int kChannelsKeptForLoops = 8;
constexpr int kBufferFrames = 1024;
constexpr int kForever = -1;

void FillFromStream(int /*channel*/, void* samples, int bytes, void* stream) {
  using Frame = SoundStream::Frame;
  static_cast<SoundStream*>(stream)->Read({static_cast<Frame*>(samples), static_cast<size_t>(bytes) / sizeof(Frame)});
}

class SdlSoundDevice final : public SoundDevice {
 public:
  SdlSoundDevice() { Mix_AllocateChannels(kChannels); }
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;
  ~SdlSoundDevice() override {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Add(SoundStream& stream) override {
    const auto free = std::find(streams.begin() + (stream.loop ? 0 : kChannelsKeptForLoops), streams.end(), nullptr);
    if (free == streams.end()) return false;
    const int channel = static_cast<int>(free - streams.begin());
    if (Mix_PlayChannel(channel, &silence, kForever) != channel) return false;
    Mix_RegisterEffect(channel, FillFromStream, nullptr, &stream);
    *free = &stream;
    return true;
  }

  void Remove(SoundStream& stream) override {
    const auto found = std::ranges::find(streams, &stream);
    if (found == streams.end()) return;
    Mix_HaltChannel(static_cast<int>(found - streams.begin()));  // Waits for the mixer's thread and drops the effect.
    *found = nullptr;
  }

 private:
  std::array<Uint8, kBufferFrames * sizeof(SoundStream::Frame)> zeros{};
  Mix_Chunk silence{0, zeros.data(), sizeof(zeros), MIX_MAX_VOLUME};
  std::array<SoundStream*, kChannels> streams{};
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSdlSoundDevice() {
  constexpr int kNoFormatChanges = 0;
  const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (initialised && Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, kNoFormatChanges) == 0) {
    return std::make_unique<SdlSoundDevice>();
  }
  Log::Info("Playing without sound: {}", SDL_GetError());
  if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return nullptr;
}

}  // namespace quennet
