/*
 * Carries out the rules that an enemy's skill sets against the player. The constructor takes a
 * base value from the data table and may replace it by a roll; from then on `count_intVal` is the
 * one number that event handlers, queries and description share, with a meaning that depends on
 * `Kind()`. `TriRuneEvent` leads fight events to their handlers, which act on cards and
 * accessories through a short-lived `PlayContext`. Forbidden pairs, weapons and elements, hand
 * size and the face-down rate are asked for through const methods that leave the rune unchanged.
 */
#include "game/runes/enemy_rune.h"

#include "base/format.h"
#include "base/log.h"
#include "base/text.h"
#include "game/battle/card_break.h"
#include "game/battle/card_item_ui.h"
#include "game/battle/card_views.h"
#include "game/battle/config_pair_types.h"
#include "game/battle/effects.h"
#include "game/battle/hero_hp.h"
#include "game/battle/locks.h"
#include "game/battle/mid_bar.h"
#include "game/data/game_data.h"
#include "game/data/localization.h"
#include "game/data/static_config.h"
#include "game/runes/effects/play_context.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"

namespace quennet {
namespace {

using enum EnemySkill;
using StaticConfig::GetNameStr;

/// Takes a card out of the pair, and shows that once it has landed.
void MakeCardDisable(const PlayContext& play, int card) {
  play.scored.Remove(card);
  play.After(CardItemUI::AniTime, [play, card] {
    if (CardItemUI* view = play.game.effects->MakeEnemyRuneEffectOnCard(card)) view->SetHold();
  });
}

/// Every card of the pair takes a roll, whether or not it is at risk.
template <class Predicate>
void DisableByChance(const PlayContext& play, int percent, Predicate isAtRisk) {
  // Walks a copy, because `MakeCardDisable` takes cards out of `play.scored` during the loop.
  for (const int card : List<int>(play.scored)) {
    // The roll stands left of `&&` so that short-circuiting can't skip it; swapped, the number of
    // rolls would depend on the cards played.
    if (play.Roll() < percent && isAtRisk(card)) MakeCardDisable(play, card);
  }
}

void ShuffleAccessories(const PlayContext& play) {
  constexpr float kSwapSeconds = 0.5f;
  const int slots = play.accessories.Count();
  const int tries = play.run.GetRandomValue(10, 20);
  float delay = 0;
  // Without accessories the loop ends before `Draw` is asked for a slot out of none.
  for (int i = 0; i < tries && slots > 0; ++i) {
    const int from = play.Draw(slots);
    const int to = play.Draw(slots);
    // A try that draws the same slot twice takes no time. With 12 tries, 3 of them such, 9 swaps
    // start at 0, 0.5 and so on up to 4 seconds, and `delay` ends at 4.5.
    if (from == to) continue;
    // Keeps positions, not runes: each swap runs later, on the order that the swaps before it have
    // left.
    play.After(delay, [play, from, to] { play.game.runeBar->SwitchRunePos(from, to); });
    delay += kSwapSeconds;
  }
  play.KeepBusy(delay);
  play.game.runes->isShuffling = true;
  play.After(delay, [play] { play.game.runes->isShuffling = false; });
}

void LockForStage(const PlayContext& play, bool RuneData::*trait) {
  for (const RunePtr& rune : play.accessories) {
    if (rune->Data().*trait) play.game.locks->AddRuneLock(rune, RuneLockType::stage);
  }
}

// With 4 kinds and 2 allowed, this adds 0, 1 and 3. What `locked` already holds stays.
template <class Kind>
void AddAllBut(List<Kind>& locked, int kinds, int allowed) {
  for (int kind = 0; kind < kinds; ++kind) {
    if (kind != allowed) locked.Add(static_cast<Kind>(kind));
  }
}

}  // namespace

// No shared pointer owns the rune yet, so nothing called from here may use `shared_from_this()`.
// `OnStartFight` does, and has to wait for its event.
EnemyRune::EnemyRune(int id, Use use) : id(id) {
  // Comes before `OnGenerate`, which overwrites the value only for kinds that roll. An id that
  // isn't in the table leaves 0.
  if (const auto* data = Game().data->id2EnemyRuneDataDic.Find(id)) count_intVal = (*data)->baseInt;
  OnGenerate();
  if (use == Use::Fight) OnChangeRunePosEnd();
}

const RuneData& EnemyRune::Data() const { return *Game().data->id2EnemyRuneDataDic[id]; }

std::string EnemyRune::Desc() const {
  if (!Game().data->id2EnemyRuneDataDic.Contains(id)) return Format("<color=#ff0000>ERROR{0}</color>", id);
  const std::string text = Tr(Data().desc);
  const SpeakingAsText speaking(Data().desc);
  try {
    List<FormatArgument> texts;
    for (const std::string& argument : Data().args) texts.Add(GetInfoData(argument));
    // A text without arguments skips the formatter, so braces in it stay as they are. An exception
    // while filling in arguments yields the raw text below an error mark.
    return texts.Empty() ? text : FormatList(text, texts);
  } catch (const std::exception&) {
    return "<color=#ff0000>ERROR</color>\r\n" + text;
  }
}

// Goes through `GetInfoData`, so an argument of "@intVal" yields the rune's current
// `count_intVal`.
int EnemyRune::Int(int index) const { return ParseInt(GetInfoData(Data().args[index])); }

int EnemyRune::Percent(int index) const { return GetPercentData(Data().args[index]); }

// Drops the leading sign and turns a fraction into whole percent: "%0.25" gives 25. Rounding keeps
// a product that lands just below a whole number from losing one percent.
int EnemyRune::GetPercentData(const std::string& text) { return RoundToInt(ParseFloat(text.substr(1)) * 100); }

std::string EnemyRune::GetInfoData(const std::string& argument) const {
  if (argument.starts_with('@')) return GetAtInfo(argument);
  return argument.starts_with('%') ? Format("{0}%", GetPercentData(argument)) : argument;
}

// The last letter picks how the number reads: S for a pair type, E for an element, W for a weapon.
// Any other ending gives the plain number, and an unknown key gives "0". So "@intValW" names one
// weapon, while "@intFlagW" lists each weapon whose bit is set.
std::string EnemyRune::GetAtInfo(const std::string& key) const {
  const bool isFlags = key.starts_with("@intFlag");
  if (!isFlags && !key.starts_with("@intVal")) return "0";
  const char kind = key.back();
  if (kind != 'S' && kind != 'E' && kind != 'W') return std::to_string(count_intVal);
  if (isFlags) return Join(FlagNames(kind), ", ");
  if (kind == 'S') return StaticConfig::GetNameStrWithIcon2(configPairTypeList[count_intVal]);
  if (kind == 'E') return "[" + StaticConfig::GetElementNameWithIcon(static_cast<CardElementType>(count_intVal)) + "]";
  const auto weapon = static_cast<CardWeaponType>(count_intVal);
  return "[" + StaticConfig::GetWeaponIcon(weapon) + GetNameStr(weapon) + "]";
}

// A value of 5 has bits 0 and 2 set and gives the names of kinds 0 and 2. For S, a bit is a
// position in `configPairTypeList`, not a `PairsType` value.
List<std::string> EnemyRune::FlagNames(char kind) const {
  const int bits = kind == 'S'   ? configPairTypeList.Count()
                   : kind == 'E' ? PlayContext::kElements
                                 : PlayContext::kWeapons;
  List<std::string> names;
  for (int bit = 0; bit < bits; ++bit) {
    if (!HasFlag(bit)) continue;
    if (kind == 'S') names.Add(StaticConfig::GetNameStrWithIcon(configPairTypeList[bit]));
    if (kind == 'E') {
      names.Add(StaticConfig::GetElementIcon(static_cast<CardElementType>(bit)) +
                GetNameStr(static_cast<CardElementType>(bit)));
    }
    if (kind == 'W') names.Add(GetNameStr(static_cast<CardWeaponType>(bit)));
  }
  return names;
}

void EnemyRune::OnGenerate() {
  const PlayContext play;
  switch (Kind()) {
    case Bleach:
    case TintedLens: count_intVal = Number(play.DrawElement()); break;
    case Rust:
    case Keyhole: count_intVal = Number(play.DrawWeapon()); break;
    // The value is an index into `configPairTypeList`. The range starts at 1, so entry 0 isn't
    // rolled.
    case RuleBook: count_intVal = play.run.GetRandomValue(1, configPairTypeList.Count()); break;
    case Parry:
    case DoubleParry: {
      List<int> weapons{0, 1, 2, 3};
      // Clears the old flags, since `ParryPlayedCards` calls this again after each play. Drawn
      // weapons leave the list, so two draws can't hit the same one: drawing index 1 twice takes
      // weapon 1, then weapon 2, and gives 2 | 4 = 6.
      count_intVal = 0;
      for (int i = 0; i < (Kind() == Parry ? 1 : 2); ++i)
        count_intVal |= 1 << weapons.RemoveAt(play.Draw(weapons.Count()));
      break;
    }
    default: break;
  }
  if (Kind() == Keyhole || Kind() == RuleBook || Kind() == TintedLens) {
    Log::Info("只能使用{}", GetAtInfo(Kind() == Keyhole ? "@intValW" : Kind() == RuleBook ? "@intValS" : "@intValE"));
  }
}

void EnemyRune::TriRuneEvent(RuneEvent event, const RuneEventArgs& args) {
  using enum RuneEvent;
  switch (event) {
    case 换掉的卡进入弃牌堆后: return AfterChangeCardGoDeck();
    case 战斗开始: return OnStartFight();
    case 出牌后: return AfterPlayCard();
    case 战斗结束: return OnFinishFight();
    case 改变饰品位置时: return OnChangeRunePosEnd();
    case 抽完牌后: return AfterDrawCard();
    case 每抽一张牌后: return AfterDrawOneCard(std::get<int>(args));
    case 敌人攻击后: return AfterEnemyAttack();
    default: return;
  }
}

// The running total comes off the hand size: 8 cards with a total of 2 leave 6. Quicksand's total
// grows after each play, Toll Booth's when swapped cards have gone to the discard pile.
int EnemyRune::TriRuneCul(RuneCul cul, int value) const {
  return cul == RuneCul::手牌数量 && (Kind() == Quicksand || Kind() == TollBooth) ? value - count_intVal : value;
}

void EnemyRune::OnStartFight() {
  const PlayContext play;
  Locks& locks = *play.game.locks;
  switch (Kind()) {
    case Shackles:
      locks.changeCardBlockRuneEnemy.Add(shared_from_this());
      play.game.midBar->RefreshChangeCardTmp();
      break;
    case DeathMark:
      play.run.charaHp = Int(0);
      play.run.RefreshPlayerHpTmp();
      if (play.run.charaHp == 1) play.game.heroHp->ShowLowHp();
      break;
    case Vise:
      // Can only shrink the hand: with an argument of 5, a hand of 8 is held at 5 and a hand of 4
      // is left alone.
      if (Int(0) < play.run.HandCardsNum()) locks.handCardNum_lock = Int(0);
      break;
    case NarrowGate: locks.preUseCardMax_lock = Int(0); break;
    case CrackedMirror: LockForStage(play, &RuneData::IsReflect); break;
    case Muffler: LockForStage(play, &RuneData::IsRecul); break;
    default: break;
  }
}

void EnemyRune::OnFinishFight() {
  // Set for every kind, but it matters to the claws, which take no new prey from here on.
  isFightOver = true;
  // `Remove` tells whether this rune was blocking, so other kinds don't cause a refresh.
  if (Game().locks->changeCardBlockRuneEnemy.Remove(shared_from_this())) Game().midBar->RefreshChangeCardTmp();
}

void EnemyRune::AfterPlayCard() {
  const PlayContext play;
  GameMain& game = play.game;
  switch (Kind()) {
    case Gale:
      for (const int card : List<int>(play.hand)) {
        if (CardItemUI* view = game.cardViews->GetHandCardItemWithId(card)) view->GoDeck(false, 1);
      }
      break;
    case Bleach:
      DisableByChance(play, Percent(1),
                      [&](int card) { return play.Is(card, static_cast<CardElementType>(count_intVal)); });
      break;
    case Rust:
      DisableByChance(play, Percent(1),
                      [&](int card) { return play.Is(card, static_cast<CardWeaponType>(count_intVal)); });
      break;
    case WarPaint: play.run.enemyDmg = Int(0); break;
    case Jinx: {
      // Accessories that are locked already are left out, so the turn's lock isn't wasted on one
      // of them. With none open, nothing is picked.
      const auto open = play.accessories.Where([](const RunePtr& rune) { return !rune->Locked(); });
      if (!open.Empty()) game.locks->AddRuneLock(play.Pick(open), RuneLockType::turn);
      break;
    }
    case Whirlwind: ShuffleAccessories(play); break;
    case Tarnish:
      for (const int card : play.scored.Where([&](int each) { return play.Card(each).IsAdvanced(); })) {
        CardItemUI& view = game.cardViews->ViewOf(card);
        view.SetInfo(card);
        game.effects->MakeNormalVfx(Vec2(view.transform->Position()), game.effects->vfx_cardDisable);
      }
      break;
    case Quicksand: count_intVal += Int(0); break;
    case Grudge: HoldGrudge(); break;
    case Parry:
    case DoubleParry: ParryPlayedCards(); break;
    case ThickHide:
      // With an argument of 4, a play of three cards gets all three locked and a play of four goes
      // free.
      if (play.played.Count() >= Int(0)) break;
      for (const int card : play.played) game.locks->AddCardLock(card);
      break;
    default: break;
  }
}

// Judges this play by the elements of the one before, then stores its own; the other way round,
// each play would be punished for itself. Elements 0 and 2 are stored as 1 | 4 = 5, and 0 means
// there is nothing to hold against the player.
void EnemyRune::HoldGrudge() {
  const PlayContext play;
  if (count_intVal != 0) {
    Log::Info("{}", Join(FlagNames('E'), "、"));
    DisableByChance(play, Percent(0), [&](int card) { return HasFlag(Number(play.Card(card).elementType)); });
  }
  count_intVal = 0;
  // Reads `played`, not `scored`, so a card just knocked out still passes its element on.
  for (const int card : play.played) count_intVal |= 1 << Number(play.Card(card).elementType);
}

void EnemyRune::ParryPlayedCards() {
  const PlayContext play;
  Log::Info("{}", Join(FlagNames('W'), "、"));
  for (const int card : play.played) {
    if (HasFlag(Number(play.Card(card).weaponType))) MakeCardDisable(play, card);
  }
  // Rolls anew only after the cards are judged, so the next play meets other flags than those just
  // used.
  OnGenerate();
}

void EnemyRune::AfterDrawCard() {
  if (Kind() != Cobweb) return;
  const PlayContext play;
  // Old locks go first; otherwise two more cards would be locked with each draw.
  play.game.locks->ClearCardLock();
  // A copy from which locked cards are removed, so the two picks differ and the hand itself stays
  // whole. A hand of one card gets one lock.
  List<int> free = play.hand;
  for (int i = 0; i < 2 && !free.Empty(); ++i) play.game.locks->AddCardLock(free.RemoveAt(play.Draw(free.Count())));
}

void EnemyRune::AfterDrawOneCard(int cardId) {
  if (Kind() != Frost && Kind() != Blizzard) return;
  const PlayContext play;
  if (play.Roll() < Percent(0)) play.After(0.15f, [play, cardId] { play.game.locks->AddCardLock(cardId); });
}

void EnemyRune::AfterEnemyAttack() {
  const PlayContext play;
  if (Kind() == HungryMaw) play.game.cardBreak->CardBreakVfx(play.Pick(play.deck));
}

void EnemyRune::AfterChangeCardGoDeck() {
  if (Kind() == TollBooth) count_intVal += Int(0);
}

void EnemyRune::OnChangeRunePosEnd() {
  const PlayContext play;
  // The rune stays in its list until the next fight, and must not grab what is bought in between.
  if ((Kind() != LeftClaw && Kind() != RightClaw) || isFightOver || play.accessories.Empty()) return;
  const RunePtr prey = Kind() == LeftClaw ? play.accessories[0] : play.accessories.Last();
  // Other accessories may have moved while the end one stayed; without this check its lock would
  // be set again.
  if (prey == reflectRune) return;
  // The old prey is freed before the new one is taken, so a claw holds one accessory at a time. If
  // Left Claw holds A and a swap brings B to the front, A is unlocked and B locked.
  if (reflectRune) play.game.locks->RemoveRuneLock(reflectRune, RuneLockType::stage);
  reflectRune = prey;
  play.game.locks->AddRuneLock(prey, RuneLockType::stage);
}

void EnemyRune::OnCulPairTypeLockList(List<PairsType>& locked) const {
  const PlayContext play;
  if (Kind() == RuleBook) {
    locked.AddRange(
        configPairTypeList.Where([this](PairsType type) { return type != configPairTypeList[count_intVal]; }));
  }
  // Before the first pair there is none to forbid, hence the null check.
  if (Kind() == FickleMask && !play.lastPair.IsNull()) locked.Add(play.lastPair.pairsType);
  if (Kind() == OldNews) locked.Add(play.run.UseMostPairType());
}

void EnemyRune::OnCulWeaponLock(List<CardWeaponType>& locked) const {
  if (Kind() == Keyhole) AddAllBut(locked, PlayContext::kWeapons, count_intVal);
}

void EnemyRune::OnCulElementLock(List<CardElementType>& locked) const {
  if (Kind() == TintedLens) AddAllBut(locked, PlayContext::kElements, count_intVal);
}

// Adds percentage points: a rate of 10 with an argument of "%0.25" becomes 35.
int EnemyRune::OnCulCardBack(int rate) const { return Kind() == Fog ? rate + Percent(0) : rate; }

}  // namespace quennet
