/*
 * Keeps the player's runes in maps that share the rune id as key, and turns them into a text
 * record and back. New runes enter through Add, which fills five maps together; the sixth holds
 * only those marked new. The use map means opposite things for the two classes, so choices are
 * read through IsChosen and Chosen. Stored experience and spare copies become levels with the help
 * of Requirement and MaxLevel, while the limits on choices follow the player's talents. Changes
 * stay in memory here, and the caller has to save them.
 */
#include "game/collection/runes/rune_inventory.h"

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/runes/rune.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {
namespace {

constexpr int kBaseRareUseCount = 5;
/// The talents that add a slot for a rune in use, and one for a ban.
constexpr int kUseSlotTalent = 24;
constexpr int kBanSlotTalent = 25;
/// When the catalogue cannot tell. No level is free, so this must stop any levelling.
constexpr int kUnknownRequirement = 0;

/// Older records end after the experience, or after the copies.
enum Field { kId, kLevel, kUse, kStar, kExp, kCopies, kIsNew };

}  // namespace

// The order of the fields must match Field. Rune 12 at level 3, in use, with 2 stars, 10
// experience and 4 copies, not new, gives "12#3#1#2#10#4#0". The grid place of a new rune is not
// kept, only the mark.
std::string RuneInventory::ToRecord() const {
  List<std::string> rows;
  for (const auto& [id, level] : playerOwnedRuneLevel) {
    rows.Add(Join(List<int>{id, level, playerUseRuneDict.GetOr(id), playerOwnedRuneStarLevel.GetOr(id, 1),
                            playerOwnedRuneExpDict.GetOr(id), std::max(playerOwnedRuneCount.GetOr(id), 1),
                            newRuneId2BtnIdxDic.Contains(id)},
                  "#"));
  }
  return Join(rows, "_");
}

void RuneInventory::LoadRecord(std::string_view record) {
  for (auto* map : {&playerOwnedRuneLevel, &playerOwnedRuneStarLevel, &playerOwnedRuneExpDict, &playerOwnedRuneCount,
                    &newRuneId2BtnIdxDic}) {
    map->Clear();
  }
  playerUseRuneDict.Clear();

  // The runes owned from the start go in before the record, so a profile has them even if its
  // record does not, and a row for the same rune overwrites these first values.
  for (const int id : game.data->id2RuneDataDic.Keys()) {
    if (Korund::GetInfo(id).IsInitOwned()) Add(id);
  }
  if (record.empty()) return;
  for (const std::string& row : Split(record, '_')) LoadRow(row);
}

void RuneInventory::LoadRow(std::string_view row) {
  List<int> fields;
  // The whole row is parsed before any map is touched, so a bad number cannot leave a rune half
  // loaded.
  for (const std::string& text : Split(row, '#')) {
    const std::optional<int> number = TryParseInt(text);
    if (!number) return Log::Warning("Skipping the damaged rune \"{}\"", row);
    fields.Add(*number);
  }
  // Five fields are the least: "12#3#1#2#10" loads with one copy and no new mark, while "12#3#1#2"
  // is left out.
  if (!fields.HasIndex(kExp)) return Log::Warning("Skipping the incomplete rune \"{}\"", row);

  const int id = fields[kId];
  if (!game.data->id2RuneDataDic.Contains(id)) return;
  playerOwnedRuneLevel.Set(id, fields[kLevel]);
  playerUseRuneDict.Set(id, fields[kUse] == 1);
  playerOwnedRuneStarLevel.Set(id, fields[kStar]);
  playerOwnedRuneExpDict.Set(id, fields[kExp]);
  playerOwnedRuneCount.Set(id, fields.HasIndex(kCopies) ? fields[kCopies] : 1);
  if (fields.HasIndex(kIsNew) && fields[kIsNew] == 1) PushNewRuneId(id);
}

void RuneInventory::Add(int runeId) {
  // Neither class starts out chosen: a rare rune begins unused, a normal one allowed.
  playerUseRuneDict.Set(runeId, !IsRareClass(runeId));
  playerOwnedRuneLevel.Set(runeId, 1);
  playerOwnedRuneStarLevel.Set(runeId, 1);
  playerOwnedRuneExpDict.Set(runeId, 0);
  playerOwnedRuneCount.Set(runeId, 1);
}

bool RuneInventory::Unlock(int runeId) {
  if (Owns(runeId)) return false;
  Add(runeId);
  PushNewRuneId(runeId);
  return true;
}

bool RuneInventory::AddDrawn(int runeId) {
  if (Unlock(runeId)) return true;
  ++playerOwnedRuneCount.GetOrAdd(runeId);
  return false;
}

void RuneInventory::PushNewRuneId(int runeId) {
  if (!newRuneId2BtnIdxDic.Contains(runeId)) newRuneId2BtnIdxDic.Set(runeId, -1);
}

List<int> RuneInventory::Listed(bool rareClass) const {
  return playerOwnedRuneLevel.Keys().Where(
      [&](int id) { return IsRareClass(id) == rareClass && Korund::GetInfo(id).targetCharaID == 0; });
}

// The id must be in the catalogue, as its entry is read without a test. Slot markers such as -1
// have to be sorted out first, for example with Owns.
bool RuneInventory::IsRareClass(int runeId) const {
  return RunState::isRareClass(game.data->id2RuneDataDic[runeId]->rare);
}

bool RuneInventory::HasRareRune() const {
  return playerOwnedRuneLevel.Keys().Any([this](int id) { return IsRareClass(id); });
}

// The dictionary leads from a tree level to the node gained there, and one node may stand at
// several levels. If node 24 stood at 3, 8 and 15, a tree level of 10 would count 2, and
// RareUseCount would be 7.
int RuneInventory::UnlockedNodes(int nodeId) const {
  int count = 0;
  for (const auto& [level, id] : game.data->lv2RuneTreeIdDic) {
    if (id == nodeId && level <= game.playerData->RuneTreeLv()) ++count;
  }
  return count;
}

int RuneInventory::RareUseCount() const { return kBaseRareUseCount + UnlockedNodes(kUseSlotTalent); }
int RuneInventory::NormBanCount() const { return UnlockedNodes(kBanSlotTalent); }

List<int> RuneInventory::Chosen(bool rareClass) const {
  return Listed(rareClass).Where([this](int id) { return IsChosen(id); });
}

bool RuneInventory::DropSurplusChoices() {
  bool dropped = false;
  for (const bool rareClass : {true, false}) {
    const List<int> chosen = Chosen(rareClass);
    // The runes obtained first keep their place: with a limit of 5 and 7 chosen, those at index 5
    // and 6 are dropped. The list was made before the loop, so the changes do not shift it.
    for (int i = ChoiceLimit(rareClass); i < chosen.Count(); ++i) {
      playerUseRuneDict.Set(chosen[i], !rareClass);
      dropped = true;
    }
  }
  return dropped;
}

// Builds a temporary Rune on each call just to read this one value.
int RuneInventory::MaxLevel(int runeId) { return Rune(runeId, RuneType::通用饰品).maxLevel; }

int RuneInventory::Requirement(int runeId, int level) const {
  return Korund::GetUpgradeExp(Korund::GetInfo(runeId).rare, level).value_or(kUnknownRequirement);
}

float RuneInventory::ExpRate(int runeId) const {
  if (IsAtMaxLevel(runeId)) return 1;
  // At least 1, so that an unknown requirement of 0 does not divide by zero.
  const int requirement = std::max(Requirement(runeId, playerOwnedRuneLevel[runeId]), 1);
  return Clamp01(static_cast<float>(playerOwnedRuneExpDict[runeId]) / static_cast<float>(requirement));
}

int RuneInventory::GetMatCount(int runeId, int nowLv, int tarLv) const {
  int count = 0;
  for (int level = nowLv; level < tarLv; ++level) {
    const int stored = level == nowLv ? playerOwnedRuneExpDict[runeId] : 0;
    // Each level is rounded up for itself, and stored experience counts for the first alone. With
    // 7 stored and requirements of 20 and 12, that is 13 / 5 and 12 / 5, so 3 + 3 = 6. The double
    // keeps the fraction that the rounding needs.
    count += CeilToInt(std::max(Requirement(runeId, level) - stored, 0) / double{kExpPerCopy});
  }
  return count;
}

List<int> RuneInventory::WithSpareCopies() const {
  // A rune at its top level has nothing to grow into: its spare copies are kept, not spent for nothing.
  return playerOwnedRuneCount.Keys().Where(
      [this](int id) { return playerOwnedRuneCount[id] > 1 && !IsAtMaxLevel(id); });
}

List<int> RuneInventory::SpendSpareCopies() {
  // Listed before the spending, because afterwards these runes may have no spare copy left to be
  // found by.
  const List<int> ids = WithSpareCopies();
  for (const int id : ids) SpendSpareCopiesOf(id);
  return ids;
}

void RuneInventory::SpendSpareCopiesOf(int runeId) {
  const int maxLevel = MaxLevel(runeId);
  // References into the maps, so each step of the loop is stored as it happens. From level 1 with
  // 5 experience, 4 copies and requirements of 10 and 20, the first copy gives level 2 with 0
  // left, the next two bring 10, and one copy remains.
  int& level = playerOwnedRuneLevel[runeId];
  int& exp = playerOwnedRuneExpDict[runeId];
  int& copies = playerOwnedRuneCount[runeId];
  // The copies left over once the top level is reached stay with the rune.
  for (; copies > 1 && level < maxLevel; --copies) {
    const int requirement = Requirement(runeId, level);
    // Leaves before the copy is used up, so nothing is lost when the catalogue has no answer.
    if (requirement == kUnknownRequirement) return;
    exp += kExpPerCopy;
    if (exp < requirement) continue;
    ++level;
    // Below the top the surplus carries over; on reaching it, the experience rests at the last
    // requirement.
    exp = level < maxLevel ? exp - requirement : requirement;
    TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::ReachLevel, TaskMgr::TargetItem::Rune,
                                                 Format("{0}:{1}", runeId, level));
  }
}

void RuneInventory::FixRuneExp() {
  for (auto& [id, exp] : playerOwnedRuneExpDict) {
    int& level = playerOwnedRuneLevel[id];
    // `level` refers to the stored value, so the loop's own step is what raises the rune. With 35
    // experience at level 1 and requirements of 10 and 20, it ends at level 3 with 5 left, if the
    // top level and the next requirement allow no more.
    for (;; ++level) {
      const int requirement = Requirement(id, level);
      if (requirement == kUnknownRequirement || exp < requirement || level >= MaxLevel(id)) break;
      exp -= requirement;
    }
  }
}

}  // namespace quennet
