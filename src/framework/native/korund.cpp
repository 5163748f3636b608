/*
 * Wraps the rune library's C-style calls, which return a Ret and write through pointers, in
 * functions that return plain values or optionals. The queries at the end pass the address of a
 * local and hand back what the library left there; the optional ones look at the Ret first. The
 * rest turns records, flags and results into text for the log, where a value without a name is
 * shown as its number.
 */
#include "framework/native/korund.h"

#include <bit>

#include "base/log.h"
#include "korund/names.h"

namespace quennet::Korund {
namespace {

constexpr int kTagsWithIcon = 7;

// The position in the table is the bit number, so the placeholders must stay to keep later names
// in place. Entries that are not filled in remain empty, and FlagNames then prints the whole value
// as a number.
std::string StatNames(RuneStatType stats) {
  std::array<std::string_view, 32> names = {"triggerProbability", "damageAmount",  "comboCount",    "comboMultiplier",
                                            "hpRecover",          "soulGet_1",     "soulGet_2",     "soulHold",
                                            "comboLose",          "changeNum",     "damageLose",    "hpGet",
                                            "damagePercent",      "_placeholder9", "_placeholderA", "_placeholderB",
                                            "_placeholderC",      "_placeholderD", "_placeholderE", "_placeholderF"};
  // The slot is computed from the enumerator itself, since its bit does not directly follow the
  // listed ones.
  names[std::countr_zero(static_cast<uint32_t>(RuneStatType::charaLvlupExp))] = "charaLvlupExp";
  return native::FlagNames(static_cast<uint32_t>(stats), "none", names);
}

// The index is passed apart from the value because an enumerator need not equal its place in the
// table. A negative value cast to size_t becomes huge and so also ends up as a number.
std::string Name(auto value, size_t index, std::span<const std::string_view> names) {
  return index < names.size() ? std::string(names[index]) : std::to_string(static_cast<int>(value));
}

}  // namespace

bool RuneInfo::IsInitOwned() const {
  Log::Info("rune_{}: {}", id, initOwned);
  return initOwned != 0;
}

int RuneInfo::GetTagIdx() const {
  // Flags 0b1100 have their lowest set bit at 2, which gives tag 3. With no flag set, countr_zero
  // returns 32, which is past the icons and gives 0.
  const int lowest = std::countr_zero(static_cast<uint32_t>(flags0));
  return lowest < kTagsWithIcon ? lowest + 1 : 0;
}

std::string RuneInfo::ToString() const {
  return fmt::format("name[{}], desc[{}], stats:{}, id:{}, price:{}, type:{}, rare: {}, jsonConfig[{}]", name.View(),
                     desc.View(), StatNames(stats), id, price, Name(type, static_cast<size_t>(type), kTypeNames),
                     Name(rare, RarityIndex(rare), kRarityNames), jsonConfig.View());
}

Ret korund_rune_rollOne(std::span<const RuneState> runeStates, bool trace, int32_t* pOutRuneID,
                        int32_t* pOutRuneStateIdx) {
  // An empty span may still carry a non-null pointer, so the library is given null explicitly
  // along with the zero count.
  return korund_rune_rollOne(runeStates.empty() ? nullptr : runeStates.data(), static_cast<int32_t>(runeStates.size()),
                             trace, pOutRuneID, pOutRuneStateIdx);
}

std::string ToString(Ret ret) {
  switch (ret) {
    case Ret::err_invalidInput: return "err_invalidInput";
    case Ret::err_pOutputNull: return "err_pOutputNull";
    case Ret::err_indexOutOfRange: return "err_indexOutOfRange";
    case Ret::err_statNotFound: return "err_statNotFound";
    case Ret::err_unchanged: return "err_unchanged";
    case Ret::err_bug: return "err_bug";
    case Ret::ok: return "ok";
    case Ret::ok_refreshed: return "ok_refreshed";
  }
  // Reached only by a value outside the enumerators above, which a library's integer result can
  // hold.
  return std::to_string(static_cast<int32_t>(ret));
}

RuneInfo GetInfo(int runeId) {
  RuneInfo info;
  korund_rune_getInfo(runeId, &info);
  return info;
}

float EvalStat(int runeId, int level, RuneStatType stat) {
  // Stays 0 if the library writes nothing, since the result code is not passed on.
  float value = 0;
  korund_rune_evalStat(runeId, level, stat, &value);
  return value;
}

int GetMaxLevel(RuneRare rare) {
  int32_t level = 0;
  korund_rune_getMaxLevel(rare, &level);
  return level;
}

std::optional<int> GetUpgradeExp(RuneRare rare, int level) {
  int32_t exp = 0;
  if (korund_rune_getUpgradeExp(rare, level, &exp) != Ret::ok) return std::nullopt;
  return exp;
}

std::optional<int> RollOne(std::span<const RuneState> runeStates) {
  int32_t id = 0;
  int32_t index = 0;
  // The drawn id is dropped: callers get the position in runeStates and can look the rune up
  // there.
  if (korund_rune_rollOne(runeStates, false, &id, &index) != Ret::ok) return std::nullopt;
  return index;
}

}  // namespace quennet::Korund
