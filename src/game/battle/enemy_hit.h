// The landing of a play's score on the enemy, up to the close of the turn.
#pragma once

#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

class EnemyHit : public Topic {
 public:
  using Topic::Topic;

  void Strike();
  /// The long ending of a hit of ten times the enemy's HP or more.
  void FinalBlow();

  /// The run's best damage was beaten; the summary shows and clears it.
  bool breakDmgRecord = false;

 private:
  void RecordDamage(double damage);
  void RecordAchievements();
  void SwingCamera(float windUp);
  void MoveBarsAside(bool aside);
  void EndHit();
  void EndFinalBlow(double shownHp);
  void AfterEnemyGetHit(bool withDrop);
  void CloseTurn(bool withDrop);
  void OnEnemyDead(bool withDrop);
  Vec2 EffectPoint() const;

  /// The enemy's HP before this hit.
  double dp_dmgScrollBefore = 0;
  float dp_maxStonePathDuration = 0;
};

/// From 0 to 3, by the share of the enemy's full HP.
int DamageLevel(double damage, double enemyHpMax);

}  // namespace quennet
