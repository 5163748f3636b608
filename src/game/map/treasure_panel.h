// The panel that grants and shows a list of rewards, and the pop-up that describes an item.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/core/topic.h"

namespace quennet {

class TreasurePanel : public Topic {
 public:
  explicit TreasurePanel(GameMain& game);

  /// A reward is "key_" and a map key, or "id#count" where the id is "exp", "expC", "hp", "change" or an item's. All
  /// are granted on opening; `onBtn` runs when the player takes them, or at once for an empty list.
  void OpenTreasure(bool open, List<std::string> itemList = {}, Action onBtn = {}, bool adBtn = false,
                    bool showX2 = false);
  /// The rewards of a cell of the map or of a won fight, which keep clear of the hero where they can. Those that a
  /// window hands out, as the mail or the tasks do, stand in the middle over it, wherever the hero stands behind.
  void OpenOnStage(List<std::string> itemList, Action onBtn = {}, bool adBtn = false);
  /// Shows rewards that the caller has already given, in the same rows, granting nothing again. Item entries only.
  void ShowGranted(List<std::string> itemList, Action onBtn = {});
  /// `pos` is in the units of the interface, from the middle of the screen.
  void OpenItemInfo(bool open, Vec2 pos = {0, 0}, const std::string& itemId = "0", Action onclose = {});
  /// Sizes the open panel's frame again for a window that has changed its shape.
  void FitToScreen();

  Ref<Node> root_TreasureBox;
  Ref<Node> itemInfoRoot;

 private:
  struct ItemReward {
    std::string id;
    std::string count;
  };

  void Open(List<std::string> itemList, Action onBtn, bool adBtn, bool showX2, bool onStage);
  std::optional<ItemReward> Grant(const std::string& entry);
  void Schedule(float delay, Action action);
  void WireTakeButton(Action onBtn, float lockedTime);
  void WireAdButton(bool offered, List<std::string> itemList, Action onBtn);
  void ShowRow(int index, const ItemReward& reward, bool showX2);
  void FitRows(int items);
  /// The hint under the rewards as high as its lines at their own size, and its plate around them; answers how much
  /// taller than one line's the plate stands.
  float FitHint();
  /// Where the hero's figure stands in the panel, when the frame as wide as that, with its ribbon and its chest up to
  /// that height above its bottom, would stand over him where the design puts it.
  std::optional<Rect> HeroUnder(float width, float height) const;
  void ClearHighlights();

  Ref<Node> rows;
  /// The frame of the rows, as the template has it: the width that it takes at most, and where its bottom is.
  Ref<Node> frame;
  float frameWidth = 0;
  /// The title's ribbon's length, as the template has it: the longest it grows for its words.
  float ribbonWidth = 0;
  float frameBottom = 0;
  /// Where the frame, and the hint and the buttons under it, stand as the template has them.
  Vec2 framePlace{0};
  std::array<Vec2, 3> underFrame{};
  /// The hint's words, as high as the template has them: the least that they take.
  float hintHeight = 0;
  /// The columns of the grid when its rows are full, as the template has it.
  int maxColumns = 1;
  Action OnCloseItemInfo;
  /// Counts the openings, so that what an earlier one scheduled leaves a later one alone.
  int opening = 0;
  /// The rows that the last opening shows.
  int shownRows = 0;
  /// Whether the open panel shows a cell's or a fight's rewards, and so keeps clear of the hero.
  bool onStage = false;
  /// Set while `ShowGranted` opens the panel: the rows only show.
  bool showOnly = false;
  /// Whether the last opening gave a curio that the player had found before.
  bool anotherCurio = false;
};

}  // namespace quennet
