// The ladder of talents that the player climbs with the player level.
#pragma once

#include <array>

#include "game/core/topic.h"

namespace quennet {

class RuneTreePanel : public Topic {
 public:
  using Topic::Topic;

  void OpenRuneTreeV2(bool open);
  /// Scales the open panel's parts to the window's width; a resize calls it again.
  void FollowWindow();

  /// Only while the panel is shown.
  Ref<Node> root_runeTreeV2;

 private:
  void InitRuneTreeV2();
  void PlayOpening();
  void PlayClosing();
  void Browse(int step);
  void RuneTreeRefreshInfo(int Lv);
  void ShowNode(int level);
  void OnClickUnlock();
  void RuneTreeUnlockToLv(int targetLv);

  /// The level that the player looks at.
  int runeTree_nowLv = 1;
  /// The template's scales of the parts that shrink with a narrow window.
  std::array<float, 4> designedScales{1, 1, 1, 1};
};

}  // namespace quennet
