// The machine in town that sells five runes at a time, for diamonds or for an ad.
#pragma once

#include <memory>

#include "game/core/topic.h"

namespace quennet {

class RuneGachaResults;

class RuneGachaPanel : public Topic {
 public:
  explicit RuneGachaPanel(GameMain& game);
  ~RuneGachaPanel();

  /// Also prepares the single rune reveal.
  void InitRuneGachaPanel();
  /// Opening does not push the panel on the stack; closing pops it, and is refused during a draw.
  void OpenRuneGachaPanel(bool open);
  /// Sizes the buttons, and the chests of a draw, to the window's width; a resize while the panel is open calls it
  /// again.
  void FitToScreen();

  Ref<Node> root_runeGachaPanel;

 private:
  void InitChest();
  void OfferAdDraw();
  void onSummonRuneCallback(bool fromAd);
  void PayWithDiamonds();
  void RequestDraw(bool fromAd);
  void OnDrawn(const List<int>& runeIds, bool fromAd);
  void OnResultsClosed();
  void ShowControls(bool shown);

  Ref<Skeleton> runeGachaSpine;
  std::unique_ptr<RuneGachaResults> results;
};

}  // namespace quennet
