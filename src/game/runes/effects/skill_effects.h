// What character skills do, one switch for each hook. Skills are never locked or copied.
#pragma once

#include "game/runes/effects/play_context.h"

namespace quennet {

class SkillEffects : public RuneContext {
 public:
  explicit SkillEffects(Rune& rune) : RuneContext(rune), id(static_cast<Skill>(rune.id)) {}

  // Events and calculations (skills_events.cpp).

  void OnGet() const;
  void OnDrop() const;
  void OnAfterEnterMap() const;
  void OnEnterPool() const;
  void OnStartFight() const;
  void AfterChangeCardGoDeck(const Cards& changed) const;
  void AfterPlayCard() const;
  void OnAnswerAnnounce(const std::string& announce) const;
  void OnDead() const;
  void OnRebirth() const;
  void OnFinishFight() const;
  int TriRuneCul(RuneCul cul, int value) const;

  // While a play is scored (skills_scoring.cpp).

  void BeforePairCul() const;
  CulReturn CulDamageBuff() const;
  CulReturn CulComboBuff() const;
  CulReturn CulRecul() const;
  void RuneCulEnd() const;

 private:
  /// Where a skill's popup clears the hero's head, and the score boards.
  static constexpr float kOverHead = 2.9f, kOverBoards = 3.7f;

  using PlayContext::Popup;
  void Popup(float dx, float dy) const { Popup(self, NearHero(dx, dy)); }
  /// The hero plays that animation, then idles.
  void Act(std::string_view animation) const;
  void IdleAfter(float seconds) const;
  void Announce() const;
  /// These change a score board at once.
  void Damage(const CulReturn& change) const;
  void Combo(const CulReturn& change) const;
  /// Queues a change behind those that the performance already waits for.
  void Later(Action change) const;
  int ShareOfMaxHp(int argument) const;
  bool IsFuseLit() const { return !Note(Skill::LitFuse).empty() && Note(Skill::LitFuse) != "0"; }
  bool IsBalancedMace() const { return PairIs(mace) && Count(scored, spike) == Count(scored, round); }

  void LightFuse(const Cards& changed) const;
  int CharmShopkeeper(int price) const;
  CulReturn SwingRecklessly() const;
  CulReturn ReleaseSparks() const;
  void ReleaseDrops() const;
  void Duel() const;
  void Explode() const;
  void RollLuckySpark(Vec2 popupAt) const;
  void BurnFuse(Vec2 popupAt) const;
  void Boil() const;
  void Remember() const;

  Skill id;
};

}  // namespace quennet
