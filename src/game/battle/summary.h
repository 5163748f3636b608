// The panel that ends a run, in victory or defeat.
#pragma once

#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

class Summary : public Topic {
 public:
  using Topic::Topic;

  /// `endInvoke` runs when the player has left the panel. Closing ignores both it and the type.
  void OpenSummaryPanel(bool open, SummaryType type = SummaryType::战斗胜利, Action endInvoke = {});
  /// Scales the panel's parts to the window's width; a resize while the panel is open calls it again.
  void FitToScreen();
  /// Raises the record of gold gained in one run.
  void GameEndRecord();

  /// Empty while the panel is closed.
  Ref<Node> root_summary;

 private:
  void InitSummary();
  void ShowHero();
  void ShowRunes(Ref<Node> group, const List<std::shared_ptr<Rune>>& runes);
  void RecordAbyss();
  Ref<Node> ConfirmButton() const;
  /// Makes a step that does nothing once this panel is gone.
  Action WhileOpen(Action step) const;
  std::string PlaceName() const;
  void Prepare();
  void PlayOpening();
  void ShowTitle();
  void ShowContent();
  void ShowBestDamage();
  void RollBestDamage(Ref<Text> text);
  void ShowConfirmButton();
  void Close();

  bool won = false;
  Action summaryEndInvoke;
};

}  // namespace quennet
