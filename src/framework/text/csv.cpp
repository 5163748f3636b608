#include "framework/text/csv.h"

#include <istream>
#include <iterator>
#include <ostream>

#include "base/text.h"

namespace quennet::CsvParser {
namespace {

enum class ReadState { WaitValue, InsideValue };

std::string WithPlainLineBreaks(std::string_view value) {
  return Replace(Replace(Replace(value, "\u2028", "\n"), "\u2029", "\n"), "\r", "");
}

}  // namespace

CsvSheet Parse(std::string_view text, char separator, char enclosing) {
  const auto isValueEnd = [&](size_t at) {
    return at == text.size() || text[at] == separator || text[at] == '\n' || text[at] == '\r';
  };

  CsvSheet sheet;
  ReadState state = ReadState::WaitValue;
  int column = 0;
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (state == ReadState::WaitValue) {
      if (c == enclosing) {
        state = ReadState::InsideValue;
      } else if (c == separator) {
        ++column;
      } else if (c == '\n') {
        column = 0;
      }
    } else if (c == enclosing && isValueEnd(i + 1)) {
      while (sheet.columns.Count() <= column) sheet.columns.Add({});
      sheet.columns[column].values.Add(std::exchange(value, {}));
      state = ReadState::WaitValue;
    } else if (c != '\r') {
      value += c;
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
