/*
 * Builds rune definitions from two sources, the native accessory records with their JSON text and
 * the rows of the sheets, and turns stats into display text. Both constructors pass configuration
 * members through one shared reader, which fills the typed fields and also keeps nearly every
 * member as text for later lookup by name. Starting counters are read only from the native
 * records. The counters have their own slash-separated save form, whose writer and reader must
 * agree on the order of fields.
 */
#include "game/runes/rune_data.h"

#include "base/format.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/data/json_fields.h"

namespace quennet {
namespace {

using Stat = Korund::RuneStatType;

// How a stat is written: 3 as "3", 1.5 as "1.5", and 0.35 as "35%".
enum class StatForm { Whole, OneDecimal, Percent };

struct StatKey {
  std::string_view prefix;
  Stat stat;
  StatForm form;
};

// No prefix here is the beginning of another, so the order of rows does not matter. A new row has
// to keep that true, since StatText takes the first match.
constexpr StatKey kStatKeys[] = {
    {"triPro", Stat::triggerProbability, StatForm::Percent},
    {"dmgAmt", Stat::damageAmount, StatForm::Whole},
    {"combC", Stat::comboCount, StatForm::OneDecimal},
    {"combMul", Stat::comboMultiplier, StatForm::OneDecimal},
    {"hpRec", Stat::hpRecover, StatForm::Whole},
    {"sGet1", Stat::soulGet_1, StatForm::Whole},
    {"sGet2", Stat::soulGet_2, StatForm::Whole},
    {"sHold", Stat::soulHold, StatForm::Whole},
    {"combLose", Stat::comboLose, StatForm::OneDecimal},
    {"chaNum", Stat::changeNum, StatForm::Whole},
    {"dmgLose", Stat::damageLose, StatForm::Whole},
    {"hpGet", Stat::hpGet, StatForm::Whole},
    {"dmgPer", Stat::damagePercent, StatForm::Percent},
    {"combPer", Stat::_placeholder9, StatForm::Percent},
};

// The start of the text keys; every type without a case of its own shares "rune".
std::string_view KeyPrefix(RuneType type) {
  switch (type) {
    case RuneType::角色技能: return "charaSkill";
    case RuneType::敌人技能: return "enemySkill";
    case RuneType::天赋树: return "runeTree";
    default: return "rune";
  }
}

}  // namespace

RuneState::RuneState(std::string_view text) {
  // "5/0/1.5/-1/-1/2/-1/1" gives damage 5, combo 0, multiplier 1.5, no switch-off clocks, an
  // effect due in 2 turns, and a lock.
  const List<std::string> fields = Split(text, '/');
  ex_dmg = ParseInt(fields[0]);
  ex_combo = ParseFloat(fields[1]);
  ex_comboMul = ParseFloat(fields[2]);
  disableTurn = ParseInt(fields[3]);
  disableTurnAll = ParseInt(fields[4]);
  enableTurn = ParseInt(fields[5]);
  enableTurnAll = ParseInt(fields[6]);
  // The eighth field may be absent, which reads as unlocked; the seven before it are required.
  isLocked = fields.HasIndex(7) && TryParseInt(fields[7]) == 1;
}

void RuneState::CopyState(const RuneState& other) {
  // The whole object is assigned and the lock put back, so a counter added later is copied without
  // a change here.
  const bool wasLocked = isLocked;
  *this = other;
  isLocked = wasLocked;
}

std::string RuneState::ToSaveStr() const {
  // The order must stay that of the reading constructor, which goes by position alone.
  return Format("{0}/{1}/{2}/{3}/{4}/{5}/{6}/{7}", ex_dmg, ex_combo, ex_comboMul, disableTurn, disableTurnAll,
                enableTurn, enableTurnAll, isLocked ? 1 : 0);
}

RuneData::RuneData(const Korund::RuneInfo& info)
    : id(info.id),
      title(Format("rune_{0}_title", id)),
      desc(Format("rune_{0}_desc", id)),
      equipType(info.type),
      flags(info.flags0),
      rare(static_cast<RuneRare>(info.rare)),
      price(info.price),
      belongCharaId(info.targetCharaID),
      unlockLv(info.unlockAtCharaLvl) {
  const std::optional<Json> config = TryParseJson(JUtf8String(info.jsonConfig).ToString());
  // Without a readable JSON object the definition keeps its defaults for everything that the
  // configuration would set.
  if (!config || !config->is_object()) return;
  for (const auto& [key, value] : config->items()) {
    // Counter members go to the rune's starting state and stay out of otherJson.
    if (key.starts_with("rs_")) {
      ReadStateMember(key, value);
      continue;
    }
    // Both index members are read only for native records, and still pass on to ReadConfigMember,
    // which stores their text.
    if (key == "baseAtIdx") baseAtIdx = StaticConfig::ToInt(value);
    if (key == "baseIntAtIdx") baseIntAtIdx = StaticConfig::ToInt(value);
    ReadConfigMember(key, value);
  }
}

RuneData::RuneData(const Json& row, RuneType type)
    : id(StaticConfig::readInt(row, "id")),
      title(Format("{0}_{1}_title", KeyPrefix(type), id)),
      desc(Format("{0}_{1}_desc", KeyPrefix(type), id)),
      runeType(type) {
  if (type == RuneType::角色技能) {
    belongCharaId = StaticConfig::readInt(row, "chara");
    unlockLv = StaticConfig::readInt(row, "unlockLv");
  }
  for (const auto& [key, value] : ReadConfig(row).items()) ReadConfigMember(key, value);
}

void RuneData::ReadConfigMember(const std::string& key, const Json& value) {
  if (key == "recul") {
    // The one member that leaves no text in otherJson. Its presence is enough, whatever its value,
    // as with "reflect" below.
    IsRecul = true;
    return;
  }
  if (key == "args") args = ReadArguments(value);
  if (key == "baseFloat") baseFloat = StaticConfig::ToFloat(value);
  if (key == "baseInt") baseInt = StaticConfig::ToInt(value);
  if (key == "reflect") IsReflect = true;
  // Typed members are stored here as well; a null becomes an empty text.
  otherJson.Set(key, value.is_null() ? "" : StaticConfig::TextForm(value));
}

// The ending picks the clock: E for the enable fields, D for the disable ones. Unknown names are
// ignored, and no member sets the lock.
void RuneData::ReadStateMember(const std::string& key, const Json& value) {
  if (key == "rs_dmg") runeState.ex_dmg = StaticConfig::ToInt(value);
  if (key == "rs_combo") runeState.ex_combo = StaticConfig::ToFloat(value);
  if (key == "rs_comboMul") runeState.ex_comboMul = StaticConfig::ToFloat(value);
  if (key == "rs_turnBaseE") runeState.enableTurn = StaticConfig::ToInt(value);
  if (key == "rs_turnAllE") runeState.enableTurnAll = StaticConfig::ToInt(value);
  if (key == "rs_turnBaseD") runeState.disableTurn = StaticConfig::ToInt(value);
  if (key == "rs_turnAllD") runeState.disableTurnAll = StaticConfig::ToInt(value);
}

std::string RuneData::GetAnnounceStr(RuneType type, int id) { return Format("{0}_{1}", Number(type), id); }

std::string RuneData::GetAtInfo(std::string_view key) const {
  return key.starts_with("@raise") ? StatText(id, BagLevel(id), key) : "0";
}

const Json& ReadConfig(const Json& row) {
  // Static, because the function returns a reference that must outlive the call.
  static const Json kNone = Json::object();
  const auto config = row.find("config");
  return config != row.end() && config->is_object() ? *config : kNone;
}

List<std::string> ReadArguments(const Json& list) {
  List<std::string> arguments;
  for (const Json& value : list) arguments.Add(StaticConfig::TextForm(value));
  return arguments;
}

std::string StatText(int runeId, int level, std::string_view key) {
  // Takes what follows the first underscore, up to the next one if there is one, so the key must
  // contain an underscore.
  const std::string name = Split(key, '_')[1];
  for (const auto& [prefix, stat, form] : kStatKeys) {
    // Only the beginning has to match, so a stat name may carry a further ending.
    if (!name.starts_with(prefix)) continue;
    const float value = Korund::EvalStat(runeId, level, stat);
    if (form == StatForm::Percent) return Format("{0}%", RoundToInt(value * 100));
    return form == StatForm::Whole ? std::to_string(RoundToInt(value)) : ToText(value, "F1");
  }
  return "0";
}

}  // namespace quennet
