// What enemy runes, and a few accessories, forbid the player during a fight.
#pragma once

#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

class Locks : public Topic {
 public:
  using Topic::Topic;

  bool changeCardLock() const { return !changeCardBlockRune.Empty() || !changeCardBlockRuneEnemy.Empty(); }

  /// Asks the enemy's runes anew for the locked pair types, weapons and elements and the face-down rate.
  void RefreshLockInfo();
  /// Drops every lock of the fight, and the enemy's runes.
  void ResetLockInfo();

  void AddRuneLock(const std::shared_ptr<Rune>& rune, RuneLockType type);
  void RemoveRuneLock(const std::shared_ptr<Rune>& rune, RuneLockType type);
  /// Without a lifetime: whoever locks must unlock.
  void AddRuneLock(const std::shared_ptr<Rune>& rune);
  void RemoveRuneLock(const std::shared_ptr<Rune>& rune);
  /// Null for `rune293`.
  List<std::shared_ptr<Rune>>* GetLockRuneList(RuneLockType type);
  void ClearRuneLock(RuneLockType type);

  /// A locked card can be played but scores nothing.
  bool IsCardLock(int cardId) const;
  bool IsCardLock(const CardData& card) const;
  void AddCardLock(int cardId);
  void ClearCardLock();

  List<std::shared_ptr<EnemyRune>> enemyRuneList;
  List<std::shared_ptr<Rune>> lockRuneList_turn;
  List<std::shared_ptr<Rune>> lockRuneList_stage;
  List<int> lockCard;
  List<CardWeaponType> lockWeapon;
  List<CardElementType> lockElement;
  List<PairsType> lockPairTypeList;
  /// The chance in percent that a card is dealt face down, and the cards that were.
  int lockCardBackRate = 0;
  List<int> card_showBack;
  /// Caps on the hand and on one play; none unless above 0.
  int handCardNum_lock = 0;
  int preUseCardMax_lock = 0;
  /// These outlast the fight.
  List<std::shared_ptr<Rune>> changeCardBlockRune;
  List<std::shared_ptr<EnemyRune>> changeCardBlockRuneEnemy;
  LockType LockStatus = LockType::None;

 private:
  void ShowRuneLock(const std::shared_ptr<Rune>& rune, bool locked);
  void UnlockAllAccessories();
};

}  // namespace quennet
