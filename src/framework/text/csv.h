// Column-oriented sheets as text, with the separator and the enclosing character chosen by the caller.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "base/list.h"

namespace quennet {

struct CsvSheet {
  struct Column {
    Column() = default;
    /// By convention a column's first value is its heading.
    explicit Column(std::string name) : values{std::move(name)} {}

    List<std::string> values;
  };

  List<Column> columns;
};

namespace CsvParser {

/// Never fails. Only enclosed values count. There are no escapes: an encloser ends its value only when the separator or
/// the end of a line follows.
CsvSheet Parse(std::string_view text, char separator, char enclosing);
/// As `Parse`, but keeps only the values of the columns, by number from 0, that `wanted` picks.
CsvSheet ParseColumns(std::string_view text, char separator, char enclosing, const std::function<bool(int)>& wanted);
CsvSheet ParseFromStream(std::istream& stream, char separator, char enclosing);
/// Throws on reaching a column that is shorter than the first.
void WriteToStream(const CsvSheet& sheet, std::ostream& stream, char separator, char enclosing);

}  // namespace CsvParser
}  // namespace quennet
