// Looks over every stage and several draws of the abyss, and checks which fights stand between start and portal.
#include <set>

#include "base/numbers.h"
#include "base/text.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/cut_commands.h"
#include "game/core/game_main.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "playtest/map_steps.h"
#include "playtest/scenario.h"
#include "playtest/start.h"

namespace quennet {
namespace {

// Multiplied by the runs asked for, so two runs go through the abyss six times.
constexpr int kAbyssRuns = 3;
constexpr int kWholeMap = 99;

// Reads whichever map is current, so a list taken before a `TpMap` says nothing about the map
// after it.
List<MapTilePtr> TilesOf(MapEventType type) {
  return Game().mapConfig->tile2MapData.Values().Where([type](const MapTilePtr& tile) { return tile->type == type; });
}

/// With every gate open and every other event out of the way.
bool CanWalkAround(const MapTilePtr& fight) {
  const MapConfig& map = *Game().mapConfig;
  // Tiles that a key would replace count as open, even while they are still obstacles.
  std::set<HexPoint> gates;
  for (const KeyReplacement& key : map.key2TileReplaceList) gates.insert(key.record->hexPoint);

  // The fight counts as seen from the outset, so the search never steps onto it. Other fights are
  // walked through, which tests this one alone.
  std::set<HexPoint> seen{fight->hexPoint};
  for (List<HexPoint> open{map.GetStartTile()->hexPoint}; !open.Empty();) {
    for (const HexPoint next : map.GetOutLineNeighbor(open.RemoveLast(), 1)) {
      const MapEventType type = map.GetMapData(next)->type;
      // Tested before `seen`, so touching a portal tile is enough to end the search.
      if (type == MapEventType::传送) return true;
      if ((type != MapEventType::障碍 || gates.contains(next)) && seen.insert(next).second) open.Add(next);
    }
  }
  // Also the answer when no portal can be reached by any path, with or without the fight.
  return false;
}

/// Pictures the arrival, and then the whole map without its fog.
void Survey(Driver& driver, const std::string& name) {
  driver.Wait(2);
  WaitForMap(driver);
  // The hint appears on some maps only; it is tapped away before the first picture.
  if (driver.TryFind("AbyssBossHint")) driver.Tap("AbyssBossHint/btn");
  driver.Wait(1);
  driver.Shot(name);

  MapConfig& map = *Game().mapConfig;
  const HexPoint start = map.GetStartTile()->hexPoint;
  // The portal's row stands for the map's height, so there must be at least one portal. Row 9 puts
  // the camera at row 4.5 and zooms by 4.5.
  const int rows = TilesOf(MapEventType::传送)[0]->hexPoint.y;
  // Lit only after the first picture, which has to show the arrival with its fog.
  map.LightUpFromPoint(start, kWholeMap);
  Game().cutCommands->camSetMapFollowCell(static_cast<float>(start.x + 2), static_cast<float>(rows) / 2);
  Game().cutCommands->camZoomRel(static_cast<float>(rows) / 2, 0);
  driver.Wait(2);
  driver.Shot(name + "-whole");
  Game().cutCommands->camResetMapFollow();
}

void VisitStage(Driver& driver, const std::string& stage) {
  // "1_2_3" splits into three fields and becomes map 3 of "1_2".
  const List<std::string> fields = Split(stage, '_');
  Game().map->TpMap(ParseInt(fields[2]), MapIsland::章节, false, fields[0] + "_" + fields[1]);
  Survey(driver, stage);

  const auto finishes = [&](const MapTilePtr& fight) {
    // A fight without a row of its own finishes nothing.
    const auto row = Game().data->id2FightStageDataDic.GetOr(fight->Info());
    return row && row->DropList(false).Contains("key_save$stage_" + stage + "_finish");
  };
  // If no fight drops the stage's finish key, `boss` is null and the check below fails as well.
  const MapTilePtr boss = TilesOf(MapEventType::战斗).Find(finishes);
  Expect(boss && !CanWalkAround(boss), "a fight that finishes " + stage + " to bar its way out");
}

void VisitAbyss(Driver& driver) {
  Game().map->TpMap(1, MapIsland::起始房间);
  Survey(driver, "start-room");
  for (int platform = 1; platform <= AbyssConfig::RepeatCount; ++platform) {
    // Must come before the teleport, which loads the same map id for each platform.
    Game().abyss->GoNextPlatform();
    Game().map->TpMap(MapConfig::AbyssMapId, MapIsland::主地图, true);
    Survey(driver, "platform");
    const List<MapTilePtr> fights = TilesOf(MapEventType::战斗);
    // Each fight is tested with the others passable, so a single one that can be bypassed fails
    // the platform.
    Expect(fights.Count() == AbyssConfig::BossFreq && !fights.Any(CanWalkAround), "three fights that bar the platform");
  }
}

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver);
  int stages = 0;
  for (const auto& [chapter, names] : Game().mapConfig->library.Chapter2WholeMapList()) {
    for (const std::string& stage : names) VisitStage(driver, stage);
    stages += names.Count();
  }
  const int runs = kAbyssRuns * options.runs;
  for (int run = 0; run < runs; ++run) VisitAbyss(driver);
  return fmt::format("looked over {} stages and {} runs of the abyss", stages, runs);
}

const Scenario kPlaces("places", "Shows every stage and the abyss, and checks that their fights bar the way", Play,
                       Scenario::Runs::Count);

}  // namespace
}  // namespace quennet
