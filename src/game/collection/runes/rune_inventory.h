// The player's permanent collection of runes: what is owned, how far it has grown, and what is chosen for a run.
#pragma once

#include <string>
#include <string_view>

#include "game/core/topic.h"

namespace quennet {

/// The maps are keyed by rune id. A rune is owned when it has a level, and then it is in the other four too.
class RuneInventory : public Topic {
 public:
  /// What an empty slot of the team holds in place of a rune id.
  static constexpr int kEmptyUseSlot = -1;
  static constexpr int kEmptyBanSlot = -2;
  static constexpr int kMaxStars = 5;
  /// The worth of a spare copy, and of a piece of rune material.
  static constexpr int kExpPerCopy = 5;

  using Topic::Topic;

  // The profile's record, uncompressed.

  std::string ToRecord() const;
  /// Replaces everything by the runes of a new profile and then those of the record. Damaged rows are left out.
  void LoadRecord(std::string_view record);

  // Owning.

  bool Owns(int runeId) const { return playerOwnedRuneLevel.Contains(runeId); }
  /// Adds the rune and marks it new. False, and nothing changes, when it is owned already.
  bool Unlock(int runeId);
  /// The same, but an owned rune gains a copy.
  bool AddDrawn(int runeId);
  void PushNewRuneId(int runeId);
  /// The owned runes of one class that belong to no hero, in the order they were obtained.
  List<int> Listed(bool rareClass) const;
  bool IsRareClass(int runeId) const;
  bool HasRareRune() const;

  // Choosing: runes of the rare class are chosen for use, those of the normal class are chosen for a ban.

  int RareUseCount() const;
  int NormBanCount() const;
  int ChoiceLimit(bool rareClass) const { return rareClass ? RareUseCount() : NormBanCount(); }
  /// Whether the team has that slot; `type` is `kEmptyUseSlot` or `kEmptyBanSlot`.
  bool ActiveInTeamPanel(int idx, int type) const { return idx < ChoiceLimit(type == kEmptyUseSlot); }
  bool IsChosen(int runeId) const { return playerUseRuneDict.GetOr(runeId) == IsRareClass(runeId); }
  List<int> Chosen(bool rareClass) const;
  /// Takes back the choices beyond the limits, and tells whether there were any.
  bool DropSurplusChoices();

  // Growing.

  static int MaxLevel(int runeId);
  bool IsAtMaxLevel(int runeId) const { return playerOwnedRuneLevel[runeId] >= MaxLevel(runeId); }
  /// The experience that leads from that level to the next.
  int Requirement(int runeId, int level) const;
  /// How far the rune is on its way to the next level; 1 at the highest.
  float ExpRate(int runeId) const;
  /// The pieces of material that take the rune from one level to another.
  int GetMatCount(int runeId, int nowLv, int tarLv) const;
  /// Whether some rune has a spare copy.
  bool HasLvupableRune() const { return !WithSpareCopies().Empty(); }
  /// Turns every spare copy into experience, and returns the runes that had any.
  List<int> SpendSpareCopies();
  /// Turns stored experience into the levels that it pays for.
  void FixRuneExp();

  Dictionary<int, int> playerOwnedRuneLevel;
  Dictionary<int, int> playerOwnedRuneStarLevel;
  Dictionary<int, int> playerOwnedRuneExpDict;
  /// 1 for the rune itself.
  Dictionary<int, int> playerOwnedRuneCount;
  /// For the rare class, true is in use; for the normal class, false is banned.
  Dictionary<int, bool> playerUseRuneDict;
  /// The runes marked new, each with its place in the bag's grid, or -1 before it has been drawn there.
  Dictionary<int, int> newRuneId2BtnIdxDic;

 private:
  void Add(int runeId);
  void LoadRow(std::string_view row);
  int UnlockedNodes(int nodeId) const;
  List<int> WithSpareCopies() const;
  void SpendSpareCopiesOf(int runeId);
};

}  // namespace quennet
