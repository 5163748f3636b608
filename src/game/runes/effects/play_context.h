// The state of play as rune effects speak of it: the card lists, kinds of card, rolls, and what the hero holds.
#pragma once

#include "base/numbers.h"
#include "game/battle/damage_performance.h"
#include "game/battle/pairs.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/card_data.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune.h"

namespace quennet {

/// Only a bundle of references: make one for each hook, and copy it into whatever runs later.
class PlayContext {
 public:
  using Cards = List<int>;
  using Tag = Korund::RuneFlags0;

  static constexpr auto red = CardElementType::红, yellow = CardElementType::黄, green = CardElementType::绿,
                        blue = CardElementType::蓝, purple = CardElementType::紫, pink = CardElementType::粉;
  static constexpr auto spike = CardWeaponType::尖尖, cube = CardWeaponType::方方, triangle = CardWeaponType::三角,
                        round = CardWeaponType::圆圆;
  static constexpr auto single = PairsType::单打, sameElement = PairsType::同属性牌, sameWeapon = PairsType::同武器牌,
                        phantom = PairsType::幻影重击, quadruple = PairsType::四重揍, grand = PairsType::大四重揍,
                        mace = PairsType::狼牙锤击;
  static constexpr int kWeapons = 4, kElements = 6;
  /// The elements of a starting deck.
  static constexpr int kCommonElements = 4;

  PlayContext();

  // Cards. A kind is an element, a weapon or an enchantment.

  CardData& Card(int id) const { return *run.GetCardData(id); }
  /// By what the card counts as, and by what is printed on it.
  bool Is(int card, CardElementType element) const { return Card(card).IsSameElement(element); }
  bool Is(int card, CardWeaponType weapon) const { return Card(card).IsSameWeapon(weapon); }
  bool Is(int card, Enchantment enchantment) const { return Card(card).CardRune_main()->Is(enchantment); }
  bool IsOwn(int card, CardElementType element) const { return Card(card).elementType == element; }
  bool IsOwn(int card, CardWeaponType weapon) const { return Card(card).weaponType == weapon; }

  /// The cards of any of those kinds, in order.
  Cards Of(const Cards& cards, auto... kinds) const {
    return cards.Where([&](int card) { return (Is(card, kinds) || ...); });
  }
  Cards Own(const Cards& cards, auto kind) const {
    return cards.Where([&](int card) { return IsOwn(card, kind); });
  }
  int Count(const Cards& cards, auto... kinds) const { return Of(cards, kinds...).Count(); }
  bool Any(const Cards& cards, auto... kinds) const { return Count(cards, kinds...) > 0; }
  /// Both hold for no cards at all.
  bool All(const Cards& cards, auto... kinds) const { return Count(cards, kinds...) == cards.Count(); }
  bool AllOwn(const Cards& cards, auto kind) const { return Own(cards, kind).Count() == cards.Count(); }
  bool ShareOwnWeapon(const Cards& cards) const { return !cards.Empty() && AllOwn(cards, Card(cards[0]).weaponType); }

  bool PairIs(auto... types) const { return ((pair.pairsType == types) || ...); }
  /// The pairs of that type, of at least `minCount` cards, that the cards could form.
  List<Pairs> PairsAmong(const Cards& cards, PairsType type, int minCount) const;
  bool CanForm(const Cards& cards, PairsType type, int minCount) const {
    return !PairsAmong(cards, type, minCount).Empty();
  }
  PairsBuild& Build(PairsType type) const { return *run.pairTypeBuildDic[type]; }
  bool NoChangeUsed() const { return run.changeCardNum == run.ChangeCardNumMax(); }
  bool IsBossFight() const;

  // Seeded draws; each is one step of the run's sequence.

  int Draw(int count) const { return run.GetRandomValue(0, count); }
  int Roll() const { return Draw(100); }
  CardElementType DrawElement() const { return static_cast<CardElementType>(Draw(kCommonElements)); }
  CardWeaponType DrawWeapon() const { return static_cast<CardWeaponType>(Draw(kWeapons)); }
  template <class T>
  T Pick(const List<T>& among) const {
    return among[Draw(among.Count())];
  }

  // Other runes.

  /// Null when it is not held. Locks do not matter.
  RunePtr Held(Accessory accessory) const { return run.TryGetRuneWithId(Number(accessory)); }
  RunePtr Held(Skill skill) const { return run.TryGetSkillWithId(Number(skill)); }
  List<RunePtr> Tagged(Tag tag) const;
  static std::string Key(Accessory accessory) {
    return RuneData::GetAnnounceStr(RuneType::通用饰品, Number(accessory));
  }
  static std::string Key(Skill skill) { return RuneData::GetAnnounceStr(RuneType::角色技能, Number(skill)); }
  /// What that rune has on the run's blackboard.
  std::string Note(auto owner) const { return run.GetBlackBoard(Key(owner)); }

  // Acting.

  void Flash(const RunePtr& other) const;
  void Heal(int amount) const;
  /// The level-up effect on a card's view, if it has one.
  void Sparkle(int card) const;
  /// The same, after the view has been redrawn.
  void ShowChanged(int card) const;
  /// A point of the interface, relative to the hero.
  Vec2 NearHero(float dx, float dy) const;
  void Popup(const RunePtr& skill, Vec2 at, const std::string& extra = "") const;
  /// Floats a rune's name up from a point.
  void ShowTitle(const Rune& other, Vec2 at, Color color, float scale) const;
  Ref<Skeleton> Hero() const;
  void After(float seconds, Action action) const;
  /// Keeps the hand and the bar from taking input for that long, or longer if a play is being performed.
  void KeepBusy(float seconds) const;

  GameMain& game;
  RunState& run;
  DamagePerformance& performance;
  /// The pair being scored, its cards, and the pair of the play before.
  Pairs& pair;
  Cards& scored;
  const Pairs& lastPair;
  Cards& played;
  Cards& hand;
  /// The draw pile, and every card of the run.
  Cards& pile;
  Cards& deck;
  List<RunePtr>& accessories;
};

/// Adds one rune's own arguments, counters and feedback.
class RuneContext : public PlayContext {
 public:
  explicit RuneContext(Rune& rune);

  // Argument `index` of its definition.

  const std::string& Text(int index) const { return self->Data().args[index]; }
  int Int(int index) const { return ParseInt(Text(index)); }
  float Float(int index) const { return ParseFloat(Text(index)); }
  /// As an effect, as that effect's value, and as the value rounded.
  CulReturn Effect(int index) const { return {Text(index), *self}; }
  float Value(int index) const { return Effect(index).val; }
  int Rounded(int index) const { return RoundToInt(Value(index)); }
  /// With live values and formulas filled in.
  int LiveInt(int index) const { return ParseInt(self->GetInfoData(Text(index)).text); }
  float LiveFloat(int index) const { return ParseFloat(self->GetInfoData(Text(index)).text); }
  int Percent(int index) const { return self->GetPercentData(Text(index)); }
  /// The definition that it names, or null.
  const RuneData* Named(int index) const { return self->GetInfoData(Text(index)).rune; }
  /// The held skills of that definition.
  List<RunePtr> SkillsNamed(int index) const;
  /// One roll each. They differ in whether a roll equal to the percentage succeeds.
  bool RollBelow(int index) const { return Roll() < Percent(index); }
  bool RollAtMost(int index, int bonus = 0) const { return Roll() <= Percent(index) + bonus; }

  using PlayContext::Flash;
  using PlayContext::Note;
  void Flash() const { Flash(self); }
  std::string Note() const { return run.GetBlackBoard(self->Data().AnnounceStr()); }
  void SetNote(std::string text) const { run.SetBlackBoard(self->Data().AnnounceStr(), std::move(text)); }
  void Pay(int money) const;

  RunePtr self;
  float& stack;
  int& count;
  RuneState& state;
};

}  // namespace quennet
