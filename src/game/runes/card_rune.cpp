/*
 * Turns a card's mark into numbers for scoring and into actions on the run. The definition is
 * parsed from a JSON row, and OnGenerate moves plain bonuses from its arguments into fields. ExDmg
 * and ExCombo answer with those fields or with the stack that TriEvent has grown, while OnActive
 * carries out the mark's action when its card is scored. Arguments are read by position, so a row
 * must hold as many as its mark uses.
 */
#include "game/runes/card_rune.h"

#include "base/format.h"
#include "base/json.h"
#include "game/battle/card_break.h"
#include "game/battle/floating_texts.h"
#include "game/battle/rune_effects.h"
#include "game/data/game_data.h"
#include "game/data/json_fields.h"
#include "game/data/local_string.h"
#include "game/runes/effects/play_context.h"
#include "game/runes/rune_bar.h"

namespace quennet {
namespace {

using enum Enchantment;

// With `fixed` true these are the locked morphs, otherwise the loose ones. The result is a list of
// its own, so callers can lock or shift runes while they walk it.
List<RunePtr> Morphs(const PlayContext& play, bool fixed) {
  return play.Tagged(PlayContext::Tag::Morph).Where([fixed](const RunePtr& rune) {
    return rune->runeState.isLocked == fixed;
  });
}

void FixFirstMorph(const PlayContext& play) {
  const List<RunePtr> loose = Morphs(play, false);
  if (loose.Empty()) return;
  if (const RunePtr resolve = play.Held(Skill::FirmResolve)) {
    resolve->runeState.ex_comboMul += RuneContext(*resolve).Float(0);
    play.ShowTitle(*resolve, play.NearHero(0, 3.7f), SkillTitleColor, 1.6f);
  }
  loose[0]->runeState.isLocked = true;
}

void ShiftOneMorph(const PlayContext& play) {
  const List<RunePtr> loose = Morphs(play, false);
  // Holding SteeringOar replaces the pick with the last loose morph. The emptiness test comes
  // first because both ways need an element.
  if (!loose.Empty()) (play.Held(Accessory::SteeringOar) ? loose.Last() : play.Pick(loose))->ResetAtInfoData(false);
}

void ShiftEveryMorph(const PlayContext& play) {
  // The key counts only when StoneLore and SkeletonKey are both held. It is written inside the
  // loop, so a play without a loose morph leaves its count_intVal alone.
  const RunePtr key = play.Held(Skill::StoneLore) ? play.Held(Accessory::SkeletonKey) : nullptr;
  for (const RunePtr& morph : Morphs(play, false)) {
    morph->ResetAtInfoData(false);
    if (key) key->count_intVal = Number(ChaosStone);
  }
}

std::string Footnote(const char* key) { return "\r\n<color=#1c9094>" + Tr(key) + "</color>"; }

}  // namespace

// `id` is declared before `title` and `desc` in the class, so it is already set when they are
// built: id 12 gives cardRune_12_title.
CardRuneData::CardRuneData(const Json& row)
    : id(StaticConfig::readInt(row, "id")),
      title(Format("cardRune_{0}_title", id)),
      desc(Format("cardRune_{0}_desc", id)) {
  const Json& config = ReadConfig(row);
  if (config.contains("args")) args = ReadArguments(config["args"]);
  // Overwrites the default of true, so a row that lacks the flag becomes an item card.
  pairable = config.contains("pairable");
  alwaysUsable = config.contains("alwaysUsable");
  oneShot = config.contains("oneShot");
  breed = config.contains("breed");
  OnGenerate();
}

void CardRuneData::OnGenerate() {
  switch (static_cast<Enchantment>(id)) {
    case KeenEdge:
    case Boulder:
    case BloodPact: exDmg = ParseInt(args[0]); break;
    case QuickBeat: exCombo = ParseInt(args[0]); break;
    case TwinStar:
    case Arrowhead: exCombo_mul = ParseFloat(args[0]); break;
    // LuckyPenny has its damage at argument 1; arguments 2 and 3 are the odds and the payout that
    // OnActive reads.
    case LuckyPenny: exDmg = ParseInt(args[1]); break;
    case WarBanner:
      exDmg = ParseInt(args[0]);
      exCombo = ParseInt(args[1]);
      break;
    default: break;
  }
}

const CardRuneData& CardRune::Data() const { return *Game().data->id2CardRuneDic[id]; }

int CardRune::IntArgument(int index) const { return ParseInt(Data().args[index]); }

std::string CardRune::Desc() const {
  const CardRuneData& data = Data();
  List<FormatArgument> texts;
  // "@stack" stands for the card's current gain, so a stack of 6 puts 6 into the text. Other
  // arguments go in as written.
  for (const std::string& argument : data.args) texts.Add(argument == "@stack" ? ToText(stack_float) : argument);
  std::string text = texts.Empty() ? Tr(data.desc) : FormatList(Tr(data.desc), texts);
  if (data.alwaysUsable) text += Footnote("cardTag_alwaysUsable");
  if (data.oneShot) text += Footnote("cardTag_oneShot");
  return text;
}

int CardRune::ExDmg() const { return Is(GrowthRing) ? RoundToInt(stack_float) : Data().exDmg; }

int CardRune::ExCombo() const {
  // The penny is tossed although nothing rides on it: the draws that follow depend on it.
  if (Is(LuckyPenny)) PlayContext().Roll();
  return Is(RisingTide) ? RoundToInt(stack_float) : Data().exCombo;
}

void CardRune::TriEvent(RuneEvent event, int cardId) {
  if (event == RuneEvent::出牌后) AfterPlayed(cardId);
}

// Grows the stack inside this very object. Marks are copied by value, so the call must reach the
// card's own mark. With argument 0 at 2, three plays make a stack of 6, which ExCombo or ExDmg
// then returns.
void CardRune::AfterPlayed(int cardId) {
  if (!Is(RisingTide) && !Is(GrowthRing)) return;
  stack_float += static_cast<float>(IntArgument(0));
  PlayContext().Sparkle(cardId);
}

void CardRune::OnActive(int cardId) const {
  const PlayContext play;
  GameMain& game = play.game;
  const auto pay = [&](int money) { game.runeEffects->MakeCardGetMoneyVfx(money, cardId); };
  const auto bless = [&](Blessing blessing) { game.runeBar->AddGiftRune(Number(blessing)); };
  const bool breeds = Data().breed;

  switch (static_cast<Enchantment>(id)) {
    case LuckyPenny:
      // This toss is separate from the one in ExCombo, so the two can come out differently.
      if (play.Roll() <= IntArgument(2)) pay(IntArgument(3));
      break;
    case GoldLeaf: pay(IntArgument(0)); break;
    case MerchantStone: pay(play.run.AllRuneSellPriceSum()); break;
    case BloodPact:
      play.Heal(-IntArgument(0));
      play.performance.AddCardRecul(cardId);
      break;
    case MendingStone: play.Heal(IntArgument(0)); break;
    case Wildfire:
      // Walks a copy of the hand, so the loop stays valid if breaking a card changes the hand
      // itself.
      for (const int card : List<int>(play.hand)) game.cardBreak->CardBreakInhand(card);
      break;
    case AnchorStone: FixFirstMorph(play); break;
    case WhimStone: ShiftOneMorph(play); break;
    case ChaosStone: ShiftEveryMorph(play); break;
    case ThawStone:
      if (const List<RunePtr> fixed = Morphs(play, true); !fixed.Empty()) play.Pick(fixed)->runeState.isLocked = false;
      break;
    case MightStone: bless(Blessing::Might); break;
    case FrenzyStone: bless(Blessing::Frenzy); break;
    case FortuneStone: bless(Blessing::Fortune); break;
    case EchoStone: bless(Blessing::Echo); break;
    case OmenStone: bless(Blessing::Omen); break;
    case PlentyStone: bless(Blessing::Plenty); break;
    case AshStone: bless(Blessing::CleansingFire); break;
    case WardStone: bless(Blessing::Ward); break;
    default: break;
  }
  // The copy waits in the deck until the draw pile is next rebuilt.
  if (breeds) play.pile.Remove(play.run.AddNewCardCopy(play.Card(cardId))->id);
}

}  // namespace quennet
