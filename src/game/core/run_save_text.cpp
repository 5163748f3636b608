/*
 * Writes each section of a run as one line of text and reads such lines back into the game.
 * WriteRunSection puts the section's number in front of what the section's writer returns, and
 * ReadRunSection hands the line to the matching reader, where splitting leaves that number as the
 * first piece. Writer and reader share separators and field positions, so the two must change
 * together. Readers fill the run, the hero and the map's settings directly, while lit tiles and
 * events go to SavedTiles. Damaged text throws midway, with the earlier fields already
 * overwritten.
 */
#include "game/core/run_save_text.h"

#include "base/numbers.h"
#include "base/text.h"
#include "game/battle/pairs.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/map/map_config.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/runes/card_rune.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"

namespace quennet {
namespace {

using Fields = List<std::string>;

// Closes each blackboard entry and each map key. Nothing here escapes separators, so neither this
// one nor kRight may occur within a blackboard key or value.
constexpr std::string_view kUp = "↑";
constexpr std::string_view kRight = "→";
// Stands for an empty chapter, in the same form as a real one, whose '_' is stored as '#'.
constexpr std::string_view kNoChapter = "0#0";
// Counted within a rune's record, where field 0 is its slot. The field holds the slot of the rune
// that it copies, or a negative number for none.
constexpr int kCopyTargetField = 6;

/// Each value after an '_'.
template <class... Values>
std::string Row(const Values&... values) {
  // Row(3, 70) gives "_3_70". As the section's number comes before the first '_', the first value
  // is read back as field 1, not 0.
  return (fmt::format("_{}", values) + ...);
}

/// The separator, then each entry with the separator after it.
std::string Fenced(const List<std::string>& entries, std::string_view separator) {
  // Entries a and b with '#' give "#a#b#", and an empty list gives "#" alone, which Entries reads
  // back as no entries.
  std::string text(separator);
  for (const std::string& entry : entries) text.append(entry).append(separator);
  return text;
}

/// The pieces after the first, without the empty ones.
List<std::string> Entries(std::string_view text, std::string_view separator) {
  // The first piece is the section's number or, in the deck half of the cards, the nothing before
  // the first '_'. The closing separator of Fenced leaves an empty piece at the end, so an entry
  // that is itself empty cannot be told from it and is dropped.
  List<std::string> pieces = Split(text, separator);
  pieces.RemoveAt(0);
  pieces.RemoveAll([](const std::string& piece) { return piece.empty(); });
  return pieces;
}

/// The entries between '_', each split at '#'.
List<Fields> Records(std::string_view text) {
  // "0_0#12_1#7" gives the records {0, 12} and {1, 7}.
  List<Fields> records;
  for (const std::string& entry : Entries(text, "_")) records.Add(Split(entry, '#'));
  return records;
}

// Both ends are allowed. Checking before the cast keeps a damaged number from becoming an enum
// value that the rest of the game does not know.
int IntUpTo(std::string_view text, int highest) {
  const int number = ParseInt(text);
  if (number < 0 || number > highest) Fail("{} is not between 0 and {}", number, highest);
  return number;
}

// Runes, blessings and potions: a record for each slot.

template <class Held>
std::string WriteSlots(const List<std::shared_ptr<Held>>& slots) {
  // The slot is field 0 of the record, so the fields of ToSaveString count from 1 when Held is
  // built from it.
  std::string text;
  for (int i = 0; i < slots.Count(); ++i) text += fmt::format("_{}#{}", i, slots[i]->ToSaveString());
  return text;
}

// `kind` is passed on to Held's constructor: nothing for a Rune, the rune type for a GiftRune,
// which serves both blessings and potions.
template <class Held, class... Kind>
List<std::shared_ptr<Held>> ReadSlots(std::string_view text, Kind... kind) {
  const List<Fields> records = Records(text);
  // There is one slot for each record, and each record names its own, so their order in the text
  // does not matter.
  auto slots = List<std::shared_ptr<Held>>::Filled(records.Count());
  for (const Fields& record : records) {
    const auto held = std::make_shared<Held>(record, kind...);
    held->Data();  // Throws for an unknown blessing or potion; an unknown rune has a stand-in.
    slots[ParseInt(record[0])] = held;
  }
  // Slots and records are equal in number, so a slot named twice leaves another one null: two
  // records that both name slot 0 leave slot 1 empty.
  if (slots.Contains(nullptr)) Fail("a slot is named twice");
  return slots;
}

// Goes over the records twice, because a rune may copy one in a later slot: all of them must exist
// before the first SetReflectRune.
void ReadAccessories(GameMain& game, std::string_view text) {
  const List<RunePtr> runes = ReadSlots<Rune>(text);
  game.run->nowRuneList = runes;
  game.runeBar->RefreshRuneItem();
  for (const Fields& record : Records(text)) {
    const int target = ParseInt(record[kCopyTargetField]);
    if (target >= 0) runes[ParseInt(record[0])]->SetReflectRune(runes[target]);
  }
  // Sent only after the copies are linked, so that runes answering it find their targets in place.
  game.runes->TriRuneEvent(RuneEvent::改变饰品位置时);
  game.run->RebuildRuneTree();
}

// Cards and pair types.

std::string WriteCards(const RunState& run) {
  // First a record for each card, then '&', then the ids of the deck in order. Card 5 alone may
  // read "_5#1#2#30#0&_5". A card taken out of the deck keeps its record but is missing from the
  // second half.
  std::string text;
  for (const auto& [id, card] : run.cardDic_now) {
    text += fmt::format("_{}#{}#{}#{}#{}", id, Number(card->weaponType), Number(card->elementType), card->dmg,
                        card->CardRune_main()->id);
  }
  text += '&';
  for (const int id : run.card_all) text += Row(id);
  return text;
}

std::shared_ptr<CardData> ReadCard(const Fields& record) {
  const auto weapon = static_cast<CardWeaponType>(IntUpTo(record[1], Number(CardWeaponType::length) - 1));
  const auto element = static_cast<CardElementType>(IntUpTo(record[2], Number(CardElementType::length)));
  const auto card = std::make_shared<CardData>(ParseInt(record[0]), weapon, element);
  card->dmg = ParseInt(record[3]);
  // An id of 0 or less means that the card has no card rune.
  if (const int cardRuneId = ParseInt(record[4]); cardRuneId > 0) {
    // Unlike an unknown accessory, an unknown card rune ends the load.
    if (!Game().data->id2CardRuneDic.Contains(cardRuneId)) Fail("there is no card rune {}", cardRuneId);
    card->AddCardRune(std::make_shared<CardRune>(cardRuneId));
  }
  return card;
}

// Replaces the cards that the reset left. The draw pile and the hand are not saved and stay empty
// here.
void ReadCards(RunState& run, std::string_view text) {
  run.cardDic_now.Clear();
  run.card_all.Clear();
  run.card_deck.Clear();
  run.card_inHand.Clear();

  const Fields halves = Split(text, '&');
  // The records come first, as each id of the deck is looked up among them.
  for (const Fields& record : Records(halves[0])) {
    const auto card = ReadCard(record);
    run.cardDic_now.Set(card->id, card);
  }
  for (const std::string& id : Entries(halves[1], "_")) run.card_all.Add(run.cardDic_now[ParseInt(id)]->id);
  // DeleteCard leaves the last card in the deck, so a text without one is damaged.
  if (run.card_all.Empty()) Fail("the deck is empty");
}

// ReadPairs hands the fields to PairsBuild by position, so the order lv, used_total, used_level
// must be the same in both.
std::string WritePairs(const RunState& run) {
  std::string text;
  for (const auto& [type, build] : run.pairTypeBuildDic) {
    text += fmt::format("_{}#{}#{}#{}", Number(type), build->lv, build->used_total, build->used_level);
  }
  return text;
}

/// A type that the text lacks stays as the reset made it.
void ReadPairs(RunState& run, std::string_view text) {
  for (const Fields& record : Records(text)) {
    const PairsBuild build{ParseInt(record[1]), ParseInt(record[2]), ParseInt(record[3])};
    run.pairTypeBuildDic.Set(static_cast<PairsType>(ParseInt(record[0])), std::make_shared<PairsBuild>(build));
  }
}

// The sections whose fields go by position. Older saves end earlier.

std::string WriteBasics(const RunState& run) {
  return Row(run.dungeonMoney, run.charaHp, run.seeAd2RebirthChance, run.exPlayerHpMax_potion,
             run.ex_preUseCardMax_potion, run.ex_handCardsNum_potion, run.ex_changeCard_potion);
}

void ReadBasics(RunState& run, const Fields& fields) {
  run.dungeonMoney = ParseInt(fields[1]);
  run.charaHp = ParseInt(fields[2]);
  // Field 3 answers for fields 3 to 7, which were added together. Without them the values of the
  // reset stay: one chance of rebirth and no potion bonuses.
  if (fields.HasIndex(3)) {
    run.seeAd2RebirthChance = ParseInt(fields[3]);
    run.exPlayerHpMax_potion = ParseInt(fields[4]);
    run.ex_preUseCardMax_potion = ParseInt(fields[5]);
    run.ex_handCardsNum_potion = ParseInt(fields[6]);
    run.ex_changeCard_potion = ParseInt(fields[7]);
  }
  // Comes after the potion bonuses, as the bar is drawn against CharaHpMax, which counts
  // exPlayerHpMax_potion.
  run.RefreshPlayerHpTmp();
}

// Of totalValDic only the cards drawn, changed and played are kept. The other counters are 0 again
// after loading, from the reset that precedes it.
std::string WriteTotals(const RunState& run) {
  return Row(run.totalValDic[TotalVal::当前章节抽牌数量], run.totalValDic[TotalVal::当前章节换牌数量],
             run.totalValDic[TotalVal::当前章节出牌数量], run.total_played_stage, ToText(run.total_maxDamage),
             ToText(run.total_maxDamage_stage), ToText(run.total_stageDealAllDamage),
             ToText(run.total_dealDamage_stage));
}

void ReadTotals(RunState& run, const Fields& fields) {
  run.totalValDic[TotalVal::当前章节抽牌数量] = ParseInt(fields[1]);
  run.totalValDic[TotalVal::当前章节换牌数量] = ParseInt(fields[2]);
  run.totalValDic[TotalVal::当前章节出牌数量] = ParseInt(fields[3]);
  run.total_played_stage = ParseInt(fields[4]);
  run.total_maxDamage = ParseBigInt(fields[5]);
  run.total_maxDamage_stage = ParseBigInt(fields[6]);
  run.total_stageDealAllDamage = ParseBigInt(fields[7]);
  run.total_dealDamage_stage = ParseBigInt(fields[8]);
}

std::string WriteStage(const GameMain& game) {
  const RunState& run = *game.run;
  const MapConfig& map = *game.mapConfig;
  const AbyssConfig& abyss = *game.abyss;
  const HexPoint hero = game.mapHero->path_playerNowPoint;
  // A '_' left in the chapter would split it into two fields, so "2_5" is stored as "2#5" and
  // turned back by ReadStage.
  const std::string chapter = map.nowChapter.empty() ? std::string(kNoChapter) : Replace(map.nowChapter, "_", "#");
  // New values belong at the end, since ReadStage goes by position. The text of abyss.ToSaveStr is
  // read as the single field 10 and so must hold no '_'.
  return Row(map.nowMapId, run.oriSeed, run.seedOffset, run.isAbyssSimulating ? 1 : 0, hero.x, hero.y, abyss.nowLv,
             abyss.nowPlatform, abyss.enemyKilled, abyss.ToSaveStr(), chapter);
}

// Only sets the values: ReadRun restores the map once all sections are in, and then checks that
// the hero's point lies on it.
void ReadStage(GameMain& game, const Fields& fields) {
  game.mapConfig->nowMapId = ParseInt(fields[1]);
  game.run->oriSeed = ParseInt(fields[2]);
  game.run->seedOffset = ParseInt(fields[3]);
  game.run->isAbyssSimulating = ParseInt(fields[4]) == 1;
  game.mapHero->path_playerNowPoint = ParseHexPoint(fields[5], fields[6]);
  if (fields.HasIndex(7)) {
    AbyssConfig& abyss = *game.abyss;
    abyss.nowLv = ParseInt(fields[7]);
    // A run outside the abyss may have saved 0, which is no level to choose.
    abyss.nowAbyssLevel = std::max(abyss.nowLv, 1);
    abyss.nowPlatform = ParseInt(fields[8]);
    abyss.enemyKilled = ParseInt(fields[9]);
    abyss.Load(fields[10]);
  }
  // The chapter is tested apart from the abyss fields, as a save may end between them. Both "0#0"
  // and "0" mean none and leave nowChapter as it is.
  if (fields.HasIndex(11) && fields[11] != kNoChapter && fields[11] != "0") {
    game.mapConfig->nowChapter = Replace(fields[11], "#", "_");
  }
}

// The map.

std::string WriteLitTiles(const MapConfig& map) {
  List<std::string> points;
  for (const auto& [tile, record] : map.tile2MapData) {
    // Here '#' parts the entries and '_' the coordinates, the other way round from Records: tiles
    // (3, -1) and (4, 0) give "#3_-1#4_0#".
    if (record->lighted) points.Add(fmt::format("{}_{}", record->hexPoint.x, record->hexPoint.y));
  }
  return Fenced(points, "#");
}

void ReadLitTiles(std::string_view text, SavedTiles& tiles) {
  for (const std::string& entry : Entries(text, "#")) {
    const Fields point = Split(entry, '_');
    tiles.loadLightedUpMapPoint.Add(ParseHexPoint(point[0], point[1]));
  }
}

std::string WriteIslands(const MapConfig& map) {
  List<std::string> islands;
  for (const MapIslandData& island : map.islandList) islands.Add(island.ToSaveStr());
  return Fenced(islands, "#");
}

void ReadIslands(MapConfig& map, std::string_view text) {
  // Emptied first, so that RestoreMap works from the saved islands alone.
  map.islandList.Clear();
  for (const std::string& entry : Entries(text, "#")) map.islandList.Add(MapIslandData(entry));
}

/// A cell that a key is still revealing is written as it will be: the keys replayed on resuming bring it so, and an
/// event there that went unwritten would be taken for one used up.
std::string WriteSpecialTiles(const MapConfig& map, const MapKeys& keys) {
  List<std::string> entries;
  for (const auto& [tile, record] : map.tile2MapData) {
    const MapTilePtr coming = keys.StillRevealing(record);
    // Only the info comes from the cell to be; the point below is that of the present record.
    const std::string info = (coming ? coming : record)->Info();
    if (!info.empty()) entries.Add(MapSpInfoData(record->hexPoint, info).ToSaveStr());
  }
  return Fenced(entries, kRight);
}

// RestoreEvents clears an event whose point is missing from this list, so an entry lost here takes
// its event off the map.
void ReadSpecialTiles(std::string_view text, SavedTiles& tiles) {
  for (const std::string& entry : Entries(text, kRight)) {
    const MapSpInfoData special(entry);
    tiles.loadSpInfoList.Set(special.point, special.spInfo);
  }
}

std::string WriteBlackBoard(const RunState& run) {
  List<std::string> entries;
  for (const auto& [key, value] : run.tempBlackBoard) entries.Add(Join({key, value}, kRight));
  return Fenced(entries, kUp);
}

void ReadBlackBoard(RunState& run, std::string_view text) {
  run.tempBlackBoard.Clear();
  // A mark with an empty value is written as its key and the arrow, which still splits into two
  // pieces, the second empty.
  for (const std::string& entry : Entries(text, kUp)) {
    const Fields mark = Split(entry, kRight);
    run.SetBlackBoard(mark[0], mark[1]);
  }
}

// Each text but that of `length` starts with a separator or is empty, which is what lets the
// readers cut off the section's number. None may hold a line break, as GetBattleSaveStr joins the
// sections with them.
std::string WriteContent(const GameMain& game, SaveType_Battle section) {
  using enum SaveType_Battle;
  const RunState& run = *game.run;
  // clang-format off
  switch (section) {
    case 饰品: return WriteSlots(run.nowRuneList);
    case 卡牌养成数据: return WriteCards(run);
    case 技能养成数据: return WritePairs(run);
    case 基本养成数据: return WriteBasics(run);
    case 累计数据: return WriteTotals(run);
    case 地图Key列表: return Fenced(game.mapKeys->dungeonKeyList, kUp);
    case 关卡记录: return WriteStage(game);
    case 护符: return WriteSlots(run.nowRuneList_Tali);
    case 保存文件版本: return Row(NOW_SAVE_FILE_VERSION);
    case 祝福: return WriteSlots(run.nowGiftRuneList);
    case 已照亮的地图: return WriteLitTiles(*game.mapConfig);
    case 岛屿记录: return WriteIslands(*game.mapConfig);
    case 所有特殊角色: return WriteSpecialTiles(*game.mapConfig, *game.mapKeys);
    case BlackBoard黑板: return WriteBlackBoard(run);
    case 药水: return WriteSlots(run.nowPotionList);
    case length: break;
  }
  // clang-format on
  return "";
}

}  // namespace

std::string WriteRunSection(const GameMain& game, SaveType_Battle section) {
  return std::to_string(Number(section)) + WriteContent(game, section);
}

// The section is chosen by the caller, from the line's place in the save; the number that the text
// starts with is not compared with it. Reordering SaveType_Battle would therefore send stored
// lines to the wrong readers.
void ReadRunSection(GameMain& game, SaveType_Battle section, std::string_view text, SavedTiles& tiles) {
  using enum SaveType_Battle;
  RunState& run = *game.run;
  // clang-format off
  switch (section) {
    case 饰品: ReadAccessories(game, text); break;
    case 卡牌养成数据: ReadCards(run, text); break;
    case 技能养成数据: ReadPairs(run, text); break;
    case 基本养成数据: ReadBasics(run, Split(text, '_')); break;
    case 累计数据: ReadTotals(run, Split(text, '_')); break;
    case 地图Key列表: game.mapKeys->dungeonKeyList = Entries(text, kUp); break;
    case 关卡记录: ReadStage(game, Split(text, '_')); break;
    case 护符: run.nowRuneList_Tali = ReadSlots<Rune>(text); break;
    case 祝福: run.nowGiftRuneList = ReadSlots<GiftRune>(text, GiftRune::RuneType::祝福); break;
    case 已照亮的地图: ReadLitTiles(text, tiles); break;
    case 岛屿记录: ReadIslands(*game.mapConfig, text); break;
    case 所有特殊角色: ReadSpecialTiles(text, tiles); break;
    case BlackBoard黑板: ReadBlackBoard(run, text); break;
    case 药水: run.nowPotionList = ReadSlots<GiftRune>(text, GiftRune::RuneType::药水); break;
    // The version changes nothing in the run; GetSaveFileVersion reads it from the stored text
    // instead.
    case 保存文件版本: case length: break;
  }
  // clang-format on
}

}  // namespace quennet
