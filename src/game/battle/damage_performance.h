// The state machine that turns the played cards into a score and carries the turn to its end.
#pragma once

#include "game/battle/pairs.h"
#include "game/core/topic.h"

namespace quennet {

/// Most states work for one frame, park the machine in `在排队了` and schedule their successor. Nothing scheduled is
/// ever cancelled.
class DamagePerformance : public Topic {
 public:
  using Topic::Topic;

  void UpdateDmgPerform(float dt);
  void SetDpStage(DpState state) { dpState = state; }
  /// Parks the machine, and goes on with that state after the time.
  void WaitFor(float seconds, DpState next);
  bool IsInDmgPerformace() const { return dpState != DpState::等待; }
  /// Damage times combo, not rounded.
  double Score() const { return dp_dmgStack * dp_comboStack; }
  bool IsUltraHit() const;

  /// Changes the combo without showing it.
  void Dp_CulCombo(const CulReturn& cul);
  /// Asks for one more card pass on behalf of that card, once in a play.
  void AddCardRecul(int cardId);
  /// These runes trigger again before the normal order goes on. Ignored while such a list is pending.
  void SetReTriggerRune(const List<std::shared_ptr<Rune>>& runes);
  void ResetReCul();

  DpState dpState = DpState::等待;
  /// A sequence is running: the hand takes no clicks and the rune bar only shows descriptions.
  bool inDmgPerformProgress = false;
  double dp_dmgStack = 0;
  double dp_comboStack = 0;
  /// The pauses between cards, and after a rune that had an effect.
  float culCardGap = 0.1f;
  float culRuneGap = 1.5f;
  /// A wait that a rune or skill asks for, to show itself.
  float performExDelayTime = 0;
  /// Takes the machine over once, after the total-damage event.
  Action exCulEndEvent;
  /// The enemy is knocked away by this play.
  bool isHitFly = false;
  /// Card passes made in this play.
  int nowCulTimes = 0;
  int nowDpRuneIndex = 0;
  int nowDpGiftRuneIndex = 0;
  /// The card activated last.
  int triggeredCardID = 0;
  bool isReCul = false;
  /// Every accessory has triggered once; requests for a re-calculation come too late.
  bool runeCulEnd = false;
  List<int> cardTriRecul;
  List<int> dpItemCard;

 private:
  /// An accessory or a blessing.
  struct Trigger {
    std::shared_ptr<Rune> rune;
    std::shared_ptr<GiftRune> giftRune;
  };

  void WaitThen(float seconds, Action next);

  // The states.
  void PlayCards();
  void LiftPlayedCard(CardItemUI& view);
  void LowerHeldCards();
  void StepBack();
  void UseItemCards();
  void EndPlayWithoutPair();
  void ShowBoards();
  void ScorePairType();
  void ApplySkillBuffs();
  void TriggerCards();
  void TriggerNextBlessing();
  void TriggerNextAccessory();
  void TriggerFinalBlessings();
  void ProcessTotalDamage();
  void LowerBoards();
  void RollScore(float dt);

  // Contributions.
  void CardActive(int cardId);
  bool DoCul(const CulReturn& cul) const;
  void DealRTR(const RuneTriggerResult& result, DpState fromState, const Trigger& trigger);
  void ApplyContributions(const RuneTriggerResult& result, const Trigger& trigger);
  void DealRecul(const CulReturn& recul, const Trigger& trigger);
  void ShowPairOf(const List<int>& cards);
  void RestorePlayedCards();
  void Flash(const Trigger& trigger);
  void MarkCards(const Trigger& trigger, const List<int>& cardIds);

  float dpCounting = 0;
  List<std::shared_ptr<Rune>> dpReTriRuneList;
  int dpReTriRuneIndex = 0;
  List<int> servedCardRecul;

  /// Card passes still owed to a re-calculation.
  int reCulTimes = 0;
  List<std::shared_ptr<Rune>> reCuledRuneList;
  /// The play as it was before a re-calculation narrowed it.
  List<int> oriShowingCards, oriCardPlayed;
  PairsType oriShowingPairType = PairsType::无;
  /// The shown pair's cards are `card_played` itself, in whatever order that is put.
  bool pairIsPlayedList = false;
};

}  // namespace quennet
