// Rich text in a node's rectangle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphic.h"

namespace quennet {

/// Understands the tags color, size, b, i, sprite and style, and shapes and orders every script as it draws.
/// "<sprite=N>" is the sprite "Inline/sprite_N". In a rectangle without width or height, that side has no limit.
class Text : public Graphic {
 public:
  enum class Align { Center, Left, Right, Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

  Text();
  ~Text() override;
  void Describe(Properties& properties) override;
  void Draw(Painter& painter) override;

  /// At the full font size: the width without wrapping, and the height when wrapped to the node's width.
  float PreferredWidth() const;
  float PreferredHeight() const;
  /// Even at its smallest size the text does not fit its rectangle.
  bool Overflows() const;
  /// The font size that the lines are drawn at: below `fontSize` where the text shrank to fit its rectangle.
  float ShownSize() const;
  /// No installed font has one of its characters.
  bool LacksGlyphs() const;
  /// Where the lines stand in the node's rectangle, as drawn: they may be narrower than it, or spill out of it.
  Rect ShownRect() const;
  /// The text without its tags.
  std::string PlainText() const;
  /// The plain text of each line, as it is drawn.
  std::vector<std::string> LineTexts() const;

  /// The language of all texts, such as "ja-JP", which picks among fonts for the same characters.
  static void SetLanguage(std::string code);

  std::string text;
  /// In units. In a scene: `Text.size`.
  float fontSize = 0.55f;
  /// A text that does not fit shrinks down to this size.
  float minSize = 0.3f;
  bool wrap = true;
  /// When false, tags are shown as they are: for what a player has typed.
  bool richText = true;
  /// A text that reads from the right, as Arabic, stands at the right of its box where the others stand at the left.
  Align align = Align::Center;
  float lineSpacing = 1;
  /// Wrapped lines as even as they can be, for a short note whose last word would otherwise stand alone.
  bool balanced = false;
  /// The share of the box's width that balanced lines keep at least, for a wide box whose lines would otherwise end
  /// far from its right side. 0 for none. In a scene: `Text.balancedDownTo`.
  float balancedDownTo = 0;
  /// A text that may wrap keeps to one line, shrinking, down to this size before it takes more lines: for a heading
  /// whose box holds one line at ease and two only cramped. 0 for none. In a scene: `Text.oneLineDownTo`.
  float oneLineDownTo = 0;
  /// The width of the outline in units; 0 for none.
  float outline = 0;
  Color outlineColor{0.141f, 0.102f, 0.227f};

 private:
  struct Cache;

  std::unique_ptr<Cache> cache;
};

}  // namespace quennet
