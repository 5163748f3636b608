/*
 * Fills the configuration tables from the rune catalogue, the JSON sheets and the sprite folders.
 * Rows become shared records in tables keyed by one of their own members; icons are then matched
 * to the records by the number in the sprite's name. Lists derived from a table, such as the
 * skills of a character, hold ids into it and are rebuilt with it. Tables and lists that grow
 * entry by entry are cleared first, so that a second load does not pile up on the first.
 */
#include "game/data/game_data.h"

#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/sprite.h"
#include "engine/services/resources.h"
#include "game/battle/battle_types.h"
#include "game/core/game_main.h"
#include "game/data/json_fields.h"
#include "game/data/localization.h"
#include "game/data/records.h"
#include "game/events/special_events.h"
#include "game/runes/card_rune.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune_data.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {

using StaticConfig::readInt;
using StaticConfig::readObjectList;

namespace {

using Icons = Dictionary<int, const Sprite*>;

/// A record for each row, under its member `key`. `kind` goes to the records' constructor.
template <class Record, class Key, class... Kind>
Table<Key, Record> ReadTable(const Json& sheets, std::string_view sheet, Key Record::*key, Kind... kind) {
  Table<Key, Record> table;
  for (const Json& row : readObjectList(sheets, sheet)) {
    const auto record = std::make_shared<Record>(row, kind...);
    // The record is dereferenced first because shared_ptr has no ->* operator.
    table.Set((*record).*key, record);
  }
  return table;
}

// Must run after the table is read, since reading makes new records. A record whose id has no
// sprite keeps the image that it had.
template <class Record>
void GiveIcons(const Table<int, Record>& table, const Icons& icons) {
  for (const auto& [id, record] : table) record->img = icons.GetOr(id, record->img);
}

}  // namespace

Json LoadJsonFile(std::string_view path) {
  Json json = ParseJson(Resources::Get().LoadText(path));
  // Text that holds a list or a bare value counts as null, on which the field readers throw when a
  // member is asked for.
  return json.is_object() ? json : Json();
}

Dictionary<int, const Sprite*> GetSpriteDic(std::string_view path, int numIndex) {
  Icons icons;
  for (const Sprite* sprite : Resources::Get().LoadSprites(path)) {
    const List<std::string> parts = Split(sprite->name, '_');
    // With numIndex 2, the name "MS_ItemIcon_7" splits into "MS", "ItemIcon" and "7" and is filed
    // under 7. A name with fewer parts, or with no number there, is passed over.
    if (!parts.HasIndex(numIndex)) continue;
    if (const std::optional<int> id = TryParseInt(parts[numIndex])) icons.Set(*id, sprite);
  }
  return icons;
}

void GameData::InitGameData() {
  const Json gameData = LoadJsonFile("YorvuPokerData");
  // The sheets are a reference into gameData, which has to live until the call returns.
  InitGameData(StaticConfig::readJson(gameData, "data"));
}

void GameData::InitGameData(const Json& sheets) {
  LoadRuneCatalogue();
  LoadRuneSheets(sheets);
  LoadWorldSheets(sheets);
  LoadItems(sheets);
  LoadMetaSheets(sheets);

  // ReadSetting appends one entry for each pair row, so the list has to start anew with the entry
  // for no pair before the rows are read.
  gamedata_pairScoreDic = {std::make_shared<PairData>(PairsType::无)};
  for (const Json& row : readObjectList(sheets, "GameSetting")) ReadSetting(row);
  game.localization->LoadTable(Resources::Get().LoadText(kTextTableResource));
}

void GameData::LoadRuneCatalogue() {
  id2RuneDataDic.Clear();
  rare2RuneDic.Clear();
  chara2RuneList.Clear();

  // Starts at 0, so that the loop makes no turn if the call writes no count.
  int32_t idCount = 0;
  static_cast<void>(Korund::korund_rune_getIDCount(&idCount));
  for (int id = 0; id < idCount; ++id) {
    const Korund::RuneInfo info = Korund::GetInfo(id);
    if (!info.IsRune()) continue;
    const RuneData& rune = *id2RuneDataDic.Set(id, std::make_shared<RuneData>(info));
    // A belongCharaId of 0 means no character: such a rune is listed by its rarity alone.
    if (rune.belongCharaId != 0) chara2RuneList.GetOrAdd(rune.belongCharaId).Add(id);
    rare2RuneDic.GetOrAdd(rune.rare).Add(id);
  }
  // The loop above added the ids in rising order; here each character's list is put in the order
  // in which its runes unlock.
  for (auto& [charaId, ids] : chara2RuneList) {
    ids.Sort([this](int a, int b) { return id2RuneDataDic[a]->unlockLv < id2RuneDataDic[b]->unlockLv; });
  }
}

void GameData::LoadRuneSheets(const Json& sheets) {
  id2CharaSkillDic = ReadTable(sheets, "CharaSkill", &RuneData::id, RuneType::角色技能);
  // The skill table is replaced whole by ReadTable, but this list grows through GetOrAdd and would
  // otherwise keep the ids of an earlier load.
  chara2SkillList.Clear();
  for (const auto& [id, skill] : id2CharaSkillDic) {
    if (skill->belongCharaId != 0) chara2SkillList.GetOrAdd(skill->belongCharaId).Add(id);
  }

  id2RuneTreeDic = ReadTable(sheets, "RuneTree", &RuneData::id, RuneType::天赋树);
  lv2RuneTreeIdDic.Clear();
  runeTree_maxLv = 0;
  for (const Json& row : readObjectList(sheets, "RuneTreeUnlock")) {
    const int level = readInt(row, "unlockLv");
    lv2RuneTreeIdDic.Set(level, readInt(row, "id"));
    // Takes the highest level whatever the order of the rows: levels 1, 5, 3 give 5. Without rows
    // it stays 0.
    runeTree_maxLv = std::max(runeTree_maxLv, level);
  }

  // Gift runes and potions share one record type; the last argument tells the record which it is.
  id2GiftRuneDic = ReadTable(sheets, "GiftRune", &GiftRuneData::Id, false);
  id2PotionDic = ReadTable(sheets, "Potion", &GiftRuneData::Id, true);
  id2EnemyRuneDataDic = ReadTable(sheets, "EnemyRune", &RuneData::id, RuneType::敌人技能);
  id2CardRuneDic = ReadTable(sheets, "CardRune", &CardRuneData::id);

  const Icons runeIcons = GetSpriteDic("SkillIconPack", 1);
  GiveIcons(id2RuneDataDic, runeIcons);
  // Blessings share their ids with accessories, so they have a pack of their own.
  GiveIcons(id2GiftRuneDic, GetSpriteDic("Blessing", 1));
  GiveIcons(id2CharaSkillDic, GetSpriteDic("HeroIcon_Pack", 1));
  GiveIcons(id2RuneTreeDic, GetSpriteDic("SkillTree", 2));
  GiveIcons(id2PotionDic, GetSpriteDic("MS_ItemIcon", 2));
  GiveIcons(id2EnemyRuneDataDic, GetSpriteDic("EnemyRuneIcon", 3));
  GiveIcons(id2CardRuneDic, GetSpriteDic("Buff", 2));
  // The entry for cards without a card rune. It is set after the sheet is read, because
  // ReadTable's result replaces the whole table.
  id2CardRuneDic.Set(Number(Enchantment::None), std::make_shared<CardRuneData>());
}

void GameData::LoadWorldSheets(const Json& sheets) {
  id2CharaDic = ReadTable(sheets, "Character", &CharaData::id);
  id2CharaStoryDic = ReadTable(sheets, "CharaStory", &CharaStory::id);
  id2EnemyDic = ReadTable(sheets, "Enemys", &EnemyInfoData::id);
  id2FightStageDataDic = ReadTable(sheets, "StageConfig", &FightStageData::id);
  id2MapDataDic = ReadTable(sheets, "Map", &MapData::id);
  id2AbyssData = ReadTable(sheets, "AbyssHp", &AbyssData::id);
  id2ShopDataDic = ReadTable(sheets, "ShopConfig", &ShopData::id);
  id2MapBoxList = ReadTable(sheets, "MapBox", &MapBoxData::id);
  id2NpcDic = ReadTable(sheets, "NPC", &NpcData::id);
  id2SpEventData = ReadTable(sheets, "MapSpEvent", &SpEventData::id);
  commonEvents.InitData(readObjectList(sheets, "EventConfig"));
  // Backgrounds have no sheet: the numbers in the sprite names alone decide which ids exist.
  id2BgDic = GetSpriteDic("BG", 1);
}

void GameData::LoadItems(const Json& sheets) {
  const Icons itemIcons = GetSpriteDic("ItemIcon", 1);
  const Icons collectionIcons = GetSpriteDic("Collection_Icon", 2);
  const Icons shardIcons = GetSpriteDic("CharacterItem", 2);

  id2ItemDataDic = ReadTable(sheets, "Item", &ItemData::id);
  allCollectionList.Clear();
  for (const auto& [id, item] : id2ItemDataDic) {
    // The underscore is part of the test, so that plain ids such as "2" or "20" go to the last
    // branch. "2_15" takes the collection icon 15.
    if (id.starts_with("2_")) {
      item->img = collectionIcons.GetOr(ParseInt(Split(id, '_')[1]));
      // The list shares its records with the table, so a change to an item shows in both.
      allCollectionList.Add(item);
    } else if (id.starts_with("3_")) {
      item->img = shardIcons.GetOr(ParseInt(Split(id, '_')[1]));
    } else {
      item->img = itemIcons.GetOr(ParseInt(id));
    }
  }
}

void GameData::LoadMetaSheets(const Json& sheets) {
  type2AchieveDataDic = ReadTable(sheets, "Achieve", &AchieveData::achieveType);
  TaskMgr::Instance()->LoadSheets(sheets);

  id2giftCode.Clear();
  for (const Json& row : readObjectList(sheets, "FreeCode")) {
    // A code without "rwd" throws, while one whose "rwd" is not a list gets no rewards.
    id2giftCode.Set(StaticConfig::readString(row, "id"), StaticConfig::readStringArray(row, "rwd"));
  }

  id2RankCfg.Clear();
  for (const Json& row : readObjectList(sheets, "rankConfig")) {
    const auto band = std::make_shared<RankConfigData>(row);
    // The ranking is the key, and two rows cannot both stand under it; the load stops rather than
    // choose one.
    if (id2RankCfg.Contains(band->ranking)) Fail("the ranking {} has two rows", band->ranking);
    id2RankCfg.Set(band->ranking, band);
    // The last row decides the season; without rows the earlier value stays.
    curSeasonKey = band->seasonKey;
  }
}

}  // namespace quennet
