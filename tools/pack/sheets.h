// Reads the sources of a data sheet into rows that remember their places.
#pragma once

#include "base/json.h"
#include "pack/packer.h"

namespace quennet {

struct SheetRow {
  Json fields;
  Place place;
};

/// The rows of data/<name>.json and of the files in data/<name>/, with their defaults filled in.
List<SheetRow> ReadSheet(Packer& packer, const std::string& name);
List<std::string> SheetIds(Packer& packer, const std::string& name);

}  // namespace quennet
