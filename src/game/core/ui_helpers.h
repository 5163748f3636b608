// What many panels do alike. A `path` starts at `root`; "" is `root` itself. Texts come from `Tr`.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "engine/scene/node.h"
#include "game/data/local_string.h"

namespace quennet {

inline constexpr float kPanelFadeSeconds = 0.25f;

/// The pulse with which a pressed control answers.
void PressBounce(Ref<Node> node, Action onEnd = {}, std::source_location from = std::source_location::current());

/// Makes `action` the button's only listener, and returns the button.
Ref<Button> OnClick(Ref<Node> root, std::string_view path, Action action);
/// The same, with the press bounce and the click sound before the action.
Ref<Button> OnTap(Ref<Node> root, std::string_view path, Action action);

// Fades run over the panel's canvas group, which is added if need be. A new fade of a panel ends the one under way,
// without its `onEnd`.

/// Activates the panel and fades it in from nothing.
void FadeIn(Ref<Node> panel, Action onEnd = {});
/// Fades the panel out and deactivates it. Meanwhile it ignores taps.
void FadeOut(Ref<Node> panel, Action onEnd = {});
/// The same, but the panel is destroyed: handles to it test false by the time of `onEnd`.
void FadeOutAndDestroy(Ref<Node> panel, Action onEnd = {});

Ref<Text> SetText(Ref<Node> root, std::string_view path, std::string text);
/// Joins the last words in brackets of a text, where they are few and hold a number, such as a rune's "(now +0)", to
/// each other and to the word before them, so that a line never breaks inside them.
std::string KeepLastAsideWhole(std::string text);
/// A name of several words, as a card's kind "Red Cube" or a mark's "Twin Star", with no break between its words or
/// its icons, so that a line never parts it.
std::string KeepWhole(std::string_view name);
/// Its first letter is of a script written from the right, as Arabic is.
bool BeginsFromTheRight(std::string_view text);
/// How a level's word and number are drawn: each at a share of the text's size, and the number under the word or
/// beside it.
struct LevelLook {
  float word = 1;
  float number = 1;
  bool stacked = false;
  /// The language's form of the level: a hero's or a rune's by default, or the player's own, "Player Lv.7".
  const char* form = "ui_lvValue";
};
/// A level as the language writes it on every screen, "Lv.7".
std::string LevelText(int level, LevelLook look = {});
/// Shows the text of the key, and keys the label to it, so that a change of language shows the key's text in the new
/// language at once.
Ref<Text> SetKeyText(Ref<Node> root, std::string_view path, std::string key);
Ref<Image> SetSprite(Ref<Node> root, std::string_view path, const Sprite* sprite);
Ref<Node> Show(Ref<Node> root, std::string_view path, bool shown = true);

/// Shows `count` children of the container, copying its first for those that it lacks, and hides the rest.
void FillList(Ref<Node> container, int count, const std::function<void(Ref<Node> item, int index)>& fill);

/// The rows of a panel, top to bottom, each a node of its own or two buttons side by side. Where the words of either
/// button of a pair would shrink well below their size, break into two lines or reach the button's rounded ends (long
/// words of some languages), the two stand one under the other, each as wide as the pair was, and the rows below move
/// down by the room that this takes.
class ButtonRows {
 public:
  /// Words that keep at least this share of their size stand side by side.
  static constexpr float kReadableShare = 0.85f;
  /// In units: the least room that words side by side keep from each side of their button. Nearer, beyond its
  /// rounded end, they seem to fill it from end to end ("Kod prezentowy" beside "Głośność i tempo").
  static constexpr float kWordsToSide = 0.6f;

  /// The nodes are taken where and as large as they stand now.
  void Add(Ref<Node> node);
  void AddPair(Ref<Node> left, Ref<Node> right);
  /// Places the rows anew: after their words or the buttons shown have changed.
  void Fit() const;

 private:
  struct Placed {
    Ref<Node> node;
    Vec2 at;
    Vec2 size;
  };

  std::vector<std::vector<Placed>> rows;
};

}  // namespace quennet
