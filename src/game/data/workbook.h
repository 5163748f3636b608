// Reads .xlsx workbooks, for writers who draft events in a spreadsheet.
#pragma once

#include <map>
#include <string>

#include "base/files.h"
#include "base/json_fwd.h"

namespace quennet {

/// The cells that hold anything, as text, by row and then by column; both count from 0.
using Worksheet = std::map<int, std::map<int, std::string>>;

/// `index` counts the tabs from 0. Throws when the file is no workbook or has no such sheet.
Worksheet ReadWorksheet(const Path& file, int index);

/// The rows of one event from the second sheet: below six rows of headings, the id in column B, the text in D and the
/// commands in E, down to an "END" in column A.
Json Excel2Json(const Path& file);

}  // namespace quennet
