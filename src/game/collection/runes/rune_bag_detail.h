// The rune bag's window on one rune: its text, its level, and its resonance.
#pragma once

#include <string>

#include "game/core/topic.h"

namespace quennet {

class RuneBagDetail : public Topic {
 public:
  RuneBagDetail(GameMain& game, Ref<Node> window);

  /// With the experience and, for the rare class, the resonance.
  void OpenForBrowsing(int runeId);
  /// With the one button that changes the choice: a confirming face for a choice, a neutral one for taking it back.
  void OpenForTeam(int runeId, std::string buttonKey, bool takesBack, Action action);
  void Hide();
  /// Writes the shown rune's words again, in the language now chosen.
  void RefreshWords();
  /// Its button, opened again on the same rune after a change of the choice, does the opposite where it stood: a quick
  /// second tap was meant for the first task.
  void HoldButtonAfterChange();
  bool IsShowing(int runeId) const;

 private:
  void Open(int runeId, bool forTeam);
  void WriteWords();
  void WriteTeamLevel();
  void ShowExperience();
  void ShowStars();
  bool CanResonate() const;
  void RefreshResonanceButton();
  void Resonate();
  /// The count of stars that a resonance gave speaks of this rune's detail: it goes with the detail, and before the
  /// machine opens over it.
  void CloseStarGain();

  const Ref<Node> window;
  const Ref<Node> resonanceBtn;
  int shownId = -1;
  Ref<Node> starGain;
  std::string starGainText;
};

/// Tells the statistics that the rune has grown.
void RecordRuneGrowth(int runeId);

}  // namespace quennet
