/*
 * Parses XML files with pugixml and turns byte offsets into line numbers, so that mistakes can
 * name their place. The line table is built before parsing because a parse error already needs it.
 * The remaining functions print elements, set attributes and fill in placeholders.
 */
#include "pack/xml_source.h"

#include <sstream>

namespace quennet {

XmlSource::XmlSource(Packer& packer, Path path) : file(std::move(path)) {
  const std::string text = ReadFile(file);
  // After the last newline `find` gives `npos`, and adding 1 wraps to 0, which ends the loop.
  // "a\nb" gives the starts 0 and 2.
  for (size_t start = 0; lineStarts.empty() || start != 0; start = text.find('\n', start) + 1) {
    lineStarts.push_back(static_cast<std::ptrdiff_t>(start));
  }
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
  if (result) return;
  packer.Mistake(PlaceAt(result.offset), result.description());
  // pugixml keeps what it parsed before the error, so the partial tree is thrown away.
  document.reset();
}

Place XmlSource::PlaceAt(std::ptrdiff_t offset) const {
  return {file, static_cast<int>(std::ranges::upper_bound(lineStarts, offset) - lineStarts.begin())};
}

std::list<XmlSource> ReadXmlSources(Packer& packer, std::string_view folder, std::string_view extension) {
  std::list<XmlSource> sources;
  for (const Path& file : packer.Files(folder, extension)) {
    const Path inner = file.lexically_relative(packer.sources / folder).parent_path();
    sources.emplace_back(packer, file).folder = inner.empty() ? "" : inner.string() + "/";
  }
  return sources;
}

std::string XmlText(pugi::xml_node element) {
  std::ostringstream text;
  element.print(text, "", pugi::format_raw);
  return text.str();
}

void SetAttribute(pugi::xml_node element, const char* name, const std::string& value) {
  (element.attribute(name) ? element.attribute(name) : element.append_attribute(name)) = value.c_str();
}

// Pairs each closing brace with the nearest opening one before it. Unknown names stay as written,
// braces included, and inserted values are not searched again. If only x is known, as 1, "{x} {y}"
// becomes "1 {y}".
std::string Substitute(std::string_view text,
                       const std::function<std::optional<std::string>(const std::string&)>& lookUp) {
  std::string result;
  for (size_t close; (close = text.find('}')) != text.npos; text.remove_prefix(close + 1)) {
    const size_t open = text.rfind('{', close);
    const auto value = open == text.npos ? std::nullopt : lookUp(std::string(text.substr(open + 1, close - open - 1)));
    result.append(text.substr(0, value ? open : close + 1)).append(value.value_or(""));
  }
  return result.append(text);
}

}  // namespace quennet
