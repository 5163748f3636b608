// The definition of an accessory, a talisman, a skill or a talent, and the counters that each held rune keeps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "base/json_fwd.h"
#include "framework/native/korund.h"
#include "game/runes/rune_types.h"

namespace quennet {

struct Sprite;

/// The numbers that the rune bar shows as badges. A turn field of -1 means that the rune has no such clock.
struct RuneState {
  RuneState() = default;
  /// Reads `ToSaveStr`; throws on anything else.
  explicit RuneState(std::string_view text);

  /// Everything but `isLocked`.
  void CopyState(const RuneState& other);
  std::string ToSaveStr() const;

  int ex_dmg = 0;
  float ex_combo = 0;
  float ex_comboMul = 0;
  /// Turns until the rune switches off.
  int disableTurn = -1;
  int disableTurnAll = -1;
  /// Turns until its periodic effect comes due.
  int enableTurn = -1;
  int enableTurnAll = -1;
  /// Its rolled condition is never rolled again.
  bool isLocked = false;
};

struct RuneData {
  RuneData() = default;
  explicit RuneData(const Korund::RuneInfo& info);
  RuneData(const Json& row, RuneType type);

  bool ContainFlag(Korund::RuneFlags0 flag) const { return Korund::HasAny(flags, flag); }
  /// The key of its blackboard entry and of its announcements, such as "1_17".
  std::string AnnounceStr() const { return GetAnnounceStr(runeType, id); }
  static std::string GetAnnounceStr(RuneType type, int id);
  /// A "@raise" key at the level that the player's bag has; "0" for any other key.
  std::string GetAtInfo(std::string_view key) const;

  int id = 0;
  const Sprite* img = nullptr;
  /// Text keys.
  std::string title;
  std::string desc;
  RuneType runeType = RuneType::通用饰品;
  Korund::RuneType equipType = Korund::RuneType::Removed;
  Korund::RuneFlags0 flags = Korund::RuneFlags0::none;
  RuneRare rare = RuneRare::None;
  List<std::string> args;
  /// The configuration's members as texts; "#name" arguments find their formulas here.
  Dictionary<std::string, std::string> otherJson;
  float baseFloat = 0;
  int baseInt = 0;
  /// The arguments that replace `baseFloat` and `baseInt` in a new rune, or -1.
  int baseAtIdx = -1;
  int baseIntAtIdx = -1;
  /// It copies another accessory.
  bool IsReflect = false;
  /// It scores cards again.
  bool IsRecul = false;
  int price = 0;
  RuneState runeState;
  int belongCharaId = 0;
  int unlockLv = 0;

 private:
  void ReadConfigMember(const std::string& key, const Json& value);
  void ReadStateMember(const std::string& key, const Json& value);
};

/// The level that the player's rune bag has for an accessory; 1 when it has none.
int BagLevel(int runeId);

/// A sheet row's "config", or an empty object.
const Json& ReadConfig(const Json& row);
/// A definition's list of arguments, each as its text.
List<std::string> ReadArguments(const Json& list);

/// The number behind "@cardNum_deck", "@cardNum_all" or "@cardNum_e<element>"; nothing for another ending.
std::optional<int> CountCards(std::string_view key);
/// The text of a "@raise_<stat>" key for that accessory and level; "0" for an unknown stat.
std::string StatText(int runeId, int level, std::string_view key);

}  // namespace quennet
