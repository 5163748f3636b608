// The window in which experience items are chosen for a hero, with a preview of the level that they bring.
#pragma once

#include <utility>

#include "game/collection/heroes/chara_growth.h"
#include "game/core/topic.h"

namespace quennet {

class CharaLevelUp : public Topic {
 public:
  /// `onConfirm` runs when the hero has changed.
  CharaLevelUp(GameMain& game, Ref<Node> root, Action onConfirm);

  void Open_CharaDetail_LvUp(int charaId);
  /// Sizes the box to what it shows, at the screen fit's scale: after that has changed.
  void FitToScreen();

 private:
  void WireChooser();
  void Lay();
  Ref<Node> Slot(int index) const;
  ExpItemCounts Owned() const;
  void ChangeCount(int index, int step);
  void OnClick_CharaDetail_LvUp_LvAdd(bool isAdd, bool isMax);
  void Refresh_CharaDetail_LvUp(const ExpItemCounts& choice);
  void ShowNumbers();
  void MoveBars(int levelBefore);
  void OnClick_CharaDetail_LvUp_Confirm();

  const Ref<Node> root;
  const Action onConfirm;
  int charaId = 0;
  /// Where the present level stands beside the arrow to the next.
  float designedLevelX = 0;
  /// The box as the template has it, with the level chooser open between the flasks and the buttons.
  float designedHeight = 0;
  float designedY = 0;
  float chooserY = 0;
  float buttonsY = 0;
  float pickX = 0;
  /// The parts above the chooser, and where they stand in the box as designed.
  List<std::pair<Ref<Node>, float>> upper;
  ExpItemCounts chosen{};
  /// The hero without the chosen items, and with them.
  CharaProgress current;
  CharaProgress preview;
};

}  // namespace quennet
