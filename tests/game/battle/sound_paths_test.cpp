// Every sound that the code plays by name must have been recorded; the packer checks only what the assets name.
#include <gmock/gmock.h>

#include <regex>

#include "base/files.h"
#include "engine/audio/audio.h"
#include "game/battle/card_looks.h"
#include "game/data/card_types.h"

namespace quennet {
namespace {

class SoundPaths : public testing::Test {
 protected:
  bool IsRecorded(std::string_view path) { return audio.CreateInstance(path).has_value(); }

  // Opens the shipped archive, so the packed resources must exist before these tests run; nothing
  // is played aloud.
  Audio audio{Archive::Open(ShippedFolder() / "resources.pak"), Audio::Output::Silent};
};

TEST_F(SoundPaths, EveryPathWrittenInTheCodeIsRecorded) {
  // Group 1 is the path without its quotes. Braces are excluded, so a literal with a {}
  // placeholder is passed over: its final path is known only at run time.
  static const std::regex kPath(R"re("(event:/[^"{}]+)")re");
  int found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(QUENNET_SOURCES)) {
    if (!entry.is_regular_file()) continue;
    // Kept in a variable because the regex iterators and their matches point into it.
    const std::string source = ReadFile(entry.path());
    for (std::sregex_iterator it(source.begin(), source.end(), kPath), end; it != end; ++it, ++found) {
      EXPECT_TRUE(IsRecorded((*it)[1].str())) << (*it)[1] << " in " << entry.path().filename();
    }
  }
  EXPECT_GT(found, 50);  // The sources were read.
}

TEST_F(SoundPaths, EveryCardFliesAndHitsAudibly) {
  constexpr int kLevels = 3;
  for (int weapon = 0; weapon < static_cast<int>(CardWeaponType::length); ++weapon) {
    // The bound is inclusive, unlike that of the weapons: length itself is passed as an element
    // too, and must give recorded sounds at all three levels.
    for (int element = 0; element <= static_cast<int>(CardElementType::length); ++element) {
      for (int level = 0; level < kLevels; ++level) {
        const CardFlySounds sounds =
            GetCardFlySfxEvents(static_cast<CardWeaponType>(weapon), static_cast<CardElementType>(element), level);
        for (const std::string& path : {sounds.fly, sounds.hit, sounds.elementHit}) {
          EXPECT_TRUE(IsRecorded(path)) << path;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quennet
