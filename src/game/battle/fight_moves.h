// How the hero and the camera move during a fight. A new move of either replaces the running one.
#pragma once

#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

class FightMoves : public Topic {
 public:
  using Topic::Topic;

  /// The hero steps forward and the camera follows, for as long as cards are selected.
  void LeanIn();
  /// Both return to where the fight began.
  void CameraReset();

  /// To an offset from the hero's place in the fight. The hero's HP bar follows.
  void MoveHero(Vec3 offset, float seconds, EaseType ease, Action onEnd = {});
  void TurnCamera(Vec3 toAngles, float seconds, EaseType ease);
  /// The hero plays an animation once at normal speed, then idles.
  void HeroActs(std::string_view animation);

  Vec3 BattleDfts_stageCamRot{0};

 private:
  std::shared_ptr<DoTweenTask> _battle_playerMoveTask;
  std::shared_ptr<DoTweenTask> _battle_camRotTask;
};

}  // namespace quennet
