// An XML source file whose elements know their lines.
#pragma once

#include <list>
#include <pugixml.hpp>

#include "pack/packer.h"

namespace quennet {

class XmlSource {
 public:
  /// A malformed file is a mistake, and then has no elements.
  XmlSource(Packer& packer, Path file);

  pugi::xml_node Root() const { return document.document_element(); }
  Place PlaceOf(pugi::xml_node element) const { return PlaceAt(element.offset_debug()); }

  const Path file;
  /// The file's folder under the sources of its kind, as a prefix: "UI/Panel/", or "" at the top.
  std::string folder;

 private:
  Place PlaceAt(std::ptrdiff_t offset) const;

  std::vector<std::ptrdiff_t> lineStarts;
  pugi::xml_document document;
};

/// Every file with that extension under a folder of the sources.
std::list<XmlSource> ReadXmlSources(Packer& packer, std::string_view folder, std::string_view extension);

std::string XmlText(pugi::xml_node element);
void SetAttribute(pugi::xml_node element, const char* name, const std::string& value);

/// Replaces each "{name}" for which `lookUp` gives a value.
std::string Substitute(std::string_view text,
                       const std::function<std::optional<std::string>(const std::string&)>& lookUp);

}  // namespace quennet
