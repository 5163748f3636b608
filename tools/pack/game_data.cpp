// Checks the sheets of the game data and joins them into the resource that the game loads.
#include "base/text.h"
#include "pack/sheets.h"
#include "pack/steps.h"

namespace quennet {
namespace {

const List<std::string> kSheets = {
    "CharaSkill", "RuneTree",   "RuneTreeUnlock", "GiftRune",    "Potion",        "Character",  "CharaStory",
    "Enemys",     "EnemyRune",  "StageConfig",    "Map",         "AbyssHp",       "Item",       "ShopConfig",
    "Achieve",    "CardRune",   "MapBox",         "NPC",         "TaskCondition", "TaskReward", "TaskConfig",
    "Task",       "FreeCode",   "rankConfig",     "EventConfig", "GameSetting",   "MapSpEvent"};

void CheckSheetNames(Packer& packer) {
  for (const Path& file : packer.Files("data", ".json")) {
    const std::string name = file.lexically_relative(packer.sources / "data").begin()->stem().string();
    if (!kSheets.Contains(name)) packer.Mistake({file}, "the game data has no sheet " + name);
  }
}

}  // namespace

void PackGameData(Packer& packer) {
  CheckSheetNames(packer);
  Json data = Json::object();
  for (const std::string& name : kSheets) {
    Json& rows = data[name] = Json::array();
    for (const SheetRow& row : ReadSheet(packer, name)) rows.push_back(row.fields);
  }
  packer.Add(ResourceKind::Text, "YorvuPokerData", JsonText({{"data", data}}), {packer.sources / "data"});
}

}  // namespace quennet
