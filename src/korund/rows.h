// Reads the text of a rune catalogue into rows that remember their lines.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quennet::korund {

/// A mistake in a catalogue. Line 0 is the catalogue as a whole.
class CatalogueError : public std::runtime_error {
 public:
  CatalogueError(int line, const std::string& message) : std::runtime_error(message), line(line) {}

  int line;
};

struct Row {
  int line = 0;
  nlohmann::ordered_json fields;
};

/// The objects of a JSON array that may hold comments. Throws `CatalogueError`.
std::vector<Row> ReadRows(std::string_view text);

}  // namespace quennet::korund
