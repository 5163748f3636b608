// One level of the abyss, from its entry to the next. This is about the way through, so the enemies are weakened.
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/items.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "playtest/fighting.h"
#include "playtest/map_steps.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

constexpr int kMostSteps = 30;

void Settle(Driver& driver, std::string_view shot, float seconds = 1) {
  driver.Wait(seconds);
  driver.Shot(shot);
}

bool CanWalkTo(const MapTilePtr& tile) {
  const MapConfig& map = *Game().mapConfig;
  return tile->lighted && CanTapTile(tile->hexPoint) &&
         !map.FindPath(Game().mapHero->path_playerNowPoint, tile->hexPoint).Empty();
}

/// Walks up the map until a tile of that type is in reach, and taps it.
void GoTo(Driver& driver, MapEventType type) {
  for (int step = 0; step < kMostSteps; ++step) {
    WaitForMap(driver);
    driver.Wait(1);
    List<MapTilePtr> tiles = Game().mapConfig->tile2MapData.Values().Where(CanWalkTo);
    const MapTilePtr goal = tiles.Find([type](const MapTilePtr& tile) { return tile->type == type; });
    if (goal) return TapTile(driver, goal->hexPoint);
    tiles.RemoveAll([](const MapTilePtr& tile) { return Game().mapConfig->IsBlocked(tile->hexPoint); });
    tiles.Sort([](const MapTilePtr& a, const MapTilePtr& b) { return a->hexPoint.y < b->hexPoint.y; });
    TapTile(driver, tiles.Last()->hexPoint);
  }
  Fail("found no way onwards");
}

void WinFight(Driver& driver, bool isBoss) {
  const AbyssConfig& abyss = *Game().abyss;
  RunState& run = *Game().run;
  GoTo(driver, MapEventType::战斗);
  driver.WaitUntil("the fight", [] { return Game().roots->battleCtn->IsActiveInHierarchy(); });
  WaitForTurn(driver);
  Expect(run.enemyHpMax == abyss.NextEnemyHp(), "the hit points of this fight");
  Expect(isBoss == (run.NowStageId() == abyss.NowBoss().stageId), "the announced boss in the platform's last fight");
  if (isBoss) Settle(driver, "boss");
  run.enemyHp = 1;
  Expect(FightToTheEnd(driver), "a victory");
  CollectDrops(driver);
}

void CrossPlatform(Driver& driver) {
  GoTo(driver, MapEventType::传送);
  driver.WaitFor("AbyssBossHint");
  Settle(driver, "boss-hint", 2.2f);
  driver.Tap("AbyssBossHint/btn");
  Settle(driver, "platform");
  for (int fight = 1; fight <= AbyssConfig::BossFreq; ++fight) WinFight(driver, fight == AbyssConfig::BossFreq);
}

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver, PanelTutorialKeys());
  const int tickets = Game().playerData->GetItemNum(Item::kAbyssTicket);
  Visit(driver, Building::Abyss, "AbyssPrepare");
  Settle(driver, "entry");
  driver.Tap("btn_go");
  Settle(driver, "team", 1.5f);
  driver.Tap("activateBtn");
  driver.WaitUntil("the start room", [] { return Game().mapConfig->IsAbyssMap(); });
  Settle(driver, "start-room", 3);
  Expect(Game().playerData->GetItemNum(Item::kAbyssTicket) == tickets - 1, "one ticket to be spent");

  for (int platform = 1; platform <= AbyssConfig::RepeatCount; ++platform) CrossPlatform(driver);
  GoTo(driver, MapEventType::传送);
  driver.WaitFor("Summary/btn");
  Settle(driver, "victory", 3);
  LeaveSummary(driver);
  driver.WaitUntil("the town", [] { return Game().map->InTown(); });

  Visit(driver, Building::Abyss, "AbyssPrepare");
  Settle(driver, "next-level");
  Expect(TextAt(driver, "tmp_floorNum") == "2", "the second level to be open");
  driver.Tap("btn_left");
  driver.WaitFor("finishHint");
  Settle(driver, "cleared-level");
  return "won twelve fights on four platforms and opened the next level";
}

const Scenario kAbyss("abyss", "Goes through one level of the abyss, with weakened enemies", Play);

}  // namespace
}  // namespace quennet
