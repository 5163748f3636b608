// The first version of the rune bag: a tab for each rarity, and levels bought with rune material. Nothing in the game
// opens it.
#pragma once

#include "game/collection/first_versions/rune_upgrade_dialog.h"
#include "game/core/topic.h"
#include "game/runes/rune_types.h"

namespace quennet {

class FirstRuneBag : public Topic {
 public:
  explicit FirstRuneBag(GameMain& game);

  /// Builds the panel, hidden.
  void InitRuneBagPanel();
  void OpenRuneBag(bool open);

  Ref<Node> root_runeBag;

 private:
  Ref<Node> TabOf(RuneRare rare) const;
  void SwitchTab(RuneRare rare);
  void switchCallback();
  /// Adds the runes with that use flag, one in each frame.
  Routine Fill(bool inUse, int rebuild);
  void RefreshPanel(int runeId);
  void RefreshSelections(int runeId);
  void ShowEmptySlot();
  void WireRuneButton(Ref<Node> button, int runeId);
  bool isSelectionMax() const;

  void OnClickRune(int runeId);
  void ShowPopwindow();
  void SetUse(bool use);

  RuneUpgradeDialog upgradeDialog;
  Ref<Node> runeItemShowPanel;
  Ref<Node> runeItemSelectedPanel;
  Ref<Node> runePopWindow;
  Ref<Node> highlighted;
  RuneRare currentRuneRare = RuneRare::普通;
  int currentRuneID = -1;
  int shownCount = 0;
  int selectedCount = 0;
  /// Counts the rebuilds, so that the routines of an earlier one end.
  int rebuilds = 0;
  /// The rune that the window last showed, and whether it was in use then: the confirm button's task.
  int shownRuneID = -1;
  bool shownInUse = false;
};

}  // namespace quennet
