/*
 * Turns one sheet of an .xlsx file into text cells, and the event sheet into JSON rows. The zip is
 * opened once, its shared strings are loaded, the wanted tab is traced through the workbook's
 * relationships to its XML part, and the cells go into a sparse map that Excel2Json walks in row
 * order. A missing or damaged part throws, so no partial sheet is returned.
 */
#include "game/data/workbook.h"

#include <minizip/unzip.h>

#include <array>
#include <pugixml.hpp>

#include "base/dictionary.h"
#include "base/error.h"
#include "base/json.h"
#include "base/numbers.h"

namespace quennet {
namespace {

// Limits the unpacked bytes of one part. Reading stops once this is reached, and as the last count
// is then above 0, Read reports damage instead of parsing a cut-off part.
constexpr size_t kLargestPart = 64 << 20;

/// A workbook is a zip file of XML parts.
class Package {
 public:
  explicit Package(const Path& file) : zip(unzOpen64(file.c_str()), unzClose) {
    if (!zip) Fail("{} is not a workbook", file.string());
  }

  bool Has(const std::string& part) const { return unzLocateFile(zip.get(), part.c_str(), 1) == UNZ_OK; }

  pugi::xml_document Read(const std::string& part) const {
    // Has also makes the part the zip's current file, which is what unzOpenCurrentFile opens, so
    // it must run first.
    if (!Has(part) || unzOpenCurrentFile(zip.get()) != UNZ_OK) Fail("the workbook has no {}", part);
    std::string bytes;
    std::array<char, 4096> buffer{};
    int count = 0;
    while (bytes.size() < kLargestPart && (count = unzReadCurrentFile(zip.get(), buffer.data(), buffer.size())) > 0) {
      bytes.append(buffer.data(), count);
    }

    pugi::xml_document document;
    // A count of 0 is the end of the part and a negative one is an error. Closing after a full
    // read also checks the CRC.
    const bool whole = unzCloseCurrentFile(zip.get()) == UNZ_OK && count == 0;
    // Whitespace that is a node's only content is kept, so a text of one space stays a space.
    if (!whole ||
        !document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) {
      Fail("the workbook's {} is damaged", part);
    }
    return document;
  }

 private:
  std::unique_ptr<void, int (*)(unzFile)> zip;
};

// Goes from the tab's position to a relationship id, and from that id to a target.
// "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml", while "/xl/worksheets/sheet2.xml"
// only loses its slash, as the zip's names have none in front.
std::string SheetPart(const Package& package, int index) {
  List<std::string> relationIds;
  const pugi::xml_document workbook = package.Read("xl/workbook.xml");
  for (const pugi::xml_node sheet : workbook.child("workbook").child("sheets").children("sheet")) {
    relationIds.Add(sheet.attribute("r:id").value());
  }
  if (!relationIds.HasIndex(index)) Fail("the workbook has no sheet {}", index + 1);

  const pugi::xml_document relations = package.Read("xl/_rels/workbook.xml.rels");
  const std::string target = relations.child("Relationships")
                                 .find_child_by_attribute("Id", relationIds[index].c_str())
                                 .attribute("Target")
                                 .value();
  return target.starts_with('/') ? target.substr(1) : "xl/" + target;
}

/// A string is one piece of text, or several runs in different styles.
std::string StringOf(pugi::xml_node item) {
  std::string text = item.child_value("t");
  for (const pugi::xml_node run : item.children("r")) text += run.child_value("t");
  return text;
}

List<std::string> SharedStrings(const Package& package) {
  constexpr const char* kPart = "xl/sharedStrings.xml";
  List<std::string> strings;
  if (!package.Has(kPart)) return strings;
  const pugi::xml_document table = package.Read(kPart);
  // Cells refer to these strings by position, so empty ones are added too.
  for (const pugi::xml_node item : table.child("sst").children("si")) strings.Add(StringOf(item));
  return strings;
}

std::string CellText(pugi::xml_node cell, const List<std::string>& sharedStrings) {
  const std::string_view type = cell.attribute("t").value();
  if (type == "s") return sharedStrings[ParseInt(cell.child_value("v"))];
  return type == "inlineStr" ? StringOf(cell.child("is")) : cell.child_value("v");
}

/// "AB12" is in column 27.
int ColumnOf(std::string_view reference) {
  constexpr size_t kMostLetters = 3;
  int column = 0;
  // For "AB12" the slice is "AB1": A gives 1, B gives 1 * 26 + 2 = 28, the digit is skipped, and
  // 28 - 1 is 27.
  for (const char letter : reference.substr(0, kMostLetters)) {
    if (letter >= 'A' && letter <= 'Z') column = column * 26 + (letter - 'A' + 1);
  }
  return column - 1;
}

}  // namespace

Worksheet ReadWorksheet(const Path& file, int index) {
  const Package package(file);
  const List<std::string> sharedStrings = SharedStrings(package);
  const pugi::xml_document source = package.Read(SheetPart(package, index));

  // A row or cell that does not say where it is follows the one before.
  Worksheet sheet;
  unsigned rowNumber = 0;
  for (const pugi::xml_node row : source.child("worksheet").child("sheetData").children("row")) {
    rowNumber = row.attribute("r").as_uint(rowNumber + 1);
    int column = -1;
    for (const pugi::xml_node cell : row.children("c")) {
      column = cell.attribute("r") ? ColumnOf(cell.attribute("r").value()) : column + 1;
      std::string text = CellText(cell, sharedStrings);
      // Empty text makes no entry, so a row of blank cells is absent from the map and Excel2Json
      // does not ask it for an id.
      if (!text.empty()) sheet[static_cast<int>(rowNumber - 1)][column] = std::move(text);
    }
  }
  return sheet;
}

Json Excel2Json(const Path& file) {
  constexpr int kEventSheet = 1;
  constexpr int kHeadingRows = 6;
  enum Column { kMarker = 0, kId = 1, kText = 3, kCommands = 4 };

  Json rows = Json::array();
  for (auto& [index, cells] : ReadWorksheet(file, kEventSheet)) {
    if (index < kHeadingRows) continue;
    // Indexing a column that has no cell adds an empty string to this temporary map, so a row with
    // text but no id reaches the Fail below.
    if (cells[kMarker] == "END") break;
    if (cells[kId].empty()) Fail("row {} has no id", index + 1);
    rows.push_back({{"id", ParseInt(cells[kId])},
                    {"desc", cells[kText]},
                    {"desc_eng", ""},
                    {"desc_jpn", ""},
                    {"config", cells[kCommands]}});
  }
  return rows;
}

}  // namespace quennet
