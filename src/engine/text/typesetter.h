// Shapes rich text and breaks it into lines.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/picture.h"
#include "engine/service.h"
#include "engine/text/markup.h"

using PangoContext = struct _PangoContext;
using PangoLayout = struct _PangoLayout;
using PangoAttrList = struct _PangoAttrList;

namespace quennet {

/// Lengths are in units.
struct TextRequest {
  bool operator==(const TextRequest&) const = default;

  std::string text;
  float fontSize = 1;
  float minSize = 1;
  /// A side of 0 has no limit.
  Vec2 box{0, 0};
  bool wrap = true;
  bool richText = true;
  /// Across the box: 0 at its left, 0.5 in its middle, 1 at its right. A text that reads from the right never stands
  /// at the left: it takes the mirrored place, so that its lines begin flush at the box's right.
  float align = 0;
  float lineSpacing = 1;
  /// Wrapped lines as even as the same number of lines can be, so that no last word stands alone under them.
  bool balanced = false;
  /// The share of the box's width that balanced lines keep at least: a long text then fills most of its lines, and
  /// only a short one shares its words out at the middle. 0 for no floor.
  float balancedDownTo = 0;
};

/// Where a line may break inside Thai, Lao, Khmer and Myanmar, which are written without spaces between words: the
/// byte offsets of `plain` at which the dictionary ends a word, but for a word joiner (U+2060), which keeps the letters
/// on its sides together. With `phrasesWhole`, none inside a phrase of Myanmar that is spaced between its phrases.
std::vector<size_t> WordBreaks(std::string_view plain, bool phrasesWhole);

/// Lines of text at the largest size that fits the box, or at the smallest allowed.
class TextBlock {
 public:
  TextBlock(PangoContext* context, TextRequest request, uint64_t serial);
  ~TextBlock();
  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;

  /// With the block's top left corner at the origin, in units.
  void Paint(cairo_t* canvas, Color color, float outline, Color outlineColor) const;
  /// Characters that no installed font has.
  int MissingGlyphs() const;
  /// The families of the faces that draw it, in the order first met.
  std::vector<std::string> Faces() const;
  /// The plain text of each line, as broken.
  std::vector<std::string> LineTexts() const;

  const TextRequest request;
  const uint64_t serial;
  Vec2 size{0, 0};
  float fontSize = 0;
  bool overflows = false;
  bool rightToLeft = false;
  /// Where the lines gather across the block, as `TextRequest::align` once the direction of the text has turned it.
  float side = 0;
  /// Where the block stands across its box: the same, but a box without a width is only a point, which keeps the
  /// block on the side of it that the request names.
  float place = 0;

 private:
  void Lay(Markup laid);
  void Shape(bool breakWords);
  /// Narrows the lines as far as they go without one more of them.
  void Balance();
  /// Whether a paragraph of Korean ends on a line of one short word, as "장." or "+3.": Korean's words are short, and
  /// one alone under full lines reads as dropped there. Such a text is balanced.
  bool EndsOnALoneKoreanWord() const;
  /// Gives a last line of Chinese or Japanese that would hold a character or two a third from the line before, and
  /// in a balanced text any last line under a third of the widest the last word of the line before.
  void KeepWidowsCompany();
  /// Finds the Japanese words written in katakana and the phrases of Japanese, and how wide each is.
  void FindKatakanaWords();
  struct Word;
  /// Whether no line may part the word.
  bool KeptWhole(const Word& word) const;
  /// Whether a katakana word wider than the line would fit it whole at a size a little smaller.
  bool PartsAWordThatFitsSmaller() const;
  /// The markup's attributes, with no break inside a word that the line can hold whole.
  PangoAttrList* WordAttributes() const;
  void SetAttributes();
  void PlaceLines();
  void PaintSprites(cairo_t* canvas) const;

  Markup markup;
  PangoLayout* layout;
  /// Whether the language keeps a word of one letter with the word after it.
  bool oneLetterWordsKept;
  /// Whether the layout holds breaks taken away for the sake of a last line, which another width would not need.
  bool widowsKept = false;
  /// The room added between lines, in font sizes, for a script with marks above and below its letters.
  float marksGap = 0;
  struct Word {
    int32_t begin, end;
    /// In Pango's units, at a font size of one unit; the most for a word whose ends lie on different lines.
    int width;
    /// Parted to give a last line company.
    bool lent = false;
    /// Written in katakana, where the others are Japanese phrases.
    bool katakana = false;
  };
  std::vector<Word> katakanaWords;
  /// The left end of each line's baseline.
  std::vector<Vec2> origins;
};

class Typesetter : public Service<Typesetter> {
 public:
  ~Typesetter();

  /// Equal requests share a block.
  std::shared_ptr<const TextBlock> Set(const TextRequest& request);
  void SetLanguage(std::string code);
  /// Blocks with a lower serial are of an earlier language.
  uint64_t FirstValidSerial() const { return firstValidSerial; }

 private:
  /// Made on first use, as finding the fonts takes a while.
  PangoContext* context = nullptr;
  std::string language = "en-US";
  std::unordered_multimap<std::string, std::shared_ptr<const TextBlock>> blocks;
  uint64_t nextSerial = 0;
  uint64_t firstValidSerial = 0;
};

}  // namespace quennet
