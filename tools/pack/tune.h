// The tunes of an ABC file, and how one becomes an Ogg Vorbis recording.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quennet {

struct Tune {
  std::vector<std::string> titles;
  int line = 0;                  ///< Of its `X:` field.
  std::string abc;               ///< Complete in itself: the file's header is worked in, and its names are left out.
  std::vector<int> sourceLines;  ///< For each line of `abc`, the line of the file that it came from.
  bool loop = false;
  float gainDb = 0;              ///< Relative to the loudness that all tunes are brought to.
  std::string lowPassParameter;  ///< The parameter that muffles it, if any.
};

struct TuneError : std::runtime_error {
  TuneError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
  int line;
};

/// Throws `TuneError`.
std::vector<Tune> ParseTunes(std::string_view source);

/// Equal for tunes whose recordings are equal.
std::string RecordingKey(const Tune& tune);

/// The bytes of the recording. Safe on several threads at once; throws `TuneError` where a line is to blame.
std::string RecordTune(const Tune& tune);

}  // namespace quennet
