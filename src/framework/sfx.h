// Sound effects at the player's chosen volume.
#pragma once

#include <string_view>

#include "engine/audio/audio.h"
#include "framework/singleton.h"

namespace quennet {

class SfxMgr : public ComponentSingleton<SfxMgr> {
 public:
  /// Plays the event once. An unknown path is a warning.
  void PlaySfx(std::string_view path) const;

  /// From 0 to 1. The game keeps it at the player's setting.
  float volume_sfx = 0.5f;
};

/// Plays one sound event at a time, until its node is deactivated.
class DervSfxLoop : public Component {
 public:
  void PlayNewEvent(std::string_view path);
  bool IsPlaying() const { return _playing.IsPlaying(); }

 private:
  void OnDisable() override { _stopPlayingSfx(); }
  void _stopPlayingSfx();

  SoundInstance _playing;
};

}  // namespace quennet
