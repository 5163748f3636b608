// An enemy's skill: a rule that works against the player for one fight.
#pragma once

#include <string>

#include "game/battle/battle_types.h"
#include "game/data/card_types.h"
#include "game/runes/rune_ids.h"
#include "game/runes/rune_types.h"

namespace quennet {

class EnemyRune : public std::enable_shared_from_this<EnemyRune> {
 public:
  enum class Use { Fight, Preview };

  /// Rolls its values from the seeded sequence. For a fight, a claw also locks its accessory at once.
  explicit EnemyRune(int id, Use use = Use::Fight);

  const RuneData& Data() const;
  std::string Desc() const;

  void TriRuneEvent(RuneEvent event, const RuneEventArgs& args = {});
  int TriRuneCul(RuneCul cul, int value) const;

  /// Each adds what this rune forbids.
  void OnCulPairTypeLockList(List<PairsType>& locked) const;
  void OnCulWeaponLock(List<CardWeaponType>& locked) const;
  void OnCulElementLock(List<CardElementType>& locked) const;
  /// The percentage of cards dealt face down.
  int OnCulCardBack(int rate) const;

  int id = 0;
  /// A rolled weapon, element, pair-type index or set of flags, or a running total.
  int count_intVal = 0;
  /// The accessory that a claw holds locked.
  RunePtr reflectRune;

 private:
  EnemySkill Kind() const { return static_cast<EnemySkill>(id); }
  bool HasFlag(int bit) const { return (count_intVal >> bit & 1) != 0; }
  int Int(int index) const;
  int Percent(int index) const;
  static int GetPercentData(const std::string& text);
  std::string GetInfoData(const std::string& argument) const;
  std::string GetAtInfo(const std::string& key) const;
  List<std::string> FlagNames(char kind) const;

  void OnGenerate();
  void OnStartFight();
  void OnFinishFight();
  void AfterPlayCard();
  void AfterDrawCard();
  void AfterDrawOneCard(int cardId);
  void AfterEnemyAttack();
  void AfterChangeCardGoDeck();
  void OnChangeRunePosEnd();
  void ParryPlayedCards();
  void HoldGrudge();

  bool isFightOver = false;
};

}  // namespace quennet
