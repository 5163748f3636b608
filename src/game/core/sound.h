// Sound effects, the two music channels, and their volumes.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "game/core/topic.h"

namespace quennet {

/// `Others` is the music of fights, shops, events and cut-scenes; while it plays, the map's is paused.
enum class BgmType { ALL, MapBgm, Others };

class Sound : public Topic {
 public:
  /// Starts with the stored volumes.
  explicit Sound(GameMain& game);

  /// Plays an event once. An unknown path only logs a warning.
  void PlaySfx(std::string_view path) const;
  void PlayClick() const { PlaySfx(sfx_ui_click_normal); }

  /// An empty path stops the channel; for `Others`, the map's music then resumes.
  void Bgm_Play(std::string_view path, BgmType channel);
  void Bgm_Pause(BgmType channel);
  void Bgm_Resume(BgmType channel);
  void Bgm_RefreshVolume();

  /// These apply the volume and store it.
  void SetBgmVolume(float volume);
  void SetSfxVolume(float volume);

  /// From 0 to 1.
  float volume_bgm;
  float volume_sfx;
  SoundInstance mapBgmPlaying;
  SoundInstance bgmPlaying;
  SoundInstance ambPlaying;

  std::string sfx_buff_effect;
  std::string sfx_cards_ready;
  std::string sfx_ui_click_normal;
  std::string sfx_ui_click_purchase;
  std::string sfx_ui_purchase_fail;

 private:
  SoundInstance StartMusic(std::string_view path) const;
};

/// `Game().sound->PlaySfx`.
void PlaySfx(std::string_view path);

}  // namespace quennet
