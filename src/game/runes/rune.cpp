/*
 * Builds a rune from its definition or a save record, rolls its condition and follows the links
 * between copiers. A new accessory gets its level, then its base values, then its roll; a loaded
 * one reads its level but keeps the saved condition, so loading rolls nothing. The condition is a
 * bare number in the rune's counter, and the code that rolls it must agree with the code that
 * reads it back. A copier holds only its direct target, and the rune that it finally acts as is
 * worked out again on demand.
 */
#include "game/runes/rune.h"

#include "base/format.h"
#include "base/log.h"
#include "game/battle/config_pair_types.h"
#include "game/battle/rune_effects.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/player_data.h"
#include "game/data/game_data.h"
#include "game/runes/effects/accessory_effects.h"

namespace quennet {
namespace {

/// What the Restless Mind and the Shed Skin gain when a rune's condition shifts.
void RewardShift(const PlayContext& play) {
  const RunePtr mind = play.Held(Skill::RestlessMind);
  if (!mind) return;
  mind->runeState.ex_combo += static_cast<float>(RuneContext(*mind).Int(0));
  play.Popup(mind, play.NearHero(0, 3.7f));
  if (const RunePtr skin = play.Held(Accessory::ShedSkin)) {
    play.game.runeEffects->MakeRuneAni_upExVal(skin, RuneContext(*skin).Rounded(0), 0, 0);
  }
}

}  // namespace

// An id absent from the owned levels counts as level 1.
int BagLevel(int runeId) { return Game().runeInventory->playerOwnedRuneLevel.GetOr(runeId, 1); }

Rune::Rune(int id, RuneType type) : id(id), runeType(type) {
  ReadLevel();
  const RuneData& data = Data();
  stack_floatVal = data.baseFloat;
  count_intVal = data.baseInt;
  // A negative index means that the definition has no formula for the value, so the plain base
  // stays.
  if (data.baseAtIdx >= 0) stack_floatVal = CulReturn(data.args[data.baseAtIdx], *this).val;
  if (data.baseIntAtIdx >= 0) count_intVal = ParseInt(ToText(CulReturn(data.args[data.baseIntAtIdx], *this).val));
  runeState.CopyState(data.runeState);
  // Comes last, as a roll overwrites the base count set above.
  if (type == RuneType::通用饰品) OnGenerate();
}

// Fields 1 to 5, 7 and 8 are read here; the level is not in the record and is looked up again.
Rune::Rune(const List<std::string>& record)
    : PID(ParseInt(record[7])),
      id(ParseInt(record[1])),
      stack_floatVal(ParseFloat(record[3])),
      count_intVal(ParseInt(record[4])),
      runeType(static_cast<RuneType>(ParseInt(record[2]))),
      runeState(record[8]),
      exSellPrice(ParseInt(record[5])) {
  ReadLevel();
}

// Needs `id` and `runeType` to be set. A character's rune has that character's level as both level
// and maximum; without an owner or player data both stay 1.
void Rune::ReadLevel() {
  if (runeType == RuneType::通用饰品) {
    const Korund::RuneInfo info = Korund::GetInfo(id);
    level = BagLevel(id);
    maxLevel = info.stats == Korund::RuneStatType::none ? 1 : Korund::GetMaxLevel(info.rare);
  } else if (const int owner = Data().belongCharaId; owner != 0 && Game().playerData) {
    level = maxLevel = Game().playerData->GetTrainCharaInfo(owner)->lv;
  }
}

// The constructor rolls a condition of its own, so the source's values must be written afterwards.
// The copy starts unlocked, with no copy target and with `PID` 0.
RunePtr Rune::Copy() const {
  const auto copy = std::make_shared<Rune>(id, RuneType::通用饰品);
  copy->stack_floatVal = stack_floatVal;
  copy->count_intVal = count_intVal;
  copy->exSellPrice = exSellPrice;
  copy->runeState.CopyState(runeState);
  return copy;
}

// The order must match the record constructor, shifted by one for the slot: value 0, the id, is
// read as field 1, and value 7, the state, as field 8. The target is saved as a position, so it
// means something only with the list in the same order.
std::string Rune::ToSaveString() const {
  return Format("{0}#{1}#{2}#{3}#{4}#{5}#{6}#{7}", id, Number(runeType), stack_floatVal, count_intVal, exSellPrice,
                ReflectRuneIndex(), PID, runeState.ToSaveStr());
}

const RuneData& Rune::Data() const {
  const GameData& data = *Game().data;
  const auto& table = runeType == RuneType::角色技能 ? data.id2CharaSkillDic
                      : runeType == RuneType::天赋树 ? data.id2RuneTreeDic
                                                     : data.id2RuneDataDic;
  // An unknown id gets the blank stone's definition, so callers need no null check; `id` itself
  // stays as it was.
  if (const auto* found = table.Find(id)) return **found;
  Log::Warning("[RuneData#{}] not found in sheet, please doublecheck.", id);
  return *data.id2RuneDataDic[Number(Accessory::BlankStone)];
}

void Rune::OnGenerate() {
  ResetAtInfoData(true);
  const PlayContext play;
  // These counts are set here and not in `RollCondition`, so a later `ResetAtInfoData` leaves them
  // alone.
  if (Is(Accessory::ButterflyPin)) count_intVal = DrawCardKind(play);
  if (Is(Accessory::FishingHook)) count_intVal = Number(play.DrawElement());
  if (Is(Accessory::IceLolly)) runeState.ex_dmg = RoundToInt(CulReturn(Data().args[0], *this).val);
}

void Rune::ResetAtInfoData(bool isGenerate) {
  // The order matters: a locked rune must not roll at all, whereas a new one must roll and then
  // stop. It is still under construction then, with no `RunePtr` owning it, so `shared_from_this`
  // below would throw.
  if (runeState.isLocked || !RollCondition() || isGenerate) return;
  const PlayContext play;
  play.Flash(shared_from_this());
  RewardShift(play);
}

// Returns whether this id has a condition to roll; false leaves the count untouched.
bool Rune::RollCondition() {
  using enum Accessory;
  const PlayContext play;
  switch (static_cast<Accessory>(id)) {
    case WantedPoster:
    case MoodRing:
    case PuzzleBox:
    case Trapdoor: count_intVal = play.Draw(configPairTypeList.Count()); return true;
    case DyeScales:
    case Chameleon:
    case AutumnLeaf: count_intVal = Number(play.DrawElement()); return true;
    case Weathervane:
    case ScrapMagnet:
    case ShiftingKey:
    case ClayBlade:
    case MimicChest:
    case CoinSorter: count_intVal = Number(play.DrawWeapon()); return true;
    case TreasureMap:
    case Kaleidoscope:
      // The weapon takes the ones and the element the tens: weapon 3 and element 2 give 23.
      // `ConditionText` splits it by 10 again, so weapon numbers must stay below 10.
      count_intVal = Number(play.DrawWeapon());
      count_intVal += Number(play.DrawElement()) * 10;
      return true;
    default: return false;
  }
}

// A negative count means not rolled; otherwise it is the index drawn in `RollCondition`.
PairsType Rune::RolledPairType() const { return count_intVal < 0 ? PairsType::无 : configPairTypeList[count_intVal]; }

bool Rune::IsIgnoreCondition() const {
  const RunePtr key = PlayContext().Held(Accessory::SkeletonKey);
  return ContainFlag(Korund::RuneFlags0::Morph) && key && key->count_intVal == Number(Enchantment::ChaosStone);
}

bool Rune::PairHighLight() const {
  using enum Accessory;
  // The flag is a gate before the switch: an accessory needs both the flag in its definition and a
  // case below to light up.
  if (!ContainFlag(Korund::RuneFlags0::Formation)) return false;
  const PlayContext play;
  switch (static_cast<Accessory>(id)) {
    case PaintPot:
    case InkBottle:
    case PaintRoller: return play.PairIs(play.sameElement);
    case Pinwheel:
    case QuartetFiddle: return play.PairIs(play.quadruple);
    case TwinBlades: return play.PairIs(play.phantom, play.sameWeapon);
    case SpectralAxe:
    case GhostSheet:
    case SpiritBoard: return play.PairIs(play.phantom);
    case WeaponRack:
    case HoningSteel:
    case Prism:
    case ArmoryKey: return play.PairIs(play.sameWeapon);
    case SpringWater: return play.Any(play.scored, play.blue);
    case SoloFlute: return play.PairIs(play.single);
    case CrystalBall:
    case MaceChain: return play.PairIs(play.mace);
    case BattleStandard: return play.PairIs(play.grand, play.quadruple);
    default: return false;
  }
}

void Rune::SetLocked(bool value) {
  // Set before the event, so whatever answers it finds the rune already unlocked.
  locked = value;
  if (locked) {
    reflectRune.reset();
  } else {
    TriRuneEvent(RuneEvent::改变饰品位置时);
  }
}

void Rune::SetReflectRune(const RunePtr& target) {
  reflectRune = target;
  Game().runeEffects->MakeRuneGetEffectedVfx(shared_from_this(), true);
}

int Rune::ReflectRuneIndex() const { return Game().run->nowRuneList.IndexOf(ReflectRune()); }

List<RunePtr> Rune::CopyChain() const {
  List<RunePtr> chain;
  for (RunePtr link = ReflectRune(); link; link = link->ReflectRune()) {
    const bool seen = link.get() == this || chain.Contains(link);
    // The first target is taken unchecked; later ones must be held and new. If copiers A and B
    // point at each other, A's chain is B alone, as the next link is A itself. Without this test
    // the loop would never end.
    if (!chain.Empty() && (seen || !Game().run->nowRuneList.Contains(link))) break;
    chain.Add(link);
    if (!link->Data().IsReflect) break;
  }
  return chain;
}

RunePtr Rune::GetReflectRune() const {
  const List<RunePtr> chain = CopyChain();
  // A chain that ends in a copier was cut short, so it yields nothing. With A to B to C, and C no
  // copier, the result is C.
  return chain.Empty() || chain.Last()->Data().IsReflect ? nullptr : chain.Last();
}

RunePtr Rune::Imitated() {
  if (!HaveReflectTarget() || !Data().IsReflect) return nullptr;
  RunePtr target = GetReflectRune();
  // Only this rune's own link is dropped; later calls then return at the first test until a new
  // target is set.
  if (!target) reflectRune.reset();
  return target;
}

}  // namespace quennet
