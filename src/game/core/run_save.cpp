#include "game/core/run_save.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/battle/enemy_hit.h"
#include "game/battle/replay.h"
#include "game/core/damaged_saves.h"
#include "game/core/game_main.h"
#include "game/core/run_save_text.h"
#include "game/core/run_state.h"
#include "game/core/text_codec.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"

namespace quennet {
namespace {

constexpr int kSectionCount = Number(SaveType_Battle::length);

List<std::string> SectionsOf(std::string_view info) { return Split(DeCompressStr(info), '\n'); }

int IntField(const std::string& section, int position) { return ParseInt(Split(section, '_')[position]); }

/// Reads the run and lays its map out, as yet unseen. Throws when the text is damaged.
SavedTiles ReadRun(GameMain& game, const std::string& info) {
  const List<std::string> sections = SectionsOf(info);
  if (!sections.HasIndex(Number(SaveType_Battle::关卡记录))) Fail("the save names no map");

  SavedTiles tiles;
  for (int i = 0; i < std::min(sections.Count(), kSectionCount); ++i) {
    ReadRunSection(game, static_cast<SaveType_Battle>(i), sections[i], tiles);
  }
  game.mapConfig->RestoreMap();
  if (!game.mapConfig->GetMapData(game.mapHero->path_playerNowPoint)) Fail("the hero is off the map");
  return tiles;
}

/// The save does not hold the shop's pool of card runes, which this accessory changes when it is gained.
void RestoreShopPool(const RunState& run) {
  for (const RunePtr& rune : run.NowAllRuneList()) {
    if (rune->Is(Accessory::ArrowheadMold)) rune->TriRuneEvent(RuneEvent::获得时);
  }
}

/// Nor does it hold the hero's range of sight, which this talent widens when a run begins.
void RestoreSight(const RunState& run) {
  for (const RunePtr& talent : run.nowRuneList_runeTree) {
    if (talent->id == Number(Talent::TreetopPerch)) talent->TriRuneEvent_Tree(RuneEvent::关卡地图构建完成时);
  }
}

/// An event that the save does not list has been used up. One that it lists on what the map, with the run's keys, now
/// makes plain land is the event of a figure that has since left there, as the map was changed after the save: the
/// cell stays as the map has it.
void RestoreEvents(MapConfig& map, const SavedTiles& tiles) {
  for (const MapTilePtr& record : map.tile2MapData.Values()) {
    if (const std::string* saved = tiles.loadSpInfoList.Find(record->hexPoint)) {
      if (record->type != MapEventType::无) record->spInfo = *saved;
    } else if (record->spInfo) {
      map.ClearMapEvent(record, false);
    }
  }
}

void ShowMap(GameMain& game, const SavedTiles& tiles) {
  MapConfig& map = *game.mapConfig;
  const HexPoint hero = game.mapHero->path_playerNowPoint;
  // Entering a map draws a new seed, but a resumed run goes on with its own.
  const int seed = game.run->oriSeed;
  // A coordinate of -1 counts as no start point, which would begin a new run.
  constexpr bool kForceNotReset = true;
  game.map->MapBuildAni(map.nowMapId, false, true, MapIsland::主地图, hero.x, hero.y, kForceNotReset, map.nowChapter);
  game.run->oriSeed = seed;

  // The keys come first, so that what they revealed can be found used up.
  for (const std::string& key : List(game.mapKeys->dungeonKeyList)) game.mapKeys->MapAddKey(key, true, false, false);
  RestoreEvents(map, tiles);
  // The save keeps no pictures: a figure that the hero has come to hear is told by the blackboard.
  for (const MapTilePtr& record : map.tile2MapData.Values()) {
    if (!game.run->GetBlackBoard(MapConfig::QuietFigureKey(map.nowMapId, seed, record->hexPoint)).empty())
      map.StopCalling(record);
  }
  for (const HexPoint point : tiles.loadLightedUpMapPoint) {
    if (const MapTilePtr record = map.GetMapData(point)) record->LightUp(true);
  }
  // Among the figures as they were: beside the one he last met, he stands clear of it.
  game.mapHero->StandClear();
}

void ForgetRun(GameMain& game) {
  game.run->ResetTotal(true);
  game.run->isAbyssSimulating = false;
  game.mapConfig->nowMapId = MapFlow::kTownMapId;
  game.mapConfig->nowChapter.clear();
  game.mapConfig->islandList.Clear();
}

}  // namespace

std::string RunSave::GetBattleSaveStr() const {
  List<std::string> sections;
  for (int i = 0; i < kSectionCount; ++i) sections.Add(WriteRunSection(game, static_cast<SaveType_Battle>(i)));
  return Join(sections, "\n");
}

void RunSave::SaveBattleFile(std::string_view label) {
  if (game.replay->playingBack || game.mapConfig->nowMapId == MapFlow::kTownMapId) return;
  const std::string stored = CompressStr(GetBattleSaveStr());
  Prefs::Get().SetString(Key_SaveFileBattle, stored);
  Log::Info("保存：种子={}种子偏移={}来源：{}", game.run->oriSeed, game.run->seedOffset, label);
  Log::Info("保存：\n{}", stored);
}

void RunSave::SaveBattleFileUsingUp(std::string_view label, const MapTilePtr& tile) {
  if (!tile) return SaveBattleFile(label);
  // Written without the tile, then put back: the visit is still on. A key of the tile is not turned here, as the tiles
  // that it reveals are not yet on the map to be written; the cleared cell still holds it for the hero to step on.
  const std::optional<std::string> info = std::exchange(tile->spInfo, std::nullopt);
  const MapEventType type = std::exchange(tile->type, MapEventType::无);
  SaveBattleFile(label);
  tile->spInfo = info;
  tile->type = type;
}

bool RunSave::LoadBattleFile(const std::string& info) {
  game.run->ResetTotal(true);
  SavedTiles tiles;
  try {
    tiles = ReadRun(game, info);
  } catch (const std::exception& damage) {
    Log::Warning("the saved run cannot be read and is kept aside: {}", damage.what());
    KeepAside(Key_DamagedSaveFileBattle, info);
    ClearBattleFile();
    ForgetRun(game);
    return false;
  }

  RestoreShopPool(*game.run);
  game.runeBar->RefreshRuneItem();
  game.runeBar->RefreshGiftRuneItem();
  ShowMap(game, tiles);
  RestoreSight(*game.run);
  // A run's best hit starts from nothing and is told by the summary that ends it: a run resumed after one was struck
  // has broken its record, though the save keeps no mark of that.
  game.enemyHit->breakDmgRecord = game.run->total_maxDamage > 0;
  Log::Info("读取：种子{}种子偏移={}", game.run->oriSeed, game.run->seedOffset);
  return true;
}

std::string RunSave::GetSavedBattle() { return Prefs::Get().GetString(Key_SaveFileBattle); }

void RunSave::ClearBattleFile() { Prefs::Get().SetString(Key_SaveFileBattle, ""); }

int RunSave::GetSaveFileVersion(std::string_view info) {
  const List<std::string> sections = SectionsOf(info);
  constexpr int kVersion = Number(SaveType_Battle::保存文件版本);
  return sections.HasIndex(kVersion) ? IntField(sections[kVersion], 1) : 0;
}

int RunSave::GetBattleFileSeed(std::string_view info) {
  constexpr int kSeedOffsetField = 3;
  return IntField(SectionsOf(info)[Number(SaveType_Battle::关卡记录)], kSeedOffsetField);
}

}  // namespace quennet
