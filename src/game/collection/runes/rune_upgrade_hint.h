// The pop-up that lists the runes of a one-touch level-up. It advances by the hand-overs of its acts.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class RuneUpgradeHint : public Topic {
 public:
  RuneUpgradeHint(GameMain& game, Ref<Node> root);

  void OpenUpgradeHintPanel(const List<int>& runeIds);

 private:
  enum class Stage { none, Opening, ShowingRune, End };

  void ChainActs();
  void ShowItem(Ref<Node> item, int runeId);
  void OnListShown();
  Routine StartGlowing();
  void PrepareGlow(int index);
  void Continue();
  void Close();

  const Ref<Node> root;
  const Ref<Node> runeSetRect;
  const Ref<Node> lightGlowT;
  Stage currStage = Stage::none;
  int currCount = 0;
};

}  // namespace quennet
