/*
 * Splits packed art into its header line and its SVG text, and converts the header's numbers from
 * SVG units.
 */
#include "engine/render/sprite.h"

#include "base/numbers.h"
#include "base/text.h"

namespace quennet {

// Without a slash, rfind gives npos and adding 1 wraps to 0, so the name is the whole path.
Sprite::Sprite(std::string_view path, std::string_view packed) : path(path), name(path.substr(path.rfind('/') + 1)) {
  constexpr float kSvgUnitsPerUnit = 100;
  const size_t headerEnd = packed.find('\n');
  const List<std::string> header = Words(packed.substr(0, headerEnd));
  const auto number = [&](int index) { return ParseFloat(header[index]) / kSvgUnitsPerUnit; };
  // SVG's y points down, so the lower edge is at -(y + height): "-50 -80 100 80" gives min (-0.5,
  // 0) and size (1, 0.8).
  bounds = {{number(0), -number(1) - number(3)}, {number(2), number(3)}};
  border = {number(4), number(5), number(6), number(7)};
  svg = packed.substr(headerEnd + 1);
}

}  // namespace quennet
