/*
 * Converts between text and sheets held by column. Reading is one pass in `ParseColumns`, where
 * the separators passed on a line give the column to which the next enclosed value is appended.
 * Rows are not tracked, so a value missing from a line moves up the later ones in its column.
 */
#include "framework/text/csv.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <ostream>

#include "base/text.h"

namespace quennet::CsvParser {
namespace {

// Deleting '\r' last turns "\r\n" into a single '\n'.
std::string WithPlainLineBreaks(std::string_view value) {
  return Replace(Replace(Replace(value, "\u2028", "\n"), "\u2029", "\n"), "\r", "");
}

}  // namespace

CsvSheet Parse(std::string_view text, char separator, char enclosing) {
  return ParseColumns(text, separator, enclosing, [](int) { return true; });
}

CsvSheet ParseColumns(std::string_view text, char separator, char enclosing, const std::function<bool(int)>& wanted) {
  const auto isValueEnd = [&](size_t at) {
    return at == text.size() || text[at] == separator || text[at] == '\n' || text[at] == '\r';
  };

  CsvSheet sheet;
  int column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == enclosing) {
      // A value runs to the first encloser that a separator or the end of a line follows. Those before it are its own.
      const bool kept = wanted(column);
      std::string value;
      size_t end = i;
      do {
        const size_t from = end + 1;
        end = std::min(text.find(enclosing, from), text.size());
        // Takes the encloser along, as it belongs to the value if the loop goes on. With ',' and
        // '"', the text `"a"b",` adds `a"` and then `b"`; the final one is popped below, leaving
        // `a"b`.
        if (kept) value += text.substr(from, end - from + 1);
      } while (end < text.size() && !isValueEnd(end + 1));
      // A value that is never closed is dropped, and the parse ends there.
      if (end == text.size()) break;
      while (sheet.columns.Count() <= column) sheet.columns.Add({});
      if (kept) {
        value.pop_back();
        std::erase(value, '\r');
        sheet.columns[column].values.Add(std::move(value));
      }
      // Resumes at the closing encloser, so separators and line breaks inside a value do not move
      // `column`.
      i = end;
    } else if (c == separator) {
      ++column;
    } else if (c == '\n') {
      column = 0;
    }
  }
  return sheet;
}

CsvSheet ParseFromStream(std::istream& stream, char separator, char enclosing) {
  return Parse(std::string(std::istreambuf_iterator<char>(stream), {}), separator, enclosing);
}

void WriteToStream(const CsvSheet& sheet, std::ostream& stream, char separator, char enclosing) {
  for (int row = 0; row < sheet.columns[0].values.Count(); ++row) {
    for (const CsvSheet::Column& column : sheet.columns) {
      stream << enclosing << WithPlainLineBreaks(column.values[row]) << enclosing << separator;
    }
    stream << '\n';
  }
}

}  // namespace quennet::CsvParser
