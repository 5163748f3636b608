/*
 * Shows a text by asking the typesetter for a block and drawing that block as a picture. The
 * drawing and measuring methods get their blocks through `Cache`, which keeps the last one for
 * each purpose and asks again only when the request has changed or the block is no longer valid.
 * `Draw` wraps the block in a `Label`, which adds colours, outline and margin. Empty text is
 * answered before the cache is reached.
 */
#include "engine/text/text.h"

#include <cairo.h>

#include "base/numbers.h"
#include "engine/scene/properties.h"
#include "engine/text/typesetter.h"

namespace quennet {
namespace {

/// The point of the rectangle that an alignment gathers the text at.
Vec2 AlignPoint(Text::Align align) {
  // In the order of the alignment names in `Describe`, with y at 1 for the top.
  constexpr float kPoints[][2] = {{0.5f, 0.5f}, {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 1},
                                  {1, 1},       {0.5f, 0}, {0, 0},    {1, 0}};
  return {kPoints[Number(align)][0], kPoints[Number(align)][1]};
}

/// A block in its colours. Only the alpha is left to the graphics card, as sprites and coloured runs take no tint.
class Label : public Picture {
 public:
  Label(const TextBlock& block, Color color, float outline, Color outlineColor)
      : block(block), color(color), outline(outline), outlineColor(outlineColor) {}

  /// Room for the outline, and for the marks that some scripts stack above and below a line.
  Vec2 Margin() const { return Vec2(0.15f, 0.35f) * block.fontSize + outline; }
  Vec2 Size() const override { return block.size + 2.f * Margin(); }

  // Identifies the painted picture by its block, colours and outline, each rounded to steps of
  // 1/255. The text's own alpha is left out because `Paint` does not settle it: `Draw` passes it
  // as a tint, so a fading label keeps its key. Whatever else comes to affect the painting must be
  // mixed in here too.
  uint64_t Key() const override {
    constexpr uint64_t kPrime = 0x100000001B3;
    uint64_t key = (block.serial + 1) * 0x9E3779B97F4A7C15;
    for (const float value :
         {color.r, color.g, color.b, outline, outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a}) {
      key = (key ^ static_cast<uint32_t>(RoundToInt(value * 255))) * kPrime;
    }
    return key | 1;  // Sprites go by their addresses, which are even.
  }

  void Paint(cairo_t* canvas) const override {
    cairo_translate(canvas, Margin().x, Margin().y);
    block.Paint(canvas, color, outline, outlineColor);
  }

 private:
  // Borrowed from a cache slot, which has to keep the block while the label is in use.
  const TextBlock& block;
  Color color;
  float outline;
  Color outlineColor;
};

}  // namespace

/// The last block for each purpose, so that an unchanged text costs a comparison.
struct Text::Cache {
  using Slot = std::shared_ptr<const TextBlock>;

  // Returns the slot's block, making a new one if the slot is empty, the request differs or the
  // block's serial is older than the typesetter still accepts. The reference holds until the slot
  // is next replaced, so it should not be stored.
  static const TextBlock& Set(Slot& slot, const Text& label, Vec2 box, float minSize, bool wrap) {
    const TextRequest request{label.text,
                              label.fontSize,
                              minSize,
                              glm::max(box, 0.f),
                              wrap,
                              label.richText,
                              AlignPoint(label.align).x,
                              label.lineSpacing,
                              label.balanced,
                              label.balancedDownTo};
    Typesetter& typesetter = Typesetter::Get();
    if (!slot || slot->request != request || slot->serial < typesetter.FirstValidSerial())
      slot = typesetter.Set(request);
    return *slot;
  }

  static const TextBlock& Set(Slot& slot, const Text& label, Vec2 box, float minSize) {
    return Set(slot, label, box, minSize, label.wrap);
  }

  // With `oneLineDownTo` set, first tries a single line, shrinking no further than the larger of
  // the two limits, and wraps only if that overflows.
  const TextBlock& Shown(const Text& label) {
    if (label.wrap && label.oneLineDownTo > 0) {
      const float least = std::max(label.oneLineDownTo, label.minSize);
      const TextBlock& line = Set(oneLine, label, label.node->Size(), least, false);
      if (!line.overflows) return line;
    }
    return Set(shown, label, label.node->Size(), label.minSize);
  }

  // The single-line attempt and the wrapped block have separate slots; in one they would replace
  // each other on every call.
  Slot shown, oneLine, unbounded, wrapped;
};

Text::Text() : cache(std::make_unique<Cache>()) { raycastTarget = false; }

Text::~Text() = default;

void Text::Describe(Properties& properties) {
  Graphic::Describe(properties);
  properties.Add("text", text);
  properties.Add("size", fontSize);
  properties.Add("minSize", minSize);
  properties.Add("wrap", wrap);
  properties.Add("richText", richText);
  properties.Add("align", align, "center left right top topLeft topRight bottom bottomLeft bottomRight");
  properties.Add("lineSpacing", lineSpacing);
  properties.Add("balanced", balanced);
  properties.Add("balancedDownTo", balancedDownTo);
  properties.Add("oneLineDownTo", oneLineDownTo);
  properties.Add("outline", outline);
  properties.Add("outlineColor", outlineColor);
}

void Text::Draw(Painter& painter) {
  const Color shown = color * tint;
  if (text.empty() || shown.a <= 0) return;
  const TextBlock& block = cache->Shown(*this);
  // The outline shrinks with the text: 4 at a font size of 40 becomes 2 when the block was set at
  // 20. The `max` keeps it from growing beyond `outline`.
  const Label label(block, shown, outline * block.fontSize / std::max(fontSize, block.fontSize), outlineColor);
  const Vec2 corner = ShownRect().min;
  // The picture is larger than the block by a margin on each side, so it starts that much earlier
  // and the block itself lands on `ShownRect`.
  painter.DrawPicture(label, {corner - label.Margin(), label.Size()}, kWhite.WithAlpha(shown.a));
}

float Text::PreferredWidth() const {
  // With `fontSize` as the smallest size too, the text is measured unshrunk. The separate slot
  // leaves the shown block alone.
  return text.empty() ? 0 : Cache::Set(cache->unbounded, *this, {0, 0}, fontSize).size.x;
}

float Text::PreferredHeight() const {
  return text.empty() ? 0 : Cache::Set(cache->wrapped, *this, {node->Size().x, 0}, fontSize).size.y;
}

bool Text::Overflows() const { return !text.empty() && cache->Shown(*this).overflows; }

float Text::ShownSize() const { return text.empty() ? fontSize : cache->Shown(*this).fontSize; }

bool Text::LacksGlyphs() const { return !text.empty() && cache->Shown(*this).MissingGlyphs() > 0; }

Rect Text::ShownRect() const {
  if (text.empty()) return {node->LocalRect().Center(), {0, 0}};
  const TextBlock& block = cache->Shown(*this);
  const Vec2 point(block.place, AlignPoint(align).y);
  // Puts the same relative point of block and node together: a block 40 wide in a node 100 wide
  // starts at 60 from the left edge for a point of 1, and at 30 for 0.5.
  return {node->LocalRect().At(point) - block.size * point, block.size};
}

std::string Text::PlainText() const { return Markup::Parse(text, fontSize, richText).plain; }

std::vector<std::string> Text::LineTexts() const {
  return text.empty() ? std::vector<std::string>{} : cache->Shown(*this).LineTexts();
}

void Text::SetLanguage(std::string code) { Typesetter::Get().SetLanguage(std::move(code)); }

}  // namespace quennet
