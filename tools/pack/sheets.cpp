/*
 * Turns a JSON data sheet into rows that each know the file and line they came from. The parsed
 * values carry no positions, so each file is gone through twice: parsed for the fields, then
 * scanned as text for the lines where rows open, and the two are matched by order. A file that
 * fails is reported, and the next one is still read.
 */
#include "pack/sheets.h"

#include <algorithm>

#include "base/error.h"

#include "game/data/json_fields.h"

namespace quennet {
namespace {

int LineAt(std::string_view text, size_t position) {
  return 1 + static_cast<int>(std::ranges::count(text.substr(0, position), '\n'));
}

/// The last position of the string or comment that starts at `start`, or `start` when none does.
size_t SkipStringOrComment(std::string_view text, size_t start) {
  const std::string_view rest = text.substr(start);
  if (rest.starts_with("//")) return std::min(text.find('\n', start), text.size());
  // The text has already been parsed, so the closing mark exists; without one, npos + 1 would wrap
  // to 0.
  if (rest.starts_with("/*")) return text.find("*/", start + 2) + 1;
  if (!rest.starts_with('"')) return start;
  // A backslash takes the next character with it, so an escaped quote does not end the string.
  size_t end = start + 1;
  while (text[end] != '"') end += text[end] == '\\' ? 2 : 1;
  return end;
}

/// The lines on which the rows of a well-formed sheet begin.
List<int> RowLines(std::string_view text) {
  List<int> lines;
  std::string open;
  for (size_t i = 0; i < text.size(); i = SkipStringOrComment(text, i) + 1) {
    // Tested before the brace joins `open`: in {"rows": [{"a": {}}]} the row begins at "{[", while
    // the inner object begins at "{[{" and is passed over.
    if (text[i] == '{' && (open == "[" || open == "{[")) lines.Add(LineAt(text, i));
    if (text[i] == '{' || text[i] == '[') open += text[i];
    if (text[i] == '}' || text[i] == ']') open.pop_back();
  }
  return lines;
}

void ReadRows(const Path& file, const std::string& text, List<SheetRow>& sheet) {
  const Json source = Json::parse(text, nullptr, true, true);
  const Json defaults = source.is_object() ? source.value("defaults", Json::object()) : Json::object();
  const Json& rows = source.is_object() ? source.at("rows") : source;
  if (!rows.is_array()) Fail("a sheet is an array of rows");

  const List<int> lines = RowLines(text);
  int index = 0;
  for (const Json& row : rows) {
    if (!row.is_object()) Fail("row {} is not an object", index + 1);
    Json fields = defaults;
    // The row's values win, and a nested object replaces its default whole: defaults {"a": 1, "b":
    // 2} under {"b": 3} give a 1 and b 3.
    fields.update(row);
    sheet.Add({std::move(fields), {file, lines[index++]}});
  }
}

}  // namespace

List<SheetRow> ReadSheet(Packer& packer, const std::string& name) {
  List<Path> files = packer.Files("data/" + name, ".json");
  if (const Path single = packer.sources / "data" / (name + ".json"); exists(single)) files.Insert(0, single);

  List<SheetRow> sheet;
  for (const Path& file : files) {
    const std::string text = ReadFile(file);
    try {
      ReadRows(file, text, sheet);
    } catch (const Json::parse_error& error) {
      // The parser counts bytes from 1, LineAt from 0.
      packer.Mistake({file, LineAt(text, error.byte - 1)}, error.what());
    } catch (const std::exception& exception) {
      // Rows added before the failing one stay in the sheet.
      packer.Mistake({file}, exception.what());
    }
  }
  return sheet;
}

List<std::string> SheetIds(Packer& packer, const std::string& name) {
  const char* column = name == "StageConfig" ? "stage" : "id";
  List<std::string> ids;
  for (const SheetRow& row : ReadSheet(packer, name)) ids.Add(StaticConfig::tryReadStringOrEmpty(row.fields, column));
  return ids;
}

}  // namespace quennet
