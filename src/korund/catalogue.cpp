/*
 * Builds the rune catalogue from rows of JSON fields and answers lookups by id and rarity. Parse
 * hands each row to Add, which reads it through Fields as either a rarity or a rune, and
 * CheckComplete then makes sure that no rarity is missing. Info and Weight count on that check,
 * because they fall back on the rarity's numbers without a test for null. A bad row ends the build
 * with a CatalogueError that carries its line.
 */
#include "korund/catalogue.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <sstream>

namespace quennet::korund {
namespace {

using Json = nlohmann::ordered_json;

// IdCount is the highest id plus one, so this also holds the count to 10000.
constexpr int kMaxId = 9999;
// Fits a 32-bit int, whose limit is 2147483647, so values checked against it convert without
// overflow.
constexpr int kMaxNumber = 1'000'000'000;
constexpr std::string_view kStatArgument = "@raise_";

// Ties the key in a row to the stat's bit. No key is the beginning of another, which the prefix
// match in CheckStatUse relies on.
constexpr std::pair<std::string_view, RuneStatType> kStatKeys[] = {
    {"triPro", RuneStatType::triggerProbability}, {"dmgAmt", RuneStatType::damageAmount},
    {"combC", RuneStatType::comboCount},          {"combMul", RuneStatType::comboMultiplier},
    {"hpRec", RuneStatType::hpRecover},           {"sGet1", RuneStatType::soulGet_1},
    {"sGet2", RuneStatType::soulGet_2},           {"sHold", RuneStatType::soulHold},
    {"combLose", RuneStatType::comboLose},        {"chaNum", RuneStatType::changeNum},
    {"dmgLose", RuneStatType::damageLose},        {"hpGet", RuneStatType::hpGet},
    {"dmgPer", RuneStatType::damagePercent},      {"combPer", RuneStatType::_placeholder9},
    {"lvlupExp", RuneStatType::charaLvlupExp},
};

bool IsNumber(const Json& value) { return value.is_number() && std::abs(value.get<double>()) <= kMaxNumber; }

/// Reads the fields of a row with their checks, and notices those that nobody asked for.
class Fields {
 public:
  explicit Fields(const Row& row) : _row(row) {}

  // The message's arguments are evaluated even when the check passes, so they must be valid in
  // both cases.
  template <typename... Args>
  void Require(bool ok, fmt::format_string<Args...> message, Args&&... args) const {
    if (!ok) throw CatalogueError(_row.line, fmt::format(message, std::forward<Args>(args)...));
  }

  const Json& All() const { return _row.fields; }
  bool Has(std::string_view key) const { return All().contains(key); }

  // Also marks the key as known. A key that is only tested with Has still counts as unknown in
  // RefuseTheRest.
  const Json& Take(std::string_view key) {
    Require(Has(key), "\"{}\" is missing", key);
    _taken.emplace(key);
    return All().at(std::string(key));
  }

  int Int(std::string_view key, int min = 0, int max = kMaxNumber) {
    const Json& value = Take(key);
    // The range is tested on the double, before the conversion to int, so 5000000000 is refused
    // and does not wrap. 3.0 is refused too, as it is not stored as an integer.
    const bool ok = value.is_number_integer() && value.get<double>() >= min && value.get<double>() <= max;
    Require(ok, "\"{}\" must be a whole number from {} to {}", key, min, max);
    return value.get<int>();
  }

  // Returns the JSON value and not a double, so ReadConfig writes a 2 back as 2 and not as 2.0.
  const Json& Number(std::string_view key) {
    Require(IsNumber(Take(key)), "\"{}\" must be a number", key);
    return Take(key);
  }

  std::string Text(std::string_view key) {
    Require(Take(key).is_string(), "\"{}\" must be a text", key);
    return Take(key).get<std::string>();
  }

  // A missing key means false, but a present one of another kind, such as 1, is an error.
  bool Flag(std::string_view key) {
    if (!Has(key)) return false;
    Require(Take(key).is_boolean(), "\"{}\" must be true or false", key);
    return Take(key).get<bool>();
  }

  size_t IndexOf(const std::string& name, std::span<const std::string_view> names) const {
    const auto found = std::ranges::find(names, name);
    Require(found != names.end(), "\"{}\" is none of {}", name, fmt::join(names, ", "));
    return found - names.begin();
  }

  // Needs kRarityNames in the order of RuneRare: the third name has index 2, and 8 + 2 = 10 is
  // RuneRare::A.
  RuneRare Rare(std::string_view key) {
    return static_cast<RuneRare>(static_cast<size_t>(RuneRare::SS) + IndexOf(Text(key), kRarityNames));
  }

  Curve AnyCurve(std::string_view key) {
    const Json& list = Take(key);
    const bool ok = list.is_array() && (list.size() == 2 || list.size() == 3) && std::ranges::all_of(list, IsNumber);
    Require(ok, "\"{}\" must be [at level 1, step] or [at level 1, step, growth of the step]", key);
    return {list[0].get<double>(), list[1].get<double>(), list.size() == 3 ? list[2].get<double>() : 0};
  }

  /// Level-up loops subtract these amounts, and would never end on 0.
  Curve ExperienceCurve(std::string_view key) {
    const Curve curve = AnyCurve(key);
    // Starting at 1 and never falling keeps every level at 1 or more. A start of 0.5 would be
    // above 0 here, yet become 0 once korund_rune_getUpgradeExp cuts it to a whole number.
    Require(curve.first >= 1 && curve.step >= 0 && curve.growth >= 0, "\"{}\" must start at 1 or more and never fall",
            key);
    return curve;
  }

  // Call it after everything else has been read. It turns a misspelt optional key into an error,
  // where the default would otherwise apply unnoticed.
  void RefuseTheRest() const {
    for (const auto& field : All().items()) Require(_taken.contains(field.key()), "unknown key \"{}\"", field.key());
  }

 private:
  // A reference, so the row must outlive this object.
  const Row& _row;
  std::set<std::string> _taken;
};

// No key is optional here, since runes fall back on these values. The top level stays within the
// int16_t that RuneState has for a level.
Rarity ReadRarity(Fields& fields) {
  return {.maxLevel = fields.Int("maxLevel", 1, INT16_MAX),
          .price = fields.Int("price"),
          .weight = fields.Int("weight"),
          .upgradeExp = fields.ExperienceCurve("upgradeExp"),
          .dupExp = fields.Int("dupExp"),
          .dupPower = fields.Int("dupPower"),
          .overflowPower = fields.Int("overflowPower")};
}

RuneFlags0 ReadTags(Fields& fields) {
  uint32_t tags = 0;
  std::istringstream words(fields.Text("tags"));
  // The word's place in kTagNames is its bit, so the names must follow RuneFlags0: the third gives
  // 1 << 2 = 4, Forge. A repeated word changes nothing, and a blank text gives no tags.
  for (std::string word; words >> word;) tags |= 1U << fields.IndexOf(word, kTagNames);
  return static_cast<RuneFlags0>(tags);
}

/// An argument, or a piece of a formula, that reads a stat needs its curve.
void CheckStatUse(const Fields& fields, std::string_view text) {
  if (!text.starts_with(kStatArgument)) return;
  const auto isRead = [&](const auto& stat) {
    // A prefix match, because a piece of formula may run on after the key: "@raise_dmgAmt*2"
    // leaves "dmgAmt*2", which needs "dmgAmt" in the same row.
    return text.substr(kStatArgument.size()).starts_with(stat.first) && fields.Has(stat.first);
  };
  fields.Require(std::ranges::any_of(kStatKeys, isRead), "\"{}\" reads a stat that the rune lacks", text);
}

const Json& ReadArguments(Fields& fields) {
  const Json& args = fields.Take("args");
  fields.Require(args.is_array(), "\"args\" must be a list");
  for (const Json& arg : args) {
    if (arg.is_number()) continue;
    fields.Require(arg.is_string(), "an argument must be a text or a number");
    const auto& text = arg.get_ref<const std::string&>();
    // The argument names the formula by its whole key, with the '#'.
    fields.Require(!text.starts_with('#') || fields.Has(text), "the formula \"{}\" is missing", text);
    CheckStatUse(fields, text);
  }
  return args;
}

std::string ReadFormula(Fields& fields, const std::string& key) {
  const std::string formula = fields.Text(key);
  std::istringstream pieces(formula);
  // The marks split the text: "2*#@raise_combC#+1" gives "2*", "@raise_combC" and "+1", and only
  // the second has a stat to check. The formula itself is returned unchanged.
  for (std::string piece; std::getline(pieces, piece, '#');) CheckStatUse(fields, piece);
  return formula;
}

/// The JSON object that the game's rune model reads.
std::string ReadConfig(Fields& fields) {
  // Starts as an object so that a rune with none of these keys yields "{}" and not "null".
  Json config = Json::object();
  int argCount = 0;
  if (fields.Has("args")) {
    config["args"] = ReadArguments(fields);
    argCount = static_cast<int>(config["args"].size());
  }
  for (const char* key : {"baseAtIdx", "baseIntAtIdx"}) {
    // An index must point into "args" or be -1: three arguments allow -1 to 2, and none allow only
    // -1.
    if (fields.Has(key)) config[key] = fields.Int(key, -1, argCount - 1);
  }
  for (const char* key : {"baseInt", "rs_dmg", "rs_turnBaseE", "rs_turnAllE", "rs_turnBaseD", "rs_turnAllD"}) {
    if (fields.Has(key)) config[key] = fields.Int(key, -kMaxNumber);
  }
  for (const char* key : {"baseFloat", "rs_combo", "rs_comboMul"}) {
    if (fields.Has(key)) config[key] = fields.Number(key);
  }
  // The game counts these two by their presence.
  for (const char* key : {"reflect", "recul"}) {
    if (fields.Flag(key)) config[key] = true;
  }
  for (const auto& field : fields.All().items()) {
    // The config holds a formula without its mark, "#x" as "x". One that no argument names is
    // still checked and kept.
    if (field.key().starts_with('#')) config[field.key().substr(1)] = ReadFormula(fields, field.key());
  }
  return config.dump();
}

Definition ReadDefinition(Fields& fields) {
  Definition rune;
  rune.name = fields.Text("name");
  rune.rare = fields.Rare("rare");
  rune.owned = fields.Flag("owned");
  if (fields.Has("desc")) rune.desc = fields.Text("desc");
  if (fields.Has("type")) rune.type = static_cast<RuneType>(fields.IndexOf(fields.Text("type"), kTypeNames));
  if (fields.Has("tags")) rune.tags = ReadTags(fields);
  // Left empty when absent, and not filled from the rarity here, because the rarity's row may come
  // later.
  if (fields.Has("price")) rune.price = fields.Int("price");
  if (fields.Has("weight")) rune.weight = fields.Int("weight");
  if (fields.Has("hero")) rune.hero = static_cast<uint16_t>(fields.Int("hero", 0, UINT16_MAX));
  if (fields.Has("unlock")) rune.unlockLevel = static_cast<uint16_t>(fields.Int("unlock", 0, UINT16_MAX));
  for (const auto& [key, stat] : kStatKeys) {
    if (!fields.Has(key)) continue;
    // Level-up experience gets the stricter reading, as the rarity's "upgradeExp" does.
    rune.stats[stat] = stat == RuneStatType::charaLvlupExp ? fields.ExperienceCurve(key) : fields.AnyCurve(key);
  }
  rune.jsonConfig = ReadConfig(fields);
  return rune;
}

}  // namespace

double Curve::At(int level) const {
  const double steps = std::max(level, 1) - 1;
  // Sums a step that grows each level. With first 100, step 10 and growth 2, level 4 is three
  // steps of 10, 12 and 14: 100 + 30 + 3 * 2 / 2 * 2 = 136.
  return first + steps * step + steps * (steps - 1) / 2 * growth;
}

Catalogue Catalogue::Parse(std::string_view text) {
  Catalogue catalogue;
  for (const Row& row : ReadRows(text)) catalogue.Add(row);
  catalogue.CheckComplete();
  return catalogue;
}

void Catalogue::Add(const Row& row) {
  Fields fields(row);
  if (fields.Has("rarity")) {
    const size_t index = RarityIndex(fields.Rare("rarity"));
    fields.Require(!_rarities[index], "rarity {} is defined twice", kRarityNames[index]);
    _rarities[index] = ReadRarity(fields);
  } else {
    const int id = fields.Int("id", 0, kMaxId);
    // A second row with the same id is read in full, but emplace keeps the first, whose name goes
    // into the message.
    const auto [entry, isNew] = _runes.emplace(id, ReadDefinition(fields));
    fields.Require(isNew, "id {} is already \"{}\"", id, entry->second.name);
  }
  // Runs after either branch has taken its keys. A rarity row that also has an "id" fails here.
  fields.RefuseTheRest();
}

void Catalogue::CheckComplete() const {
  for (size_t i = 0; i < _rarities.size(); ++i) {
    if (!_rarities[i]) throw CatalogueError(0, fmt::format("rarity {} has no row", kRarityNames[i]));
  }
}

const Definition* Catalogue::Find(int id) const {
  const auto found = _runes.find(id);
  return found == _runes.end() ? nullptr : &found->second;
}

const Rarity* Catalogue::Find(RuneRare rare) const {
  const size_t index = RarityIndex(rare);
  if (index >= _rarities.size()) return nullptr;
  const auto& rarity = _rarities[index];
  return rarity ? &*rarity : nullptr;
}

RuneInfo Catalogue::Info(int id) const {
  RuneInfo info;
  info.id = id;
  // An id without a row still gets a real rarity, as the default of 0 is not one. Its type stays
  // Removed.
  info.rare = RuneRare::C;
  const Definition* rune = Find(id);
  if (!rune) return info;

  info.name = native::Utf8View::Of(rune->name);
  info.desc = native::Utf8View::Of(rune->desc);
  // Collects the stats as a mask: damageAmount and comboCount give 2 | 4 = 6.
  for (const auto& [stat, curve] : rune->stats) info.stats = info.stats | stat;
  // The fallback is evaluated even when the rune has its own price, so the rarity must exist in
  // either case.
  info.price = rune->price.value_or(Find(rune->rare)->price);
  info.type = rune->type;
  info.rare = rune->rare;
  info.jsonConfig = native::Utf8View::Of(rune->jsonConfig);
  info.flags0 = rune->tags;
  info.targetCharaID = rune->hero;
  info.unlockAtCharaLvl = rune->unlockLevel;
  info.initOwned = rune->owned;
  return info;
}

int Catalogue::Weight(int id) const {
  const Definition* rune = Find(id);
  // A Removed rune weighs 0 even if its row gives a weight.
  return rune && rune->type != RuneType::Removed ? rune->weight.value_or(Find(rune->rare)->weight) : 0;
}

}  // namespace quennet::korund
