// The two full-screen celebrations of a hero's progress.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class Celebrations : public Topic {
 public:
  using Topic::Topic;

  void OpenLvUp(int charaId, int fromLv, int toLv);
  /// After the star has been added.
  void OpenStarUp(int charaId);

  /// Each only while it is shown.
  Ref<Node> root_lvUp;
  Ref<Node> root_starUp;

 private:
  int ListRunes(Ref<Node> group, int charaId, int fromLv, int toLv) const;
  void ShowNewSkill(int charaId, int stars) const;
};

}  // namespace quennet
