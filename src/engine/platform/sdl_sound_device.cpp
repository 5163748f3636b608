// SDL_mixer streams only one piece of music, and the game needs several at once. So the game mixes its streams itself,
// in the hook that SDL_mixer gives the music, and SDL_mixer's own channels stay silent. Its channels would add up
// with a hard clip, where our mix bus leaves room and limits.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <mutex>
#include <vector>

#include "base/log.h"
#include "engine/audio/mix_bus.h"
#include "engine/audio/sound_event.h"
#include "engine/platform/sound_device.h"

namespace quennet {
namespace {

constexpr int kBufferFrames = 1024;

/// The sound library under SDL's ALSA backend prints each device that it fails to open on stderr, so that a machine
/// without a sound card shows a page of errors before the game plays on in silence, as it should. While the device
/// is opened, that library reports to a handler that says nothing; what it reports later goes to stderr again.
class QuietAlsa {
 public:
  QuietAlsa() {
    if (!library) return;
    setHandler = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&Ignore);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;
  ~QuietAlsa() {
    if (setHandler) setHandler(nullptr);
    if (library) dlclose(library);
  }

 private:
  using Handler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
  using SetHandler = int (*)(Handler);

  static void Ignore(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...) {}

  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  SetHandler setHandler = nullptr;
};

class SdlSoundDevice final : public SoundDevice {
 public:
  SdlSoundDevice() {
    heard.reserve(StreamSlots::kCount);
    Mix_HookMusic(&SdlSoundDevice::Fill, this);
  }
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;
  ~SdlSoundDevice() override {
    Mix_HookMusic(nullptr, nullptr);  // Waits for the mixer's thread.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Add(SoundStream& stream) override {
    stream.Prepare();
    const std::scoped_lock lock(mutex);
    return streams.Add(stream);
  }

  /// Once it returns, the mixer's thread has stopped reading the stream.
  void Remove(SoundStream& stream) override {
    const std::scoped_lock lock(mutex);
    streams.Remove(stream);
  }

 private:
  /// On the mixer's thread.
  static void SDLCALL Fill(void* device, Uint8* bytes, int length) {
    static_cast<SdlSoundDevice*>(device)->Fill(
        {reinterpret_cast<SoundStream::Frame*>(bytes), static_cast<size_t>(length) / sizeof(SoundStream::Frame)});
  }

  void Fill(std::span<SoundStream::Frame> frames) {
    const std::scoped_lock lock(mutex);
    streams.Collect(heard);
    bus.Mix(heard, frames);
  }

  std::mutex mutex;
  StreamSlots streams;
  std::vector<SoundStream*> heard;
  MixBus bus;
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSdlSoundDevice() {
  constexpr int kNoFormatChanges = 0;
  const QuietAlsa quiet;
  const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (initialised && Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, kNoFormatChanges) == 0) {
    return std::make_unique<SdlSoundDevice>();
  }
  Log::Info("Playing without sound: {}", SDL_GetError());
  if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return nullptr;
}

}  // namespace quennet
