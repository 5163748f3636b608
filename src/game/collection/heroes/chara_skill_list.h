// The pop-up that lists a hero's skills.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class CharaSkillList : public Topic {
 public:
  using Topic::Topic;

  /// -1 is the hero that the character panel shows.
  void OpenCharaDetail_skill(bool open, int id = -1);
  /// Scales the open list to the window's width; a resize calls it again.
  void FollowWindow();

  /// Only while the pop-up is shown.
  Ref<Node> charaDetail_skillDesc;

 private:
  void InitCharaDetail_skill();
  void ShowSkills(int charaId);

  /// The template's scale of the list.
  float designedScale = 1;
};

}  // namespace quennet
