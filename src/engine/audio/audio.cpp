/*
 * Plays sound events by path. `CreateInstance` looks up an event's description and its recording
 * and makes a `State`, shared between the caller's handles and the mixer's list. Starting it gives
 * the device a `SoundStream`, and from then on `Audio::Update` moves fades and muffling along each
 * frame and drops what is finished and no longer held. When the `Audio` goes, it clears the
 * pointers in each `State`, which turns remaining handles invalid.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "engine/audio/sound_event.h"
#include "engine/platform/sound_device.h"

namespace quennet {
namespace {

constexpr float kFadeOutSeconds = 0.5F;
constexpr float kMuffleSeconds = 0.8F;

/// Also makes 0 of what is not a number.
float ClampToUnit(float value) { return value > 0 ? std::min(value, 1.0F) : 0; }

}  // namespace

/// Each recording of the resources, read through once when it is first played: a sound effect played again and again
/// does not read its decoder's set-up anew each time only to learn its length.
class CheckedRecordings {
 public:
  /// The bytes are the resources', which stay where they are while the `Audio` lives.
  const SoundStream::Recording& Of(std::string_view oggVorbis) {
    // The key is the address of the bytes, not their content, so a lookup does not hash the
    // recording. If `Check` throws, nothing is stored.
    auto found = checked.find(oggVorbis.data());
    if (found == checked.end()) found = checked.emplace(oggVorbis.data(), SoundStream::Check(oggVorbis)).first;
    return found->second;
  }

 private:
  std::unordered_map<const char*, SoundStream::Recording> checked;
};

// `stream` is set from a successful start until the end, a halt or a completed fade; the other
// members outlast it, so an instance can be started again.
struct SoundInstance::State {
  // Starting again begins from the top. `Apply` comes before `Add` so that the device gets the
  // stream with its volume, muffling and pause already set. If the device refuses it, the instance
  // counts as not playing.
  void Start() {
    Halt();
    stream = std::make_unique<SoundStream>(recordings->Of(recording), event.loop);
    Apply();
    if (!device->Add(*stream)) stream.reset();
  }

  void Halt() {
    // The device was given a reference to the stream, so it has to let go before the stream is
    // destroyed.
    if (stream) device->Remove(*stream);
    stream.reset();
    fadingOut = false;
    fade = 1;
  }

  void Update(float deltaTime) {
    if (!stream) return;
    // The fade is linear: with frames of 0.25 s it goes from 1 to 0.5 to 0, and the instance
    // halts.
    if (fadingOut) fade -= deltaTime / kFadeOutSeconds;
    const float muffleStep = deltaTime / kMuffleSeconds;
    // Moves towards the target by at most one step and never past it: from 0 to a target of 1, a
    // frame of 0.2 s gives 0.25. `deltaTime` must not be negative, or the bounds would cross.
    muffle = std::clamp(targetMuffle, muffle - muffleStep, muffle + muffleStep);
    if (stream->ended || fade <= 0) Halt();
    Apply();
  }

  // Copies the settings to the stream's atomic members, through which the thread that reads it
  // sees them.
  void Apply() const {
    if (!stream) return;
    stream->gain = volume * fade;
    stream->muffle = muffle;
    stream->paused = paused;
  }

  std::string path;
  SoundEvent event;
  // Points into the mixer's resources, so it is good only while the `Audio` lives.
  std::string_view recording;
  /// Both null once the `Audio` is gone.
  SoundDevice* device = nullptr;
  CheckedRecordings* recordings = nullptr;
  std::unique_ptr<SoundStream> stream;
  bool paused = false;
  bool fadingOut = false;
  float volume = 1;
  float fade = 1;
  float muffle = 0;
  float targetMuffle = 0;
};

bool SoundInstance::IsValid() const { return state && state->device != nullptr; }

std::string SoundInstance::EventPath() const { return IsValid() ? state->path : ""; }

// An instance that is fading out no longer counts as playing, though `IsSounding` still holds for
// it.
bool SoundInstance::IsPlaying() const { return IsValid() && state->stream && !state->fadingOut; }

bool SoundInstance::IsSounding() const { return IsValid() && state->stream && !state->paused; }

void SoundInstance::Start() {
  if (IsValid()) state->Start();
}

void SoundInstance::Stop(StopMode mode) {
  if (!IsValid()) return;
  // A paused instance is halted at once, as a fade could not be heard.
  if (mode == StopMode::AllowFadeOut && state->stream && !state->paused) {
    state->fadingOut = true;
  } else {
    state->Halt();
  }
  // Otherwise the next `Start` would begin paused, since `Halt` leaves `paused` alone.
  state->paused = false;
}

void SoundInstance::SetPaused(bool paused) {
  if (!IsValid()) return;
  state->paused = paused;
  state->Apply();
}

void SoundInstance::SetVolume(float volume) {
  if (!IsValid()) return;
  state->volume = ClampToUnit(volume);
  state->Apply();
}

void SoundInstance::SetParameter(std::string_view name, float value) {
  // An event without a parameter stores an empty name, which an empty `name` would match. Only the
  // target is set; `Update` brings the sound there gradually.
  if (IsValid() && !name.empty() && name == state->event.lowPassParameter) state->targetMuffle = ClampToUnit(value);
}

float SoundInstance::GetParameter(std::string_view name) const {
  return IsValid() && !name.empty() && name == state->event.lowPassParameter ? state->targetMuffle : 0;
}

// The mixer's list still holds the `State`, so the sound goes on.
void SoundInstance::Release() { state.reset(); }

struct Audio::Mixer {
  std::optional<std::string_view> FindSound(std::string_view path) const {
    return resources.Find(ResourceKey(ResourceKind::Sound, path));
  }

  std::optional<std::string_view> FindEvent(std::string_view path) const {
    // Recordings are kept under the same resource kind; without the prefix check one could be
    // taken for an event's description.
    if (!path.starts_with(kEventPrefix)) return std::nullopt;
    if (const auto exact = FindSound(path)) return exact;
    for (const std::string& pattern : patterns) {
      if (MatchesEventPath(pattern, path)) return FindSound(pattern);
    }
    return std::nullopt;
  }

  // Members are destroyed from the last to the first, so the device goes before the recordings and
  // the bytes they point to.
  Archive resources;
  std::vector<std::string> patterns;
  CheckedRecordings recordings;
  std::unique_ptr<SoundDevice> device;
  std::vector<std::shared_ptr<SoundInstance::State>> instances;
};

Audio::Audio(Archive resources, Output output) : mixer(std::make_unique<Mixer>()) {
  mixer->resources = std::move(resources);
  for (const std::string& path : mixer->resources.NamesAfter(ResourceKey(ResourceKind::Sound, ""))) {
    if (Contains(path, "*")) mixer->patterns.push_back(path);
  }
  if (output == Output::Device) mixer->device = OpenSdlSoundDevice();
  if (!mixer->device) mixer->device = OpenSilentSoundDevice();
}

Audio::~Audio() {
  for (const auto& instance : mixer->instances) {
    // `Halt` needs the device, so it comes before the pointers are cleared.
    instance->Halt();
    instance->device = nullptr;
    instance->recordings = nullptr;
  }
}

std::optional<SoundInstance> Audio::CreateInstance(std::string_view path) {
  const auto description = mixer->FindEvent(path);
  if (!description) return std::nullopt;
  const SoundEvent event = SoundEvent::Parse(*description);
  const auto recording = mixer->FindSound(event.recording);
  // An unknown event is an ordinary answer, but an event whose recording is missing is an error in
  // the resources and throws.
  if (!recording) Fail("the recording of {} is missing", path);

  SoundInstance instance;
  instance.state = std::make_shared<SoundInstance::State>();
  instance.state->path = path;
  instance.state->event = event;
  instance.state->recording = *recording;
  instance.state->device = mixer->device.get();
  instance.state->recordings = &mixer->recordings;
  mixer->instances.push_back(instance.state);
  return instance;
}

void Audio::Update(float deltaTime) {
  // The device goes first, so that a stream it brings to its end is halted in this same frame.
  mixer->device->Advance(deltaTime);
  for (const auto& instance : mixer->instances) {
    instance->Update(deltaTime);
    // With no handle left, nothing could ever resume it.
    if (instance.use_count() == 1 && instance->paused) instance->Halt();
  }
  // A count of 1 means that only this list holds the instance. A stopped one with a handle stays,
  // as it may be started again.
  std::erase_if(mixer->instances, [](const auto& instance) { return instance.use_count() == 1 && !instance->stream; });
}

}  // namespace quennet
