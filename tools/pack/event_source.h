// Reads the scripts of story events.
#pragma once

#include "base/dictionary.h"
#include "pack/packer.h"

namespace quennet {

struct SourceLine {
  std::string text;
  Place place;
};

struct EventRowSource {
  /// A line of dialogue or a command; empty in a row that only has config lines.
  SourceLine line;
  List<SourceLine> config;
};

struct EventSource {
  int id = 0;
  Place place;
  Dictionary<int, EventRowSource> rows;
};

/// A row's text, cut so that a translation replaces the words and never the command around them.
struct EventRowText {
  explicit EventRowText(const std::string& text);

  /// Why a translation may not stand for `words`; empty when it may.
  std::string FaultOf(const std::string& translation) const;
  std::string With(const std::string& translation) const { return before + translation + after; }

  std::string before, words, after;
};

/// The row that "go#end" jumps to. No event has it, so the jump closes the event.
inline constexpr int kEndRow = -1;

List<EventSource> ReadEventSources(Packer& packer);

}  // namespace quennet
