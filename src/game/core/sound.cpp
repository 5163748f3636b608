/*
 * Plays sound events at the stored volumes and runs two music channels that take turns. A track
 * started for the other channel pauses the map's, which can go on later, while a new map track
 * stops the other's for good. An instance takes its volume as it starts, so later changes are
 * pushed to both music channels.
 */
#include "game/core/sound.h"

#include "engine/scene/scene.h"
#include "engine/services/prefs.h"
#include "engine/services/resources.h"
#include "framework/sfx.h"
#include "game/core/game_main.h"

namespace quennet {
namespace {

constexpr const char* kBgmVolumeKey = "volume_bgm";
constexpr const char* kSfxVolumeKey = "volume_sfx";
constexpr float kDefaultVolume = 0.5f;

/// Empty for an unknown event.
SoundInstance Start(std::string_view path, float volume) {
  std::optional<SoundInstance> instance = Audio::Get().CreateInstance(path);
  if (!instance) {
    WarnMissing(fmt::format("sound: 没有这个音效！[{}]", path));
    return {};
  }
  instance->SetVolume(volume);
  instance->Start();
  return *instance;
}

void Stop(SoundInstance& music) {
  music.Stop();
  music.Release();
}

}  // namespace

Sound::Sound(GameMain& game)
    : Topic(game),
      volume_bgm(Clamp01(Prefs::Get().GetFloat(kBgmVolumeKey, kDefaultVolume))),
      volume_sfx(Clamp01(Prefs::Get().GetFloat(kSfxVolumeKey, kDefaultVolume))) {
  Bind(sfx_buff_effect, "sfx_buff_effect");
  Bind(sfx_cards_ready, "sfx_cards_ready");
  Bind(sfx_ui_click_normal, "sfx_ui_click_normal");
  Bind(sfx_ui_click_purchase, "sfx_ui_click_purchase");
  Bind(sfx_ui_purchase_fail, "sfx_ui_purchase_fail");
}

// The instance is released at once and no handle is kept, so a later volume change does not reach
// it from here.
void Sound::PlaySfx(std::string_view path) const { Start(path, volume_sfx).Release(); }

SoundInstance Sound::StartMusic(std::string_view path) const { return Start(path, volume_bgm); }

void Sound::Bgm_Play(std::string_view path, BgmType channel) {
  if (channel == BgmType::Others) {
    // The old track stops even when the same path is asked for again, so that track starts over.
    Stop(bgmPlaying);
    mapBgmPlaying.SetPaused(!path.empty());
    if (!path.empty()) bgmPlaying = StartMusic(path);
  } else if (channel == BgmType::MapBgm) {
    // The same track goes on from where it was paused instead of starting over, and the other
    // channel is paused, not stopped.
    if (mapBgmPlaying.IsValid() && mapBgmPlaying.EventPath() == path) return Bgm_Resume(channel);
    // A track paused behind the other channel fades out as a playing one does, rather than breaking off.
    mapBgmPlaying.SetPaused(false);
    Stop(mapBgmPlaying);
    // With no new map track to make way for, the other channel is left as it is.
    if (path.empty()) return;
    mapBgmPlaying = StartMusic(path);
    Bgm_Play("", BgmType::Others);
  }
}

void Sound::Bgm_Pause(BgmType channel) {
  if (channel != BgmType::Others) mapBgmPlaying.SetPaused(true);
  if (channel != BgmType::MapBgm) bgmPlaying.SetPaused(true);
}

void Sound::Bgm_Resume(BgmType channel) {
  // Resuming one channel pauses the other, so a request for both changes nothing.
  if (channel == BgmType::ALL) return;
  mapBgmPlaying.SetPaused(channel != BgmType::MapBgm);
  bgmPlaying.SetPaused(channel != BgmType::Others);
}

void Sound::Bgm_RefreshVolume() {
  mapBgmPlaying.SetVolume(volume_bgm);
  bgmPlaying.SetVolume(volume_bgm);
}

void Sound::SetBgmVolume(float volume) {
  volume_bgm = volume;
  Prefs::Get().SetFloat(kBgmVolumeKey, volume);
  Bgm_RefreshVolume();
}

void Sound::SetSfxVolume(float volume) {
  SfxMgr::Instance()->volume_sfx = volume_sfx = volume;
  Prefs::Get().SetFloat(kSfxVolumeKey, volume);
}

void PlaySfx(std::string_view path) { Game().sound->PlaySfx(path); }

}  // namespace quennet
