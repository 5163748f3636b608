/*
 * Reads event scripts into numbered rows with the commands that belong to them, and separates the
 * words of a row from the command around them for translation. Each file is read line by line, and
 * each line is handled under its own place, so that a mistake points to it. Commands attach to the
 * latest row, which is why the order of lines matters.
 */
#include "pack/event_source.h"

#include <regex>

#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/events/event_script.h"

namespace quennet {
namespace {

void ReadLine(EventSource& event, const std::string& line, const Place& place) {
  // A number alone makes a row with empty text. After the number there must be a space before the
  // text, so "12abc" is no row.
  static const std::regex rowLine(R"((\d+)(?:\s+(.*))?)");
  if (Contains(line, "`")) Fail("a text cannot hold a grave accent");
  std::smatch row;
  if (std::regex_match(line, row, rowLine)) {
    const int number = ParseInt(row.str(1));
    // Gaps are allowed, but an equal or lower number is not. This also keeps the row just read the
    // last one, to which the commands below it are added.
    if (!event.rows.Empty() && number <= event.rows.Keys().Last()) Fail("row numbers must rise");
    // A backslash followed by n becomes a line break, and the word "end" as a target becomes the
    // number of the end row. Command lines under a row are kept as written.
    const std::string text = Replace(Replace(row.str(2), "\\n", "\n"), "@go#end", fmt::format("@go#{}", kEndRow));
    event.rows.Set(number, {{text, place}, {}});
  } else if (line.starts_with('@') && !event.rows.Empty()) {
    event.rows[event.rows.Keys().Last()].config.Add({line, place});
  } else {
    Fail("expected a row number, or a command under a row");
  }
}

EventSource ReadEvent(Packer& packer, const Path& file) {
  // A file named "1203_market.event" has the id 1203.
  const std::optional<int> id = TryParseInt(Split(file.stem().string(), '_')[0]);
  if (!id) Fail("an event's name begins with its id");
  EventSource event{*id, {file}, {}};
  Place place{file, 0};
  for (const std::string& rawLine : Split(ReadFile(file), '\n')) {
    ++place.line;
    const std::string line = Trim(rawLine);
    // Blank lines and comments are skipped after being counted, so places match the file.
    if (!line.empty() && !line.starts_with('#')) packer.At(place, [&] { ReadLine(event, line, place); });
  }
  return event;
}

}  // namespace

// Splits the text so that `before`, `words` and `after` joined give it back. Plain text is all
// words, and a command that is neither a button nor a name is all `before`.
EventRowText::EventRowText(const std::string& text) {
  if (!text.starts_with('@')) {
    words = text;
    return;
  }
  const std::optional<EventCommand> command = EventCommand::Parse(text);
  if (!command || (!command->IsButton() && command->kind != EventCommand::Kind::Name)) {
    before = text;
    return;
  }
  before = text.substr(0, text.find('=') + 1);
  // A button's label ends at the next '@', where its action begins. The search starts at 1 to pass
  // over the '@' that opens the command. A name has no action and runs to the end.
  const size_t action = command->IsButton() ? std::min(text.find('@', 1), text.size()) : text.size();
  words = text.substr(before.size(), action - before.size());
  after = text.substr(action);
}

// Returns an empty string when the translation is fine, or else the first fault found.
std::string EventRowText::FaultOf(const std::string& translation) const {
  if (words.empty()) return "this row is a command, which is not translated";
  if (!before.empty()) return Contains(translation, "@") ? "translate only the name or label, without '@'" : "";
  if (translation.starts_with('@')) return "a line that begins with '@' would be taken for a command";
  for (const std::string_view mark : {"@Item", "@DescItem"}) {
    // Compares whether the mark occurs, not how often or where.
    if (Contains(words, mark) != Contains(translation, mark)) return fmt::format("{} must be used as in English", mark);
  }
  return "";
}

List<EventSource> ReadEventSources(Packer& packer) {
  List<EventSource> events;
  for (const Path& file : packer.Files("events", ".event")) {
    packer.At({file}, [&] {
      EventSource event = ReadEvent(packer, file);
      // The event read first keeps the id, and a later file with the same one is refused before it
      // is added.
      if (events.Any([&](const EventSource& other) { return other.id == event.id; }))
        Fail("event {} exists already", event.id);
      events.Add(std::move(event));
    });
  }
  return events;
}

}  // namespace quennet
