// Rich text taken apart into plain text and styled runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/maths.h"

namespace quennet {

struct TextStyle {
  /// Without one, the label's own.
  std::optional<Color> color;
  /// Relative to the label's font size.
  float scale = 1;
  bool heavy = false;
  bool italic = false;
};

struct Markup {
  struct Run {
    /// Byte offsets into `plain`.
    size_t begin, end;
    TextStyle style;
    /// The path of an inline sprite, which stands in `plain` as U+FFFC.
    std::string sprite;
  };

  /// What is not a known tag stays as text. `fontSize` is what absolute sizes are measured against.
  static Markup Parse(std::string_view text, float fontSize, bool readTags = true);

  std::string plain;
  std::vector<Run> runs;
};

}  // namespace quennet
