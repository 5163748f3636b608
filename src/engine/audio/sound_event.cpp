/*
 * Writes and reads sound events as three lines of text, and matches event paths against patterns.
 */
#include "engine/audio/sound_event.h"

#include <fnmatch.h>

#include "base/text.h"

namespace quennet {

std::string SoundEvent::Serialize() const { return recording + (loop ? "\nloop\n" : "\nonce\n") + lowPassParameter; }

// `text` needs all three lines, though the last may be empty.
SoundEvent SoundEvent::Parse(std::string_view text) {
  const List<std::string> lines = Split(text, '\n');
  return {lines[0], lines[1] == "loop", lines[2]};
}

bool MatchesEventPath(const std::string& pattern, std::string_view path) {
  return fnmatch(pattern.c_str(), std::string(path).c_str(), FNM_PATHNAME) == 0;
}

}  // namespace quennet
