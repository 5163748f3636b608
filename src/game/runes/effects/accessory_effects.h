// What accessories and talismans do, one switch for each hook. Locks and copying are settled before a hook is called.
#pragma once

#include "game/runes/effects/play_context.h"

namespace quennet {

/// Element * 10 + weapon, drawn in that order.
int DrawCardKind(const PlayContext& play);

class AccessoryEffects : public RuneContext {
 public:
  explicit AccessoryEffects(Rune& rune) : RuneContext(rune), id(static_cast<Accessory>(rune.id)) {}

  // Around a play (accessories_play.cpp).

  void AfterPlayCard() const;
  void AfterPlayedCardGoDeck() const;
  void RuneCulEnd() const;

  // At the fight's other events (accessories_fight.cpp).

  Action OnStartFight() const;
  void AfterChangeCardGoDeck(const Cards& changed) const;
  void OnAfterDrawCardEnd() const;
  void OnLostHp(int amount) const;
  void OnGetHp() const;
  void OnAnswerAnnounce(const std::string& announce) const;
  void OnRebirth() const;

  // On the run (accessories_run.cpp).

  void OnGet() const;
  void OnDrop() const;
  void OnSell() const;
  void OnSellOtherRune() const;
  void OnFinishFight(bool isBoss) const;
  void OnEnterShop() const;
  void OnRefreshShop(bool fromRefreshBtn) const;
  void OnEnterWeaponShop() const;
  void OnCardLvUp() const;
  void OnCardLvUpSkip() const;
  void OnAddCard(const std::shared_ptr<CardData>& card) const;
  void OnDestroyCard() const;
  void OnUseItem() const;
  void OnChangeRunePosEnd() const;

  // Scoring (accessories_damage.cpp, accessories_combo.cpp, accessories_cards.cpp).

  CulReturn CulDamageBuff() const;
  CulReturn CulComboBuff(bool fromReflect) const;
  RuneTriggerResult RuneTriggerCard(int card, bool isCardActive, bool isRecul) const;

  // Counts and limits (accessories_limits.cpp).

  int CulExRuneRate(int rate) const;
  int CulHandCardNum(int handCard) const;
  int CulHpMax(int hpMax) const;
  int CulChangeCardMax(int changeMax) const;
  int CulEnemyDmg(int dmg) const;
  int CulPreUseCardMax(int max) const;
  int CulPairSkillCombo(int combo) const;

 private:
  /// The count of a Trapdoor that has been used.
  static constexpr int kSprung = -1;

  // The vocabulary (accessory_effects.cpp).

  /// These raise a counter and roll its number on the slot.
  void GrowDamage(int amount) const { Grow(amount, 0, 0); }
  void GrowCombo(float amount) const { Grow(0, amount, 0); }
  void GrowFactor(float amount) const { Grow(0, 0, amount); }
  void Grow(int damage, float combo, float factor) const;
  /// One step of its countdown; true when that ends it. `stayAtZero` keeps it from starting again.
  bool CountDown(bool stayAtZero = false) const;
  void WearDown() const;
  void Break() const;
  void BreakCardForMoney(int card, int argument) const;

  /// A rolled condition is met, or is being ignored.
  bool Meets(bool condition) const { return condition || self->IsIgnoreCondition(); }
  /// Tells the Cocoon that a Morph accessory has triggered.
  void Tally() const;
  CardElementType RolledElement() const { return static_cast<CardElementType>(count); }
  CardWeaponType RolledWeapon() const { return static_cast<CardWeaponType>(count); }
  CardElementType RolledCardElement() const { return static_cast<CardElementType>(count / 10); }
  CardWeaponType RolledCardWeapon() const { return static_cast<CardWeaponType>(count % 10); }
  List<RunePtr> OtherAccessories() const;
  /// The skill is held and has not noted that it sat this play out.
  bool Acted(Skill skill) const { return Held(skill) && Note(skill) != "0"; }
  /// The first played card of the pair, or no card.
  Cards FirstScored() const;
  Cards ScoredArrowheads() const { return Of(Of(scored, triangle), Enchantment::Arrowhead); }

  /// The effect of argument `index`, or none: under a condition; with a stored value above 0; once for each card.
  CulReturn If(bool condition, int index = 0) const { return condition ? Effect(index) : CulReturn(); }
  CulReturn Stored(float value, int index = 0) const { return value > 0 ? Effect(index).Valued(value) : CulReturn(); }
  CulReturn PerCard(const Cards& cards, int index = 0) const {
    return If(!cards.Empty(), index).Times(cards.Count()).Marking(cards);
  }
  /// `If` for a rolled condition, with the tally.
  CulReturn IfMet(bool condition, int index) const;

  // Effects of more than a few lines.

  std::optional<CardWeaponType> OnlyMissingWeapon() const;
  CardElementType DrawMissingElement() const;
  void SummonSoon(CardWeaponType weapon, std::optional<CardElementType> element) const;
  void ShuffleInAsPink(const Cards& cards) const;
  void ScoreEverythingAgain() const;
  void TriggerMorphsAgain() const;
  void FillFreeSlots(int slots) const;
  void FeedSparkAndDrop(const Cards& changed) const;
  void SpringTripwire() const;
  void AnswerNamedSkill(const std::string& announce) const;
  void TurnCubes() const;
  void CopyRandomAccessory() const;
  void VisitGuild() const;
  void PalmTricks() const;
  CulReturn StoreDamage(const Cards& cards, int times) const;
  CulReturn StoreCombo(int times) const;
  CulReturn MoneyByChance(const Cards& cards, int moneyEach) const;
  CulReturn MeltCandle(bool fromReflect) const;
  CulReturn RollDice() const;
  CulReturn OpenMimicChest() const;

  Accessory id;
};

}  // namespace quennet
