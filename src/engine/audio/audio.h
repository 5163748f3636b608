// Sound events, played by path.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/archive.h"
#include "engine/service.h"

namespace quennet {

/// One playing of an event. Copies refer to the same playing, which goes on when they are gone. On an empty or
/// released handle every operation does nothing.
class SoundInstance {
 public:
  enum class StopMode { AllowFadeOut, Immediate };

  bool IsValid() const;
  /// The event's path; empty when the handle is not valid.
  std::string EventPath() const;
  /// Started, and neither stopped nor finished; a paused instance is still playing.
  bool IsPlaying() const;
  /// Heard now: started, not paused, and not yet faded out or finished.
  bool IsSounding() const;

  void Start();
  void Stop(StopMode mode = StopMode::AllowFadeOut);
  void SetPaused(bool paused);
  /// From 0 to 1.
  void SetVolume(float volume);
  void SetParameter(std::string_view name, float value);
  /// The value last set, from 0 to 1; 0 for a parameter that the event does not have.
  float GetParameter(std::string_view name) const;
  /// Lets the instance play out and makes this handle empty.
  void Release();

 private:
  friend class Audio;
  struct State;

  std::shared_ptr<State> state;
};

/// Music and ambience loop, as their scores say; every other event plays once.
class Audio : public Service<Audio> {
 public:
  enum class Output { Device, Silent };

  /// Having no sound device is no error: the result is then as with `Output::Silent`.
  Audio(Archive resources, Output output);
  ~Audio();

  /// A stopped instance, or nothing when there is no such event.
  std::optional<SoundInstance> CreateInstance(std::string_view path);
  /// Once a frame, with the unscaled frame time.
  void Update(float deltaTime);

 private:
  struct Mixer;

  std::unique_ptr<Mixer> mixer;
};

}  // namespace quennet
