// Checks the sheets of the game data and joins them into the resource that the game loads.
#include <set>

#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/data/game_data.h"
#include "game/data/json_fields.h"
#include "game/data/records.h"
#include "game/events/special_events.h"
#include "game/runes/card_rune.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune_data.h"
#include "pack/sheets.h"
#include "pack/steps.h"

namespace quennet {
namespace {

using StaticConfig::tryReadStringOrEmpty;

/// The ids of the rows, by sheet.
using Ids = std::map<std::string, std::set<std::string>>;

/// One row, and what it may be checked against.
struct Row {
  void Texts(std::initializer_list<std::string> keys) const {
    for (const std::string& key : keys) packer.RequireText(key, place);
  }
  void Resource(ResourceKind kind, const std::string& path) const { packer.Require(kind, path, place); }
  // Takes numbers and strings alike, since the id is turned into text before the lookup. The sheet
  // must be listed in `kSheets` under exactly this name, or `at` throws.
  template <class Id>
  void Refer(const std::string& sheet, const Id& id) const {
    if (!ids.at(sheet).contains(fmt::format("{}", id)))
      packer.Mistake(place, fmt::format("{} has no row {}", sheet, id));
  }

  // All four are references, so a row is only good while the sheets read by `PackGameData` are
  // alive.
  const Json& fields;
  const Place& place;
  Packer& packer;
  const Ids& ids;
};

// The checks build the game's own records, which throw on what the game could not load.

template <class Record>
void CheckLoads(const Row& row) {
  // The record is thrown away; building it is the check.
  const Record record(row.fields);
}

// For records whose `title` and `desc` carry text keys.
template <class Record>
void CheckDescribed(const Row& row) {
  const Record record(row.fields);
  row.Texts({record.title.key, record.desc.key});
}

// The type is a template argument so that each rune sheet gets a plain function that fits
// `Sheet::check`.
template <RuneType type>
void CheckRune(const Row& row) {
  const RuneData rune(row.fields, type);
  row.Texts({rune.desc});
  // 0 stands for no character, so there is nothing to look up.
  if (rune.belongCharaId != 0) row.Refer("Character", rune.belongCharaId);
}

template <bool potion>
void CheckGift(const Row& row) {
  const GiftRuneData gift(row.fields, potion);
  row.Texts({gift.Name_key, gift.Desc_key});
}

void CheckCardRune(const Row& row) {
  const CardRuneData cardRune(row.fields);
  row.Texts({cardRune.title, cardRune.desc});
}

// The sheet's own key is `unlockLv`; its "id" points into RuneTree.
void CheckTreeUnlock(const Row& row) { row.Refer("RuneTree", StaticConfig::readInt(row.fields, "id")); }

// A hero needs two rigs: the one with id 3 needs both "Hero_3" and "Character_3".
void CheckCharacter(const Row& row) {
  const CharaData hero(row.fields);
  row.Texts({hero.name.key, hero.desc.key});
  for (const int story : hero.storyList) row.Refer("CharaStory", story);
  for (const char* rig : {"Hero_", "Character_"}) row.Resource(ResourceKind::Rig, rig + std::to_string(hero.id));
  for (const std::string& sound : {hero.sfx_atk, hero.sfx_walk, hero.sfx_run, hero.sfx_combat_backstep}) {
    row.Resource(ResourceKind::Sound, sound);
  }
}

void CheckEnemy(const Row& row) {
  const EnemyInfoData enemy(row.fields);
  row.Resource(ResourceKind::Rig, enemy.refInfo);
  for (const std::string& sound : {enemy.Sfx_atk(), enemy.Sfx_walk(), enemy.Sfx_dead()}) {
    row.Resource(ResourceKind::Sound, sound);
  }
}

void CheckStage(const Row& row) {
  const FightStageData stage(row.fields);
  row.Refer("Enemys", stage.enemyId);
  for (const int skill : stage.runeList) row.Refer("EnemyRune", skill);
}

// Apart from a leading "2_" or "3_", the id has to be a number: "2_15" is read as 15, and "15" as
// it stands.
void CheckItem(const Row& row) {
  CheckDescribed<ItemData>(row);
  const std::string id = ItemData(row.fields).id;
  ParseInt(id.starts_with("2_") || id.starts_with("3_") ? id.substr(2) : id);
}

// The item comes from `GetReqAndRwd`, asked once for each level in `lv2Info`.
void CheckAchievement(const Row& row) {
  const AchieveData achievement(row.fields);
  for (const auto& [level, info] : achievement.lv2Info) row.Refer("Item", achievement.GetReqAndRwd(level).itemId);
}

// The title's key is made from the id: map 5 needs the text "map_5_title".
void CheckMap(const Row& row) { row.Texts({"map_" + MapData(row.fields).id + "_title"}); }

// Read into settings that are dropped at once, so only a throw or a logged error has an effect.
void CheckSetting(const Row& row) { GameSettings().ReadSetting(row.fields); }

struct Sheet {
  std::string name;
  /// The member that no two rows may share.
  std::string idField;
  // Null for a sheet whose rows are only checked for their ids.
  void (*check)(const Row& row) = nullptr;
};

// This table decides which sheets may exist, which are read and what is packed, so a new sheet
// needs a line here. Its order does not matter to references, as the ids of all sheets are
// gathered before the first check.
const List<Sheet> kSheets = {
    {"CharaSkill", "id", CheckRune<RuneType::角色技能>},
    {"RuneTree", "id", CheckRune<RuneType::天赋树>},
    {"RuneTreeUnlock", "unlockLv", CheckTreeUnlock},
    {"GiftRune", "id", CheckGift<false>},
    {"Potion", "id", CheckGift<true>},
    {"Character", "id", CheckCharacter},
    {"CharaStory", "id", CheckDescribed<CharaStory>},
    {"Enemys", "enemyId", CheckEnemy},
    {"EnemyRune", "id", CheckRune<RuneType::敌人技能>},
    {"StageConfig", "stage", CheckStage},
    {"Map", "id", CheckMap},
    {"AbyssHp", "lv", CheckLoads<AbyssData>},
    {"Item", "id", CheckItem},
    {"ShopConfig", "id", CheckLoads<ShopData>},
    {"Achieve", "key", CheckAchievement},
    {"CardRune", "id", CheckCardRune},
    {"MapBox", "id", CheckLoads<MapBoxData>},
    {"NPC", "id", CheckLoads<NpcData>},
    {"TaskCondition", "id"},
    {"TaskReward", "id"},
    {"TaskConfig", "id"},
    {"Task", "id"},
    {"FreeCode", "id"},
    {"rankConfig", "ranking", CheckLoads<RankConfigData>},
    {"EventConfig", "id", CheckLoads<CommonEventData>},
    {"GameSetting", "key", CheckSetting},
    {"MapSpEvent", "id", CheckLoads<SpEventData>},
};

// Only the first part of the path below "data" counts, without its extension: "Item.json" and
// "Item/swords.json" both belong to the sheet Item.
void CheckSheetNames(Packer& packer) {
  for (const Path& file : packer.Files("data", ".json")) {
    const std::string name = file.lexically_relative(packer.sources / "data").begin()->stem().string();
    if (!kSheets.Any([&](const Sheet& sheet) { return sheet.name == name; })) {
      packer.Mistake({file}, "the game data has no sheet " + name);
    }
  }
}

// Rows without an id are reported and left out of the set. Of rows that share an id the first is
// accepted and each later one reported, so three rows with id 7 give two mistakes.
std::set<std::string> IdsOf(Packer& packer, const Sheet& sheet, const List<SheetRow>& rows) {
  std::set<std::string> ids;
  for (const SheetRow& row : rows) {
    const std::string id = tryReadStringOrEmpty(row.fields, sheet.idField);
    if (id.empty()) {
      packer.Mistake(row.place, fmt::format("the row has no \"{}\"", sheet.idField));
    } else if (!ids.insert(id).second) {
      packer.Mistake(row.place, fmt::format("another row has the {} {}", sheet.idField, id));
    }
  }
  return ids;
}

void Check(const Sheet& sheet, const Row& row) {
  // Some problems are logged as errors and not thrown. The hook turns these into mistakes of this
  // row, so it has to be in place before the check runs; entries that are not errors are passed
  // over.
  const LogHook hook([&](const LogEntry& entry) {
    if (entry.IsError()) row.packer.Mistake(row.place, entry.message);
  });
  if (sheet.check) row.packer.At(row.place, [&] { sheet.check(row); });
}

}  // namespace

// Works in two passes. The first reads the sheets and collects their ids, the second checks the
// rows and copies them to the output. One pass would not do, as rows refer to sheets further down
// the table: CharaSkill, the first, refers to Character.
void PackGameData(Packer& packer) {
  CheckSheetNames(packer);
  std::map<std::string, List<SheetRow>> rows;
  Ids ids;
  for (const Sheet& sheet : kSheets) {
    rows[sheet.name] = ReadSheet(packer, sheet.name);
    ids[sheet.name] = IdsOf(packer, sheet, rows[sheet.name]);
  }

  Json data = Json::object();
  for (const Sheet& sheet : kSheets) {
    // Set even for a sheet without rows, so that each sheet of the table appears in the output, if
    // only as an empty array.
    data[sheet.name] = Json::array();
    for (const SheetRow& row : rows[sheet.name]) {
      Check(sheet, {row.fields, row.place, packer, ids});
      // The fields are packed as they were read, whatever the check found.
      data[sheet.name].push_back(row.fields);
    }
  }
  packer.Add(ResourceKind::Text, "YorvuPokerData", JsonText({{"data", data}}), {packer.sources / "data"});
}

}  // namespace quennet
