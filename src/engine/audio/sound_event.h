// How a sound event is kept among the resources: a short description under its path, and a recording that it names.
#pragma once

#include <string>
#include <string_view>

namespace quennet {

/// Every recording is stereo at this rate.
constexpr int kSampleRate = 44100;
constexpr std::string_view kEventPrefix = "event:/";

struct SoundEvent {
  /// The path of a sound resource that holds Ogg Vorbis.
  std::string recording;
  bool loop = false;
  /// The parameter that muffles the event, if any.
  std::string lowPassParameter;

  std::string Serialize() const;
  static SoundEvent Parse(std::string_view text);
};

/// A `*` in the pattern stands for any text without a `/`.
bool MatchesEventPath(const std::string& pattern, std::string_view path);

}  // namespace quennet
