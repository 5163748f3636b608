/*
 * Packs tunes in ABC notation and checks the lines named in mistakes, the reuse of recordings and
 * the peak level. Pack writes to the same file name each time, so calling it twice with one folder
 * replaces the tune but keeps the cache. The cache test relies on this, while the mistake cases
 * take a new folder each.
 */
#include <gmock/gmock.h>

#include "engine/audio/sound_stream.h"
#include "pack/steps.h"

namespace quennet {
namespace {

Packer Pack(const Path& folder, std::string_view abc) {
  WriteFile(folder / "audio/sfx/test.abc", abc);
  Packer packer(folder, folder / "cache");
  PackSounds(packer);
  return packer;
}

TEST(PackSounds, AMistakeNamesItsLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"M:4/4\nL:1/4\n\nX:1\nT:a\n% comment\nK:C\nCDEF|\nCDE|CDEF|\n", "test.abc:9:"},
      {"X:1\nT:a\n%%sound gain loud\nK:C\nC\n", "test.abc:3:"},
      {"X:1\nT:a\n%%sound gain -20\nK:C\nC\n", "test.abc:3: error: a gain lies between"},
      {"X:1\nT:a\nK:C\nC\n\nD\n", "test.abc:6:"},
      {"M:none\n\nX:1\nT:a\nK:C\nz4\n", "test.abc:3: error: the tune is silent"},
  };
  for (const auto& [abc, mistake] : cases) {
    const TemporaryFolder folder;
    const Packer packer = Pack(folder.path, abc);
    ASSERT_EQ(packer.mistakes.Count(), 1) << abc;
    EXPECT_THAT(packer.mistakes[0], testing::HasSubstr(mistake));
  }
}

TEST(PackSounds, OnlyChangedNotesAreRecordedAgain) {
  const TemporaryFolder folder;
  Pack(folder.path, "X:1\nT:a\nM:none\nK:C\nC\n");
  const Path recording = std::filesystem::directory_iterator(folder.path / "cache/recordings")->path();
  // Marks the recording with a text that no real one has, so its reuse shows up in the resources.
  WriteFile(recording, "cached");
  const auto usesCache = testing::Contains(testing::Pair(testing::_, "cached"));

  // Number and title change but the notes do not, so the marked recording must come back under the
  // new event name.
  const Packer renamed = Pack(folder.path, "X:7\nT:*/b\nM:none\nK:C\nC\n");
  EXPECT_THAT(renamed.resources, usesCache);
  EXPECT_TRUE(renamed.Has(ResourceKind::Sound, "event:/sfx/any/b"));
  EXPECT_FALSE(renamed.Has(ResourceKind::Sound, "event:/sfx/a"));
  EXPECT_THAT(Pack(folder.path, "X:1\nT:a\nM:none\nK:C\nD\n").resources, testing::Not(usesCache));
}

TEST(PackSounds, EvenTheLoudestTuneIsRecordedBelowClipping) {
  const TemporaryFolder folder;
  // A lone crash is all peak: it meets the ceiling long before the loudness that the gain asks for.
  const Packer packer = Pack(folder.path, "X:1\nT:a\n%%sound gain 3\nM:none\nK:C\n[V:1] [I:MIDI=channel 10] ^C,\n");
  ASSERT_THAT(packer.mistakes, testing::IsEmpty());
  const auto recording = std::ranges::find_if(
      packer.resources, [](const auto& entry) { return entry.first.find("recordings/") != std::string::npos; });
  ASSERT_NE(recording, packer.resources.end());
  SoundStream stream(recording->second, false);
  // A short last read can leave only zeros or frames already counted in the buffer, so the peak
  // stays right.
  std::vector<SoundStream::Frame> frames(48000);
  int peak = 0;
  while (!stream.ended) {
    stream.Read(frames);
    for (const auto& frame : frames)
      peak = std::max({peak, std::abs(static_cast<int>(frame[0])), std::abs(static_cast<int>(frame[1]))});
  }
  // Silence would pass the check below.
  EXPECT_GT(peak, 0);
  // One decibel below full scale is 32767 * 10^(-1/20), about 29204.
  EXPECT_LE(peak, 29204);  // -1 dBFS
}

}  // namespace
}  // namespace quennet
