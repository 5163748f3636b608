// The window onto the rune inventory: for browsing and levelling in town, and for choosing runes before a run.
#pragma once

#include <memory>

#include "game/core/topic.h"

namespace quennet {

class RuneBagDetail;
class RuneUpgradeHint;

class RuneBagPanel : public Topic {
 public:
  static constexpr int kNoRune = -3;

  explicit RuneBagPanel(GameMain& game);
  ~RuneBagPanel();

  void OnInit();
  /// `isReady` says that the team select opens it, from a slot that holds `fromRuneId`.
  void OpenRuneBag(bool open, int fromRuneId = kNoRune, bool isReady = false);
  /// Levels every rune with its spare copies.
  void LvUpOnceTouch();
  /// Brings the rune's detail to its place over the lists, for the window's height; a resize calls it again.
  void PlaceDetail();
  /// Writes the words that the open bag has put together again, in the language now chosen.
  void RefreshWords();

  Ref<Node> root_runeBag;

 private:
  enum class Tab { Normal, Rare };

  void Close();
  void OpenForTeam(int fromRuneId);
  void SwitchTab(Tab tab);
  void ShowTab(Tab tab);
  void RefreshLvUpButton();
  void ShowHintPop();

  // The lists (rune_bag_lists.cpp).
  void switchCallback();
  void RefreshPanel(int idx);
  void WriteLevel(int idx);
  void RefreshSelections(int idx);
  void ShowEmptySlot(Ref<Node> slot);
  void makeNewRunesFirst();
  void DefaultItem();
  void Select(Ref<Node> button, int runeId);
  void Highlight(Ref<Node> button);
  bool isSelectionMax() const;

  // The rune that is asked for.
  void RuneInfo();
  void OpenDetail();
  void SetUse(bool use);

  Tab rareType = Tab::Normal;
  bool ReadyStage = false;
  int currentRuneID = -1;
  int nextRuneID = -1;
  /// The ids in the grid and in the selection row, by the index of their buttons.
  List<int> shownRunes;
  List<int> selectedRunes;
  List<Ref<Node>> runeBtns;
  List<Ref<Node>> selectedRuneBtns;
  Ref<Node> highlighted;

  Ref<Node> runeItemShowPanel;
  Ref<Node> runeItemSelectedPanel;
  std::unique_ptr<RuneBagDetail> detail;
  std::unique_ptr<RuneUpgradeHint> upgradeHint;
};

}  // namespace quennet
