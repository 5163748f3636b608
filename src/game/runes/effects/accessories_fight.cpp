// What accessories do at the start of a fight, after a change or a draw, to the hero's HP, and in answer to skills.
#include "base/format.h"
#include "base/log.h"
#include "game/battle/card_break.h"
#include "game/battle/hand.h"
#include "game/battle/mid_bar.h"
#include "game/battle/rune_effects.h"
#include "game/runes/effects/accessory_effects.h"
#include "game/shops/card_select.h"

namespace quennet {

using enum Accessory;

// HungryIdol and MagpieNest hand back an action for the caller to run; the other cases act at once
// and return an empty one. The lambdas capture the context by value, so they don't need this
// object to outlive the call.
Action AccessoryEffects::OnStartFight() const {
  switch (id) {
    case HeavyBlanket:
      Flash();
      Heal(Rounded(0));
      run.changeCardNum = 0;
      game.midBar->RefreshChangeCardTmp();
      break;
    case HungryIdol:
      if (accessories.Count() < 2) break;
      return [*this] {
        ++stack;
        game.runeEffects->RuneBreakVFX(Pick(OtherAccessories()));
      };
    case MagpieNest:
      // The slots are counted now, not when the action runs. With a maximum of 5 and 4 held, free
      // is 1 and one is added; with 2 held, free is 3 and the cap of 2 applies.
      if (const int free = run.RuneAountMax() - accessories.Count(); free >= 1) {
        return [*this, free] { FillFreeSlots(std::min(free, 2)); };
      }
      break;
    case CompostBin:
      // Adding 1 - ex_comboMul brings the multiplier back to 1: at 2.5 it adds -1.5. Going through
      // GrowFactor also shows the change on the slot.
      if (state.ex_comboMul > 1) GrowFactor(1 - state.ex_comboMul);
      break;
    case Tripwire:
      if (run.charaHp < Int(0)) stack = 1;
      break;
    default: break;
  }
  return {};
}

void AccessoryEffects::FillFreeSlots(int slots) const {
  for (int i = 0; i < slots; ++i) {
    const auto found = std::make_shared<Rune>(run.GetRandomRune(RuneRare::普通, true), RuneType::通用饰品);
    run.AddRune(found, true);
    Flash(found);
  }
}

void AccessoryEffects::AfterChangeCardGoDeck(const Cards& changed) const {
  switch (id) {
    // Money and healing.
    case PawnTicket:
      if (run.IsFirstChangeCard() && changed.Count() == 1 && deck.Contains(changed[0]))
        BreakCardForMoney(changed[0], 0);
      break;
    case DyeScales:
      if (!Meets(Any(changed, RolledElement()))) break;
      Pay(LiveInt(1));
      Tally();
      break;
    case Bouquet:
      if (Count(changed, pink) >= 3) Pay(LiveInt(0));
      break;
    case Teapot:
      if (!CountDown()) break;
      Heal(Rounded(1));
      Flash();
      break;

    // Counters.
    case CompostBin:
      if (const float gain = Effect(0).Times(Count(changed, green)).val; gain > 0) GrowFactor(gain);
      break;
    case ScrapMagnet:
      if (Meets(Any(changed, RolledWeapon()))) GrowDamage(Rounded(1));
      break;
    case Seesaw: GrowDamage(Rounded(1)); break;
    case MarbleBag:
      // Rounds once, after multiplying, so fractions add up over the cards: 0.4 for each of three
      // round cards makes 1.2 and grows the damage by 1, where rounding card by card would give 0.
      if (Any(changed, round)) GrowDamage(RoundToInt(Effect(0).Times(Count(changed, round)).val));
      break;
    case AshPan: FeedSparkAndDrop(changed); break;

    // Cards.
    case PracticeDummy:
      if (!run.IsFirstChangeCard()) break;
      Flash();
      for (const int card : changed) Card(card).LvUp(1);
      break;
    case FishingHook:
      if (const auto card = run.FindCard(RolledElement())) {
        Flash();
        game.hand->AddPreDraw(card->id);
      }
      break;
    case BlushBrush:
      if (const List<Pairs> found = PairsAmong(changed, quadruple, 2); !found.Empty()) ShuffleInAsPink(found[0].cards);
      break;
    case StrawberryRunner: {
      const int runners = Count(changed, pink);
      if (runners == 0) break;
      Pay(runners * Int(0));
      for (int i = 0; i < runners; ++i) run.AddNewCard(pink, DrawWeapon());
      game.hand->MixmizeDeck();
      break;
    }
    case MeltingPot:
      if (changed.Count() < 2 || !CanForm(changed, sameWeapon, changed.Count())) break;
      for (const int card : changed) game.cardBreak->CardBreakVfx(card);
      Pay(LiveInt(0));
      break;
    default: break;
  }
}

// Writes to the state of the held SparkAndDrop skill, not of this accessory. The amount for one
// card already scales with the number of its colour and is then added for each such card: with
// Int(0) at 4 and three red cards, damage is 4 * 3 * 0.5 = 6, added three times for 18. FlameWard
// and BanishingWand take their extra odds from these two values.
void AccessoryEffects::FeedSparkAndDrop(const Cards& changed) const {
  const RunePtr skill = Held(Skill::SparkAndDrop);
  if (!skill || !Any(changed, red, blue)) return;
  const RuneContext store(*skill);
  const int damage = RoundToInt(store.Int(0) * Count(changed, red) * 0.5);
  const float combo = store.Float(1) * static_cast<float>(Count(changed, blue)) * 0.5f;
  for (const int card : changed) {
    if (Is(card, red)) {
      store.state.ex_dmg += damage;
    } else if (Is(card, blue)) {
      store.state.ex_combo += combo;
    }
  }
  Flash();
}

void AccessoryEffects::OnAfterDrawCardEnd() const {
  switch (id) {
    case SpareQuiver:
      // A stack of 1 marks that a draw has already been looked at. It is raised before the test,
      // so a hand that fails gets no second try and the extra draw can't earn another.
      // AfterPlayedCardGoDeck sets it back to 0.
      if (stack >= 1) break;
      ++stack;
      if (!All(hand, triangle)) break;
      game.hand->DrawCardItems(1);
      Flash();
      break;
    case Tripwire:
      if (stack > 0) SpringTripwire();
      break;
    case CometStaff: SetNote("0"); break;
    default: break;
  }
}

// Disarms first, so a pile with fewer than two triangle cards uses up the trap without effect.
// inDmgPerformProgress is set at once, half a second before FakePlayCard runs with the two cards
// drawn here.
void AccessoryEffects::SpringTripwire() const {
  stack = 0;
  const Cards triangles = Of(pile, triangle);
  if (triangles.Count() < 2) return;
  const Cards arrows{triangles[0], triangles[1]};
  for (const int card : arrows) game.hand->DrawCardWithId(card);
  performance.inDmgPerformProgress = true;
  After(0.5f, [*this, arrows] { game.hand->FakePlayCard(arrows); });
  Flash();
}

void AccessoryEffects::OnLostHp(int amount) const {
  switch (id) {
    case DentedShield: stack += static_cast<float>(amount); break;
    case BoxingWraps: GrowDamage(Rounded(0)); break;
    case GrudgeBook: GrowDamage(amount); break;
    default: break;
  }
}

void AccessoryEffects::OnGetHp() const {
  if (id != SeedPouch) return;
  // Drawn in a statement of its own because C++ doesn't fix the order in which arguments are
  // evaluated; this way the element is drawn before the weapon.
  const CardElementType element = DrawElement();
  run.AddNewCard(element, DrawWeapon(), false);
  Flash();
}

void AccessoryEffects::OnAnswerAnnounce(const std::string& announce) const {
  const bool isMace = announce == Key(Skill::SpikedMace);
  switch (id) {
    case NotchedSword:
    case PyreTorch:
    case HedgehogComb:
    case SwordMold:
    case RedSash:
    case BerserkerHorn:
      if (Named(0) && Named(0)->AnnounceStr() == announce) AnswerNamedSkill(announce);
      break;
    case Dumbbell:
      if (isMace) Build(mace).LvUp();
      break;
    case MaceChain:
      if (isMace) count = 1;
      break;
    case StoneLathe:
      if (isMace) TurnCubes();
      break;
    case CrystalBall: {
      if (Count(scored, round) != 1) break;
      const int enchantment = game.cardSelect->GetRandomCardRuneID();
      Card(Of(scored, round)[0]).AddCardRune(std::make_shared<CardRune>(enchantment));
      Log::Info("random: {}", enchantment);
      Flash();
      break;
    }
    case WindingKey:
      if (state.enableTurn >= 1 && announce == Key(Skill::HeavyBall)) CountDown(true);
      break;
    case MorningStar:
      if (announce == Key(Skill::PerfectBalance)) count = Count(scored, spike) >= 2 && Count(scored, round) >= 2;
      break;
    default: break;
  }
}

void AccessoryEffects::AnswerNamedSkill(const std::string& announce) const {
  switch (id) {
    case NotchedSword: GrowDamage(Rounded(1)); break;
    case RedSash: GrowCombo(Value(1)); break;
    case PyreTorch:
      if (deck.Count() < Int(2)) break;
      Flash();
      // The flash comes before this check, so the accessory still shows when FireproofCloak spares
      // the cards.
      if (Held(FireproofCloak)) break;
      for (const int card : scored) run.DeleteCard(card);
      break;
    case HedgehogComb:
      for (const int card : hand) {
        if (std::exchange(Card(card).weaponType, spike) != spike) ShowChanged(card);
      }
      Flash();
      break;
    case SwordMold:
      if (scored.Count() < Int(1)) break;
      for (int i = 0; i < std::min(Int(2), scored.Count()); ++i) run.AddNewCardCopy(Card(scored[i]));
      Flash();
      break;
    case BerserkerHorn:
      if (const std::optional<float> damage = TryParseFloat(run.GetBlackBoard(announce))) {
        const float health = static_cast<float>(run.charaHp) / static_cast<float>(run.CharaHpMax());
        // Scales the number stored under the skill's key by 2 minus the share of HP left. At 30 of
        // 120 HP the share is 0.25, so 20 becomes 20 * 1.75 = 35; at full HP it stays 20. Text
        // that isn't a number is left alone.
        run.SetBlackBoard(announce, ToText(*damage * (2 - health)));
        Flash();
      }
      break;
    default: break;
  }
}

void AccessoryEffects::TurnCubes() const {
  for (const int card : Of(hand, cube)) {
    // A roll at or below the threshold leaves the cube as it is; a Value(0) of 0.25 gives a
    // threshold of 25. The element is read before the break, while the card is still in the hand.
    if (Roll() <= TruncateToInt(Value(0) * 100)) continue;
    const CardElementType element = Card(card).elementType;
    game.cardBreak->CardBreakInhand(card);
    run.AddNewCard(element, Draw(2) == 1 ? round : spike);
    Flash();
  }
}

void AccessoryEffects::OnRebirth() const {
  if (id != PhoenixPlume) return;
  // Multiplies what each named skill has stored: 50 percent turns 12 into 18, and 0 stays 0.
  for (const RunePtr& skill : SkillsNamed(0)) skill->stack_floatVal *= 1 + static_cast<float>(Percent(1)) / 100;
  Flash();
}

}  // namespace quennet
