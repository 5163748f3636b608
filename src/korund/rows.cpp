#include "korund/rows.h"

#include <fmt/format.h>

#include <set>
#include <sstream>

namespace quennet::korund {
namespace {

using Json = nlohmann::ordered_json;
using Event = Json::parse_event_t;

// The depths at which the parser meets a row and its fields.
constexpr int kRowDepth = 1;
constexpr int kFieldDepth = 2;

/// Tells the line that a parser has reached in a text.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : stream(std::string(text)), _text(text) {}

  int Line() {
    // The last byte read may be a line feed that only ended a token.
    const auto read = static_cast<size_t>(stream.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
    for (; _counted + 1 < read; ++_counted) _line += _text[_counted] == '\n';
    return _line;
  }

  std::istringstream stream;

 private:
  std::string_view _text;
  size_t _counted = 0;
  int _line = 1;
};

}  // namespace

std::vector<Row> ReadRows(std::string_view text) {
  LineCounter input(text);
  std::vector<Row> rows;
  std::set<std::string> keys;

  const auto follow = [&](int depth, Event event, Json& value) {
    const auto require = [&](bool ok, const std::string& message) {
      if (!ok) throw CatalogueError(input.Line(), message);
    };
    if (depth < kRowDepth) {
      require(event == Event::array_start || event == Event::array_end, "expected an array of rows");
    } else if (depth == kRowDepth && event == Event::object_end) {
      rows.back().fields = value;
    } else if (depth == kRowDepth) {
      require(event == Event::object_start, "a row must be an object");
      rows.push_back({input.Line(), {}});
      keys.clear();
    } else if (event == Event::key) {
      require(keys.insert(value.get<std::string>()).second, fmt::format("{} is given twice", value.dump()));
    } else {
      const bool nests = event == Event::object_start || (event == Event::array_start && depth > kFieldDepth);
      require(!nests, "a field holds a plain value or a list of them");
    }
    return true;
  };

  try {
    std::ignore = Json::parse(input.stream, follow, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::exception& error) {
    throw CatalogueError(input.Line(), error.what());
  }
  return rows;
}

}  // namespace quennet::korund
