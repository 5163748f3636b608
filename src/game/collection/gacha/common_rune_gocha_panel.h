// Gives the player one rune outside the gacha, and shows it in a chest.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class CommonRuneGochaPanel : public Topic {
 public:
  explicit CommonRuneGochaPanel(GameMain& game);

  void InitData();
  /// An owned rune gains no copy. The profile is not saved.
  void DoShow(int runeID, Action onClose = {});
  /// Opens the chest, or closes the panel once it is open.
  void OnClickSkipBtn();

  Ref<Node> root;

 private:
  Action closeCall;
  bool isOpenRune = false;
};

}  // namespace quennet
