/*
 * Starts sounds at the volume `SfxMgr` holds at that moment, either released at once or kept in
 * `_playing` so they can be stopped.
 */
#include "framework/sfx.h"

namespace quennet {

void SfxMgr::PlaySfx(std::string_view path) const {
  auto sound = Audio::Get().CreateInstance(path);
  if (!sound) return Log::Warning("没有这个音效！[{}]", path);
  sound->SetVolume(volume_sfx);
  sound->Start();
  sound->Release();
}

void DervSfxLoop::PlayNewEvent(std::string_view path) {
  // Comes before the lookup, so an unknown path still stops the old sound.
  _stopPlayingSfx();
  const auto sound = Audio::Get().CreateInstance(path);
  if (!sound) return Log::Info("没有这个音效！{}", path);
  _playing = *sound;
  _playing.SetVolume(SfxMgr::Instance()->volume_sfx);
  _playing.Start();
}

void DervSfxLoop::_stopPlayingSfx() {
  _playing.Stop(SoundInstance::StopMode::AllowFadeOut);
  _playing.Release();
}

}  // namespace quennet
