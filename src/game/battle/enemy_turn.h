// The enemy's attack, and what becomes of a hero who does not survive it.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class EnemyTurn : public Topic {
 public:
  using Topic::Topic;

  void Attack();

 private:
  void AfterAttack();
  void CloseIn();
  bool IsHeroProtected() const;
  void SaveHero();
  void ClearLowHpWarning();
  void OnHeroDead();
  void OfferRevival();
  void Defeat();
};

}  // namespace quennet
