/*
 * Splits tagged text into plain text and runs that carry its style. `Markup::Parse` cuts the
 * source at its tags and hands the pieces to `Parser`, whose open tags decide the style of each
 * piece of text added after them. The runs follow one another and together cover the whole of
 * `plain`.
 */
#include "engine/text/markup.h"

#include <map>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/resources.h"

namespace quennet {
namespace {

/// "<style=…>" marks a keyword, in a colour that reads both on paper and on art.
constexpr Color kKeywordColor{0.9f, 0.52f, 0.08f};

std::optional<Color> ReadColor(const std::string& name) {
  if (name.starts_with('#')) return Color::FromHex(name);
  return Color::FromHex(Resources::Get().FindText("Palette/" + name).value_or(""));
}

// Gives a factor of the label's size: at a font size of 20 both "30" and "150%" give 1.5. A size
// that is not above 0 gives nothing, so its tag stays as text.
std::optional<float> ReadScale(std::string_view size, float fontSize) {
  constexpr float kSmallest = 0.1f, kLargest = 4;
  const bool percent = size.ends_with('%');
  const std::optional<float> number = TryParseFloat(size.substr(0, size.size() - percent));
  if (!number || !(*number > 0)) return std::nullopt;
  return std::clamp(*number / (percent ? 100 : fontSize), kSmallest, kLargest);
}

class Parser {
 public:
  explicit Parser(float fontSize) : fontSize(fontSize) {}

  void AddText(std::string_view text, std::string sprite = {}) {
    if (text.empty()) return;
    const TextStyle style{colors.empty() ? std::nullopt : std::optional(colors.back()),
                          scales.empty() ? 1 : scales.back(), heavy > 0, italic > 0};
    // Taken before the text is appended, so the present length of `plain` is where the run begins.
    markup.runs.push_back({markup.plain.size(), markup.plain.size() + text.size(), style, std::move(sprite)});
    markup.plain += text;
  }

  /// False when it is no tag.
  bool AddTag(std::string_view tag) {
    const std::string name = ToLower(tag.substr(0, tag.find('=')));
    const std::string value = name.size() < tag.size() ? Replace(tag.substr(name.size() + 1), "\"", "") : "";
    if (name == "color") return Push(colors, ReadColor(value));
    if (name == "style") return Push(colors, std::optional(kKeywordColor));
    if (name == "size") return Push(scales, ReadScale(value, fontSize));
    // Colours and styles share one stack, so either closing tag ends the innermost of both. A
    // closing tag with nothing open is still removed from the text.
    if (name == "/color" || name == "/style") return Pop(colors);
    if (name == "/size") return Pop(scales);
    if (name == "b" || name == "/b") return Nest(heavy, name);
    if (name == "i" || name == "/i") return Nest(italic, name);
    if (name != "sprite" || !TryParseInt(value)) return false;
    // The placeholder gives the sprite a place in the text and takes up three bytes of `plain`.
    AddText("\uFFFC", "Inline/sprite_" + value);
    return true;
  }

  Markup markup;

 private:
  template <class T>
  static bool Push(std::vector<T>& stack, std::optional<T> value) {
    if (value) stack.push_back(*value);
    return value.has_value();
  }
  template <class T>
  static bool Pop(std::vector<T>& stack) {
    if (!stack.empty()) stack.pop_back();
    return true;
  }
  static bool Nest(int& depth, std::string_view tag) {
    depth = tag.starts_with('/') ? std::max(depth - 1, 0) : depth + 1;
    return true;
  }

  const float fontSize;
  std::vector<Color> colors;
  std::vector<float> scales;
  int heavy = 0;
  int italic = 0;
};

}  // namespace

Markup Markup::Parse(std::string_view source, float fontSize, bool readTags) {
  std::u32string characters = DecodeUtf8(source);
  std::erase_if(characters, [](char32_t c) { return c == U'\r' || c == 0; });
  const std::string clean = EncodeUtf8(characters);

  Parser parser(fontSize);
  std::string_view text = clean;
  // Each pass handles the text up to the next '>'. The nearest '<' before it opens the tag, so in
  // "a < b <i>" the first one remains text.
  for (size_t close; readTags && (close = text.find('>')) != text.npos; text.remove_prefix(close + 1)) {
    // Without a '<', `rfind` gives `npos` and `open` becomes `close`; the piece added below is
    // then just the '>' itself.
    const size_t open = std::min(text.rfind('<', close), close);
    parser.AddText(text.substr(0, open));
    if (open == close || !parser.AddTag(text.substr(open + 1, close - open - 1))) {
      parser.AddText(text.substr(open, close - open + 1));
    }
  }
  parser.AddText(text);
  return std::move(parser.markup);
}

}  // namespace quennet
