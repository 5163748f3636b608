/*
 * Plays shipped recordings without a listener and checks what comes out. Tests of instances go
 * through Audio, whose silent output moves on when Update is given seconds, so minutes of play
 * pass at once. Tests of the sound itself skip Audio: they resolve an event to its recording, read
 * frames from a SoundStream or a MixBus, and compare peaks and slopes rather than stored samples.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/audio/mix_bus.h"
#include "engine/audio/sound_event.h"
#include "engine/audio/sound_stream.h"
#include "engine/platform/sound_device.h"

namespace quennet {
namespace {

constexpr std::string_view kClick = "event:/sfx/sfx_ui_click_normal";
constexpr std::string_view kFightMusic = "event:/bgm/battle/bgm_battle_normal";

class AudioTest : public testing::Test {
 protected:
  // Takes two lookups: the path finds the event's description, and the recording named there is
  // the key of the sound data.
  std::string_view Recording(std::string_view path) const {
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a sound that the resources lack throws, and fails the test
    const SoundEvent event = SoundEvent::Parse(resources.Find(ResourceKey(ResourceKind::Sound, path)).value());
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): as above
    return resources.Find(ResourceKey(ResourceKind::Sound, event.recording)).value();
  }

  // Reading moves the stream on, so successive calls return successive stretches of the sound.
  static std::vector<SoundStream::Frame> Read(SoundStream& stream, double seconds) {
    std::vector<SoundStream::Frame> frames(static_cast<size_t>(seconds * kSampleRate));
    stream.Read(frames);
    return frames;
  }

  static int Peak(const std::vector<SoundStream::Frame>& frames) {
    int peak = 0;
    for (const SoundStream::Frame& frame : frames) peak = std::max({peak, std::abs(frame[0]), std::abs(frame[1])});
    return peak;
  }

  /// How fast the wave moves: it grows with both loudness and brightness.
  static double Slope(const std::vector<SoundStream::Frame>& frames) {
    // The left channel is enough here. Frames of 0, 3 and 1 give (3 + 2) / 3; a constant signal
    // gives 0, and so does silence. The frames must not be empty, or this divides zero by zero.
    double sum = 0;
    for (size_t i = 1; i < frames.size(); ++i) sum += std::abs(frames[i][0] - frames[i - 1][0]);
    return sum / static_cast<double>(frames.size());
  }

  // Declared before the audio, which is built from it and so is also destroyed first.
  Archive resources = Archive::Open(ShippedFolder() / "resources.pak");
  Audio audio{resources, Audio::Output::Silent};
};

TEST_F(AudioTest, FindsEventsByPathOrPattern) {
  EXPECT_EQ(audio.CreateInstance(kClick).value().EventPath(), kClick);
  EXPECT_TRUE(audio.CreateInstance("event:/Enemy/987/enemy_987_walk"));
  // The last path has the digits 9, 8 and 7 too, but spread over folders, which must not match as
  // 987 does.
  for (const char* path : {"", "event:/sfx/nothing", "event:/Enemy/9/8/enemy_7_walk"}) {
    EXPECT_FALSE(audio.CreateInstance(path)) << path;
  }
}

TEST_F(AudioTest, EffectsOverlapAndEndWhileMusicAndPausedSoundsGoOn) {
  SoundInstance first = audio.CreateInstance(kClick).value();
  SoundInstance second = audio.CreateInstance(kClick).value();
  SoundInstance music = audio.CreateInstance(kFightMusic).value();
  EXPECT_FALSE(first.IsPlaying());
  for (SoundInstance* instance : {&first, &second, &music}) instance->Start();
  // A paused sound still counts as playing, and time does not use it up.
  second.SetPaused(true);

  audio.Update(0.01F);
  EXPECT_TRUE(first.IsPlaying());
  // Ten minutes outlast the click, while the music has to loop to be still playing.
  audio.Update(600);
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_TRUE(music.IsPlaying());

  // A stopped instance reports that it no longer plays at once, even while its fade is under way.
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  music.Start();
  audio.Update(1);
  EXPECT_TRUE(music.IsPlaying()) << "starting again cancels the fade";
}

TEST_F(AudioTest, AnEffectPlayedAgainEndsAtItsOwnLengthEachTime) {
  // Its length is read once, when it is first played, and kept for the times after.
  const double seconds = SoundStream::Check(Recording(kClick)).seconds;
  ASSERT_GT(seconds, 0.01);
  SoundInstance click = audio.CreateInstance(kClick).value();
  SoundInstance another = audio.CreateInstance(kClick).value();
  // Each round runs to 0.9 and then 1.1 of the length, so an end that is early or late by more
  // than a tenth fails. The first click comes round again to show that a replay starts from zero.
  for (SoundInstance* each : {&click, &another, &click}) {
    each->Start();
    audio.Update(static_cast<float>(seconds * 0.9));
    EXPECT_TRUE(each->IsPlaying());
    audio.Update(static_cast<float>(seconds * 0.2));
    EXPECT_FALSE(each->IsPlaying());
  }
}

TEST_F(AudioTest, AnyDeviceOrNoneWillDoAndHandlesMayOutliveIt) {
  std::vector<int> effectsHeard;
  for (const char* driver : {"dummy", "no-such-driver"}) {
    // Set before the Audio is made, since SDL reads the driver's name when it starts its sound.
    setenv("SDL_AUDIODRIVER", driver, 1);
    const LogHook hook([](const LogEntry& entry) { EXPECT_FALSE(entry.IsError()) << entry.message; });
    // Outside the block below, so that the handle is still there when its Audio has been
    // destroyed.
    SoundInstance music;
    {
      Audio heard(resources, Audio::Output::Device);
      std::vector<SoundInstance> clicks(100);
      for (SoundInstance& click : clicks) {
        click = heard.CreateInstance(kClick).value();
        click.Start();
      }
      effectsHeard.push_back(static_cast<int>(std::ranges::count_if(clicks, &SoundInstance::IsPlaying)));
      music = heard.CreateInstance(kFightMusic).value();
      music.Start();
      EXPECT_TRUE(music.IsPlaying()) << driver;
    }
    // Starting a sound whose Audio is gone must do no harm, and leaves the handle invalid.
    music.Start();
    EXPECT_FALSE(music.IsValid());
  }
  unsetenv("SDL_AUDIODRIVER");
  // Without an output as many are kept as with one, so that silent play holds no more than heard play.
  EXPECT_EQ(effectsHeard[0], effectsHeard[1]);
  // Strictly fewer, so that a crowd of effects leaves room for the music, which is started after
  // them.
  EXPECT_LT(effectsHeard[0], StreamSlots::kCount);
}

TEST_F(AudioTest, WithoutASoundCardTheGamePlaysOnQuietly) {
  // Where ALSA finds no card, its library would print its failures on stderr; where it finds one, nothing fails.
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  // The capture spans both the making and the destruction of the Audio, so that messages from
  // either are seen.
  testing::internal::CaptureStderr();
  { const Audio heard(resources, Audio::Output::Device); }
  const std::string printed = testing::internal::GetCapturedStderr();
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(printed.find("ALSA"), std::string::npos) << printed;
}

TEST_F(AudioTest, VolumeMufflingAndPauseAreHeard) {
  // Three streams of one recording, all read from its start, so that their slopes differ by the
  // settings alone.
  SoundStream plain(Recording(kFightMusic), true);
  SoundStream quiet(Recording(kFightMusic), true);
  SoundStream muffled(Recording(kFightMusic), true);
  quiet.gain = 0.5F;
  muffled.muffle = 1;
  const double slope = Slope(Read(plain, 2));
  // Half the gain halves each step between samples; the tolerance leaves room for rounding to
  // whole numbers.
  EXPECT_NEAR(Slope(Read(quiet, 2)) / slope, 0.5, 0.02);
  EXPECT_LT(Slope(Read(muffled, 2)) / slope, 0.4);

  SoundStream muted(Recording(kClick), false);
  muted.gain = 0;
  EXPECT_EQ(Slope(Read(muted, 0.5)), 0);

  plain.paused = true;
  // Discarded, so that the change to silence may take a moment before silence is demanded.
  Read(plain, 0.02);
  EXPECT_EQ(Slope(Read(plain, 0.1)), 0);
  plain.paused = false;
  EXPECT_GT(Slope(Read(plain, 0.1)), 0);
}

TEST_F(AudioTest, TheMixPassesOneSoundAsItIsAndLimitsManyWithoutClipping) {
  SoundStream alone(Recording(kFightMusic), true);
  // A second stream of the same recording, because mixing uses up the frames of the first.
  SoundStream reference(Recording(kFightMusic), true);
  MixBus bus;
  std::vector<SoundStream::Frame> mixed(size_t{2} * kSampleRate);
  SoundStream* const one[] = {&alone};
  bus.Mix(one, mixed);
  const auto expected = Read(reference, 2);
  EXPECT_TRUE(mixed == expected) << "a sound alone is neither scaled nor limited";

  // Owns the streams, whose addresses stay the same while the vector grows.
  std::vector<std::unique_ptr<SoundStream>> crowd;
  std::vector<SoundStream*> streams;
  // Twelve copies in step add up peak on peak, the hardest case for the limiter.
  for (int i = 0; i < 12; ++i) {
    crowd.push_back(std::make_unique<SoundStream>(Recording(kFightMusic), true));
    streams.push_back(crowd.back().get());
  }
  bus.Mix(streams, mixed);
  EXPECT_LE(Peak(mixed), MixBus::kCeiling);
  EXPECT_GT(Peak(mixed), Peak(expected)) << "the crowd is louder than one, though not twelve times";
  EXPECT_GT(Slope(mixed), Slope(expected));
}

TEST_F(AudioTest, ALoopRepeatsToTheSample) {
  // Must hold a whole number of the loop's rounds, or the stretches compared would begin at
  // different places.
  constexpr double kLength = 2;
  SoundStream stream(Recording("event:/gift/gift04/part2"), true);
  // The first pass is skipped, so that both stretches compared come after the loop has gone round.
  Read(stream, kLength);
  const auto second = Read(stream, kLength);
  // Two silent stretches would be equal too, so the sound has to move.
  EXPECT_GT(Slope(second), 0);
  EXPECT_TRUE(Read(stream, kLength) == second);
}

}  // namespace
}  // namespace quennet
