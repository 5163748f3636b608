// The game's side of the rune library. Its entry points and records (korund/korund.h) are all reached as `Korund::…`.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/native/jutf8_string.h"
#include "framework/native/native_log.h"
#include "korund/korund.h"

namespace quennet::Korund {

using namespace korund;  // NOLINT(google-build-using-namespace)
using korund::korund_rune_rollOne;
// The game has types of these two names as well.
using korund::RuneRare;
using korund::RuneType;
using native::Log_Flags;
using native::Log_Info;
using native::LoggerDelegate;
using native::LogToEngineConsole;
using native::Source_Code_Location;
using native::Temporary_Storage_State;
using quennet::JUtf8String;

inline constexpr std::string_view dll = "korund";

struct RuneInfo : korund::RuneInfo {
  bool IsInitOwned() const;
  bool IsValidNormalRune() const { return IsRune() && targetCharaID == 0; }
  bool IsValidCharaRune() const { return IsRune() && targetCharaID != 0; }
  /// Whether it is an accessory or a talisman.
  bool IsRune() const { return type == RuneType::Artifact || type == RuneType::Talisman; }
  /// The first tag that has an icon, from 1 (`Talis`) to 7 (`Random`), or 0.
  int GetTagIdx() const;
  std::string ToString() const;
};
static_assert(sizeof(RuneInfo) == sizeof(korund::RuneInfo));

[[nodiscard]] Ret korund_rune_rollOne(std::span<const RuneState> runeStates, bool trace, int32_t* pOutRuneID,
                                      int32_t* pOutRuneStateIdx);

/// The name of a result, for the log.
std::string ToString(Ret ret);

// The common queries as values. These three give zeros when they fail.
RuneInfo GetInfo(int runeId);
float EvalStat(int runeId, int level, RuneStatType stat);
int GetMaxLevel(RuneRare rare);
/// Nothing when it fails, which must end a level-up loop.
std::optional<int> GetUpgradeExp(RuneRare rare, int level);
/// The index of the drawn candidate, or nothing if none can be drawn.
std::optional<int> RollOne(std::span<const RuneState> runeStates);

}  // namespace quennet::Korund
