// The C interface of the rune library: the catalogue, stats by level, the rarity tables and the weighted roll.
// For one thread only. A call that fails leaves its out-values alone, unless it says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/native_abi.h"

namespace quennet::korund {

enum class Ret : int32_t {
  err_invalidInput = -1,
  err_pOutputNull = -2,
  err_indexOutOfRange = -3,
  err_statNotFound = -10,
  err_unchanged = -100,
  err_bug = -8888,
  ok = 0,
  ok_refreshed = 1,
};

enum class InitFlags : int32_t { none = 0 };

enum class RuneStatType : uint32_t {
  none = 0,
  triggerProbability = 1 << 0,
  damageAmount = 1 << 1,
  comboCount = 1 << 2,
  comboMultiplier = 1 << 3,
  hpRecover = 1 << 4,
  soulGet_1 = 1 << 5,
  soulGet_2 = 1 << 6,
  soulHold = 1 << 7,
  comboLose = 1 << 8,
  changeNum = 1 << 9,
  damageLose = 1 << 10,
  hpGet = 1 << 11,
  damagePercent = 1 << 12,
  _placeholder9 = 1 << 13,  // The combo percentage, "combPer".
  _placeholderA = 1 << 14,
  _placeholderB = 1 << 15,
  _placeholderC = 1 << 16,
  _placeholderD = 1 << 17,
  _placeholderE = 1 << 18,
  _placeholderF = 1 << 19,
  charaLvlupExp = 1 << 30,
};

enum class RuneFlags0 : uint32_t {
  none = 0,
  Talis = 1 << 0,
  Evolve = 1 << 1,
  Forge = 1 << 2,
  Charge = 1 << 3,
  Morph = 1 << 4,
  Trick = 1 << 5,
  Random = 1 << 6,
  Formation = 1 << 7,
};

constexpr RuneStatType operator|(RuneStatType a, RuneStatType b) {
  return static_cast<RuneStatType>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RuneFlags0 operator|(RuneFlags0 a, RuneFlags0 b) {
  return static_cast<RuneFlags0>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasAny(RuneFlags0 set, RuneFlags0 wanted) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(wanted)) != 0;
}

enum class RuneType : uint8_t { Removed, Artifact, Talisman, Character, Talent, CharaGachaCard, Material };
enum class RuneRare : uint8_t { SS = 8, S, A, B, C };

struct InitParams {
  native::Utf8View cfgData;
  InitFlags initFlags = InitFlags::none;
  uint32_t randSeed = 0;  ///< 0 seeds the rolls from the system.
};
static_assert(sizeof(InitParams) == 24);
static_assert(offsetof(InitParams, initFlags) == 16 && offsetof(InitParams, randSeed) == 20);

/// One candidate of a roll.
struct RuneState {
  int32_t id = 0;
  int16_t level = 0;
  uint8_t resonance = 0;
  uint8_t banned = 0;
  float rollMult = 0;
};
static_assert(sizeof(RuneState) == 12);
static_assert(offsetof(RuneState, level) == 4 && offsetof(RuneState, resonance) == 6);
static_assert(offsetof(RuneState, banned) == 7 && offsetof(RuneState, rollMult) == 8);

/// One entry of the catalogue. Its views last until the next `korund_init`.
struct RuneInfo {
  native::Utf8View name;
  native::Utf8View desc;
  RuneStatType stats = RuneStatType::none;
  int32_t id = 0;
  int32_t price = 0;
  RuneType type = RuneType::Removed;
  RuneRare rare = {};
  native::Utf8View jsonConfig;
  RuneFlags0 flags0 = RuneFlags0::none;
  uint16_t targetCharaID = 0;
  uint16_t unlockAtCharaLvl = 0;
  uint16_t initOwned = 0;
};
static_assert(sizeof(RuneInfo) == 80);
static_assert(offsetof(RuneInfo, desc) == 16 && offsetof(RuneInfo, stats) == 32 && offsetof(RuneInfo, id) == 36);
static_assert(offsetof(RuneInfo, price) == 40 && offsetof(RuneInfo, type) == 44 && offsetof(RuneInfo, rare) == 45);
static_assert(offsetof(RuneInfo, jsonConfig) == 48 && offsetof(RuneInfo, flags0) == 64);
static_assert(offsetof(RuneInfo, targetCharaID) == 68 && offsetof(RuneInfo, unlockAtCharaLvl) == 70);
static_assert(offsetof(RuneInfo, initOwned) == 72);

extern "C" {

/// Loads a catalogue (`ok`, or `ok_refreshed` over another) or, given no bytes, stops the library (`err_unchanged` if
/// it was not running). A malformed catalogue is logged and changes nothing. While stopped, queries are
/// `err_invalidInput`.
Ret korund_init(const InitParams* initParams, native::LoggerDelegate logger);
/// Logs a greeting, to show that the library and its logger are alive.
Ret korund_hullo(int32_t a);

/// Every id from 0 to the count less one has an entry.
Ret korund_rune_getIDCount(int32_t* runeIDCount);
Ret korund_rune_getInfo(int32_t runeID, RuneInfo* pOutPInfo);
/// Curves run on past a rarity's highest level. A level below 1 counts as 1.
Ret korund_rune_evalStat(int32_t runeID, int32_t runeLevel, RuneStatType runeStat, float* pOutStat);

Ret korund_rune_getMaxLevel(RuneRare runeRare, int32_t* pOutMaxLevel);
/// The experience from `level` to the next, always above 0. A level-up loop must stop when this fails.
[[nodiscard]] Ret korund_rune_getUpgradeExp(RuneRare runeRare, int32_t level, int32_t* pOutExpNeeded);
Ret korund_rune_getDupDropExp(RuneRare runeRare, int32_t* pOutExpPerDrop);
Ret korund_rune_getDupDropRunePowerReward(RuneRare runeRare, int32_t* pOutReward);
Ret korund_rune_getOverflowDropRunePowerReward(RuneRare runeRare, int32_t* pOutReward);

/// Draws a candidate by its `rollMult` times the rune's own weight, which each star of `resonance` past the first
/// raises by a quarter (five stars or more count as five); `trace` logs the draw. With nothing to draw the
/// result is `err_unchanged`. After any failure both out-values are -1.
[[nodiscard]] Ret korund_rune_rollOne(const RuneState* runeStates, int32_t runeStatesCount, int32_t trace,
                                      int32_t* pOutRuneID, int32_t* pOutRuneStateIdx);

/// No query needs temporary storage, so the only mark is the empty one.
Ret korund_temp_getMark(native::Temporary_Storage_State* opMarker);
Ret korund_temp_reset(const native::Temporary_Storage_State* pMarker);

}  // extern "C"

}  // namespace quennet::korund
