// The pop-up that lists the runes of a one-touch level-up. It advances by the hand-overs of its acts.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class RuneUpgradeHint : public Topic {
 public:
  RuneUpgradeHint(GameMain& game, Ref<Node> root);

  /// `levelsBefore` holds each rune's level before its copies were spent, to say what they did for it.
  void OpenUpgradeHintPanel(const List<int>& runeIds, const Dictionary<int, int>& levelsBefore);

 private:
  enum class Stage { none, Opening, ShowingRune, End };

  void ChainActs();
  void FitFrame(bool overflows);
  void ShowItem(Ref<Node> item, int runeId, int levelBefore);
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
  /// The list's frame as the scene has it, holding the runes that fit.
  Vec2 fullFrame{0, 0};
  /// Between the frame and the list inside it.
  Vec2 frameMargins{0, 0};
  float frameTop = 0;
  float bannerHeight = 0;
  /// How far the banner, the frame and the button stand below their places in the scene.
  float drop = 0;
  /// The grid's columns when its rows are full.
  int maxColumns = 1;
};

}  // namespace quennet
