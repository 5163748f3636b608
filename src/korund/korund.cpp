/*
 * Implements the C interface over one global Library, which korund_init fills, replaces or
 * empties. Queries first check their out-pointer and that the library is running, then read the
 * catalogue, and report the outcome as a Ret. Rolls weigh the caller's candidates with catalogue
 * weights and advance the shared random generator, so their results depend on the seed and on the
 * rolls before them.
 */
#include "korund/korund.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <span>

#include "korund/catalogue.h"

namespace quennet::korund {
namespace {

using native::Log_Flags;

// Kept together so that a reload replaces all three at once: the random sequence starts afresh and
// the new logger takes over.
struct Library {
  Catalogue catalogue;
  std::mt19937 random;
  native::LoggerDelegate logger = nullptr;
};

/// Absent while the library is stopped.
std::optional<Library> library;

Ret CheckQuery(const void* output) {
  // Tested first, so a null pointer gives err_pOutputNull even while the library is stopped.
  if (!output) return Ret::err_pOutputNull;
  return library ? Ret::ok : Ret::err_invalidInput;
}

// Every function below reaches `library` only after CheckQuery or from a caller that has checked it.
// NOLINTBEGIN(bugprone-unchecked-optional-access)

Ret CheckRuneQuery(int id, const void* output) {
  if (const Ret ret = CheckQuery(output); ret != Ret::ok) return ret;
  // Gaps pass: with runes 0 and 5 the count is 6, and id 3 is accepted although it has no row.
  return id >= 0 && id < library->catalogue.IdCount() ? Ret::ok : Ret::err_indexOutOfRange;
}

/// `read` is a member of `Rarity` or a function of one.
Ret QueryRarity(RuneRare rare, int32_t* output, auto read) {
  if (const Ret ret = CheckQuery(output); ret != Ret::ok) return ret;
  const Rarity* rarity = library->catalogue.Find(rare);
  if (!rarity) return Ret::err_invalidInput;
  *output = std::invoke(read, *rarity);
  return Ret::ok;
}

/// Every star of resonance past the first adds this share of the rune's own weight: five stars draw twice as often.
constexpr double kStarShare = 0.25;
constexpr int kMaxStars = 5;

// No stars count as one. Three give 1 + 0.25 * 2 = 1.5, and nine are held to five, which give 2.
double StarFactor(uint8_t resonance) { return 1 + kStarShare * (std::clamp<int>(resonance, 1, kMaxStars) - 1); }

double RollWeight(const RuneState& candidate) {
  // A single NaN or infinite multiplier would spoil the total for all the candidates, so it counts
  // as 0, as do banned ones.
  if (candidate.banned || !std::isfinite(candidate.rollMult) || candidate.rollMult <= 0) return 0;
  return static_cast<double>(candidate.rollMult) * library->catalogue.Weight(candidate.id) *
         StarFactor(candidate.resonance);
}

std::optional<int> Draw(std::span<const RuneState> candidates) {
  // One random number is used up even when nothing can be drawn, so an empty roll also moves a
  // seeded sequence on.
  double total = 0;
  for (const RuneState& candidate : candidates) total += RollWeight(candidate);

  // Scaled by hand, because the standard distributions differ from one implementation to the next.
  double rest = std::ldexp(static_cast<double>(library->random()), -32) * total;
  std::optional<int> drawn;
  // Walks the weights until the scaled number is spent. Weights 10, 0 and 30 with a random half
  // give 20: the first leaves 10, the second leaves it at 10, and the third takes it below 0, so
  // index 2 is drawn.
  for (size_t i = 0; i < candidates.size() && rest >= 0; ++i) {
    const double weight = RollWeight(candidates[i]);
    // Remembers the last candidate with a weight, so rounding that leaves a remainder at the end
    // still yields a valid one. With no weights at all the result stays empty.
    if (weight > 0) drawn = static_cast<int>(i);
    rest -= weight;
  }
  return drawn;
}

}  // namespace

Ret korund_init(const InitParams* initParams, native::LoggerDelegate logger) {
  if (!initParams || !initParams->cfgData.IsValid()) return Ret::err_invalidInput;
  // Read before anything changes, because the return value depends on the earlier state.
  const bool wasRunning = library.has_value();
  if (initParams->cfgData.count == 0) {
    library.reset();
    return wasRunning ? Ret::ok : Ret::err_unchanged;
  }
  try {
    const uint32_t seed = initParams->randSeed != 0 ? initParams->randSeed : std::random_device()();
    // Parse finishes or throws before the assignment, so a failed load keeps the running library
    // as it was.
    library = Library{Catalogue::Parse(initParams->cfgData.View()), std::mt19937(seed), logger};
    return wasRunning ? Ret::ok_refreshed : Ret::ok;
  } catch (const CatalogueError& error) {
    // Uses the logger of this call, since the new library has not been installed and there may be
    // no old one.
    native::SendLog(logger, Log_Flags::LF_ERROR,
                    fmt::format("rune configuration, line {}: {}", error.line, error.what()));
    return Ret::err_invalidInput;
  } catch (const std::exception& error) {
    // Catches everything else derived from std::exception, such as a failed allocation, so that it
    // does not pass through the C interface.
    native::SendLog(logger, Log_Flags::LF_ERROR, error.what());
    return Ret::err_bug;
  }
}

Ret korund_hullo(int32_t a) {
  if (!library) return Ret::err_invalidInput;
  native::SendLog(library->logger, Log_Flags::LF_NONE, fmt::format("hullo {}", a));
  return Ret::ok;
}

Ret korund_rune_getIDCount(int32_t* runeIDCount) {
  if (const Ret ret = CheckQuery(runeIDCount); ret != Ret::ok) return ret;
  *runeIDCount = library->catalogue.IdCount();
  return Ret::ok;
}

Ret korund_rune_getInfo(int32_t runeID, RuneInfo* pOutPInfo) {
  if (const Ret ret = CheckRuneQuery(runeID, pOutPInfo); ret != Ret::ok) return ret;
  *pOutPInfo = library->catalogue.Info(runeID);
  return Ret::ok;
}

Ret korund_rune_evalStat(int32_t runeID, int32_t runeLevel, RuneStatType runeStat, float* pOutStat) {
  if (const Ret ret = CheckRuneQuery(runeID, pOutStat); ret != Ret::ok) return ret;
  // Exactly one stat at a time. The mask in RuneInfo::stats must be split by the caller: 6 has two
  // bits and is refused, as is 0.
  if (!std::has_single_bit(static_cast<uint32_t>(runeStat))) return Ret::err_invalidInput;
  const Definition* rune = library->catalogue.Find(runeID);
  // An id without a row ends here too, not as an index error.
  if (!rune || !rune->stats.contains(runeStat)) return Ret::err_statNotFound;
  *pOutStat = static_cast<float>(rune->stats.at(runeStat).At(runeLevel));
  return Ret::ok;
}

Ret korund_rune_getMaxLevel(RuneRare runeRare, int32_t* pOutMaxLevel) {
  return QueryRarity(runeRare, pOutMaxLevel, &Rarity::maxLevel);
}

Ret korund_rune_getUpgradeExp(RuneRare runeRare, int32_t level, int32_t* pOutExpNeeded) {
  return QueryRarity(runeRare, pOutExpNeeded, [level](const Rarity& rarity) {
    // Capped before the cast, because a double beyond int32_t has no defined conversion:
    // 3000000000 becomes 2147483647. Fractions are cut off.
    return static_cast<int32_t>(std::min<double>(rarity.upgradeExp.At(level), INT32_MAX));
  });
}

Ret korund_rune_getDupDropExp(RuneRare runeRare, int32_t* pOutExpPerDrop) {
  return QueryRarity(runeRare, pOutExpPerDrop, &Rarity::dupExp);
}

Ret korund_rune_getDupDropRunePowerReward(RuneRare runeRare, int32_t* pOutReward) {
  return QueryRarity(runeRare, pOutReward, &Rarity::dupPower);
}

Ret korund_rune_getOverflowDropRunePowerReward(RuneRare runeRare, int32_t* pOutReward) {
  return QueryRarity(runeRare, pOutReward, &Rarity::overflowPower);
}

Ret korund_rune_rollOne(const RuneState* runeStates, int32_t runeStatesCount, int32_t trace, int32_t* pOutRuneID,
                        int32_t* pOutRuneStateIdx) {
  // Set ahead of the checks, so that any failure leaves -1, even in the one pointer given when the
  // other is null.
  if (pOutRuneID) *pOutRuneID = -1;
  if (pOutRuneStateIdx) *pOutRuneStateIdx = -1;
  if (!pOutRuneID || !pOutRuneStateIdx) return Ret::err_pOutputNull;
  // A null array is fine when the count is 0; the roll then ends as err_unchanged.
  if (!library || runeStatesCount < 0 || (runeStatesCount > 0 && !runeStates)) return Ret::err_invalidInput;

  const std::optional<int> index = Draw({runeStates, static_cast<size_t>(runeStatesCount)});
  if (!index) return Ret::err_unchanged;
  const RuneState& drawn = runeStates[*index];
  *pOutRuneID = drawn.id;
  *pOutRuneStateIdx = *index;
  if (trace) {
    native::SendLog(
        library->logger, Log_Flags::LF_VERBOSE_ONLY,
        fmt::format("drew rune {} (weight {}) from {} candidates", drawn.id, RollWeight(drawn), runeStatesCount));
  }
  return Ret::ok;
}

Ret korund_temp_getMark(native::Temporary_Storage_State* opMarker) {
  if (!opMarker) return Ret::err_pOutputNull;
  *opMarker = {};
  return Ret::ok;
}

Ret korund_temp_reset(const native::Temporary_Storage_State* pMarker) {
  // Accepts null or the empty mark from korund_temp_getMark; one that claims occupied bytes cannot
  // have come from here.
  return !pMarker || pMarker->total_bytes_occupied == 0 ? Ret::ok : Ret::err_invalidInput;
}

// NOLINTEND(bugprone-unchecked-optional-access)

}  // namespace quennet::korund
