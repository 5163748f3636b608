/*
 * Draws the bosses of a new abyss, works out the hit points of its fights and turns the boss list
 * into save text and back. A boss's stage is read from its map's fight tile, so the save needs
 * only the map and the skill.
 */
#include "game/collection/abyss/abyss_config.h"

#include "base/format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/random.h"
#include "game/core/game_main.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_config.h"

namespace quennet {

std::shared_ptr<FightStageData> AbyssConfig::BossConfig::info() const {
  return Game().data->id2FightStageDataDic[stageId];
}

void AbyssConfig::MakeNewAbyss(int lv) {
  nowLv = lv;
  nowPlatform = 0;
  enemyKilled = 0;

  bossList.Clear();
  List<int> candidates;
  while (bossList.Count() < RepeatCount) {
    // With too few boss maps, some come twice.
    if (candidates.Empty()) candidates = game.mapConfig->library.Id2MapData_boss().Keys();
    // Drawing removes the map from the pool, so none repeats until the pool runs dry. With three
    // boss maps, the fourth draw comes from a refilled pool and repeats one of them.
    const int mapId = candidates.RemoveAt(Random::Get().Range(0, candidates.Count()));
    bossList.Add({mapId, StageOfBossMap(mapId)});
  }
  // Runs after the stages are known, because the skills come from the stage's rune list. An empty
  // list leaves the skill at 0.
  for (BossConfig& boss : bossList) {
    const List<int>& skills = boss.info()->runeList;
    if (!skills.Empty()) boss.skillId = skills[Random::Get().Range(0, skills.Count())];
  }
}

std::string AbyssConfig::StageOfBossMap(int mapId) const {
  const std::string& text = game.mapConfig->library.Id2MapData_boss()[mapId].info;
  const MapTilePtr fight = game.mapConfig->LoadMapIsland(text, true).tiles.Find([](const MapTilePtr& tile) {
    return tile->type == MapEventType::战斗;
  });
  return fight ? fight->Info() : "";
}

// One table serves two lookups: the fight's row gives a fixed value or a rate, and the level's row
// gives the base. With a base of 100, a rate of 1.5 gives 150 and a rate of 0 counts as 1 and
// gives 100. A fixed value wins whatever the level.
double AbyssConfig::HpOfFight(int fight) const {
  const AbyssData& row = *game.data->id2AbyssData[fight];
  if (row.constHp != 0) return row.constHp;
  return game.data->id2AbyssData[nowLv]->baseHp * (row.hpRate == 0 ? 1.0 : double{row.hpRate});
}

int AbyssConfig::AbyssLvMax() const { return game.data->id2AbyssData.Count(); }

std::string AbyssConfig::ToSaveStr() const {
  List<std::string> entries;
  for (const BossConfig& boss : bossList) entries.Add(Format("{0}#{1}", boss.mapId, boss.skillId));
  return entries.Empty() ? "0" : Join(entries, "=");
}

void AbyssConfig::Load(std::string_view text) {
  if (text == "0") return;
  List<BossConfig> bosses;
  for (const std::string& entry : Split(text, '=')) {
    const List<std::string> fields = Split(entry, '#');
    const int mapId = ParseInt(fields[0]);
    // The stage is looked up again from the map, as the text does not carry it.
    bosses.Add({mapId, StageOfBossMap(mapId), ParseInt(fields[1])});
  }
  bossList = std::move(bosses);
}

}  // namespace quennet
