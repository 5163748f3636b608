// The five chests of a rune draw, which the player opens one by one.
#pragma once

#include "game/collection/gacha/draws.h"
#include "game/core/topic.h"

namespace quennet {

class RuneGachaResults : public Topic {
 public:
  RuneGachaResults(GameMain& game, Ref<Node> root, Action onClosed);

  /// Input is released when the last chest is open.
  void Gacha(List<DrawnRune> drawn);
  void Hide();
  /// The chests at the scale of the window's width.
  void FitToScreen(float scale);

 private:
  enum class GachaState { None, ShowAllRare, Break, End };
  enum class ChestState { Closed, Opening, Open };

  Ref<Node> Slot(int index) const;
  bool IsRare(int index) const;
  void OnTapBackground();
  void OnTapSlot(int index);
  void DoOpenRuneResult(int index);
  /// Opens every chest that is still closed, at once.
  void OpenTheRest();
  void ShowProgress();

  const Ref<Node> root;
  const Action onClosed;
  GachaState gachaState = GachaState::None;
  List<DrawnRune> runes;
  List<ChestState> runeGachaResultState;
};

}  // namespace quennet
