// Walks to everything on every stage, by taps. This is about the maps, so enemies are weakened and the purse is full.
#include <set>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/tile_events.h"
#include "playtest/fighting.h"
#include "playtest/map_steps.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

constexpr int kPurse = 20;
constexpr int kMostSteps = 60;
/// What ends or advances each thing that a tile can open.
constexpr std::array kWaysOn = {"BlackImg", "purple/btn",      "btn_take",       "Btn_ExitShop",
                                "btn_exit", "SelectBtn/Btn_0", "CloseInterface", "Event/btn_click"};

/// Each figure drawn on the wrong side of the hero where he stopped, on every stage.
List<std::string> depthFaults;
/// Each outline shown over little where he stopped, on every stage.
List<std::string> outlineFaults;
/// Each figure that hid much of him, or of his legs, where he stopped, with no outline of him through it.
List<std::string> unseenFaults;
/// Each cell beside the hero that he can walk to and the view at rest leaves out of reach of a tap, on every stage.
List<std::string> outOfReach;

List<MapTilePtr> Tiles() { return Game().mapConfig->tile2MapData.Values(); }
bool IsPortal(const MapTilePtr& tile) { return tile->type == MapEventType::传送; }
bool IsEvent(const MapTilePtr& tile) { return tile->type >= MapEventType::奖励 && tile->type <= MapEventType::NPC; }

List<HexPoint> WayTo(const MapTilePtr& tile) {
  return tile->lighted ? Game().mapConfig->FindPath(Game().mapHero->path_playerNowPoint, tile->hexPoint)
                       : List<HexPoint>();
}

/// Wins, takes, leaves and takes the first choice, until nothing has been open for a while.
void SeeThrough(Driver& driver) {
  for (int idle = 0; idle < 6; ++idle) {
    driver.Wait(0.6f);
    const auto wayOn = std::ranges::find_if(kWaysOn, [&](const char* path) { return driver.CanTap(path); });
    if (Game().roots->battleCtn->IsActiveInHierarchy()) {
      WinWeakenedFight(driver);
    } else if (!OfferedButtons().Empty()) {
      driver.Wait(0.5f);
      driver.Tap(OfferedButtons()[0]->node);
    } else if (wayOn != kWaysOn.end()) {
      driver.Tap(*wayOn);
    } else if (driver.TryFind("Btn_ExitShop")) {
      driver.WaitUntil("the shop's greeting to end",
                       [&] { return driver.CanTap("Btn_ExitShop") || !driver.TryFind("Btn_ExitShop"); });
    } else {
      continue;
    }
    idle = 0;
  }
  // The description of a new rune stays until the next tap.
  const HexPoint hero = Game().mapHero->path_playerNowPoint;
  if (!IsTileInView(hero)) driver.TapWorld(Game().mapConfig->GetPointPos(hero));
  driver.Wait(0.5f);
  WaitForMap(driver);
}

/// Whether the tile can be tapped once the view has come to rest: a tile that it carries on towards a side while it
/// glides, after a message or the hero's steps, is judged where a player finds it when he looks again. At rest the view
/// keeps each cell beside the hero that he can walk to, or stop beside, in reach of a tap.
bool CanTapAtRest(Driver& driver, HexPoint point) {
  WaitForMap(driver);
  WaitForCamera(driver);
  const MapConfig& map = *Game().mapConfig;
  const HexPoint at = Game().mapHero->path_playerNowPoint;
  for (const HexPoint next : map.GetAllNeighbor(at, 1)) {
    const MapTilePtr record = map.GetMapData(next);
    const bool walkable = !map.IsBlocked(next) || Game().mapHero->StopsBeside(next);
    if (next != at && record && record->lighted && walkable && !map.FindPath(at, next).Empty() && !CanTapTile(next))
      outOfReach.Add(fmt::format("{} on {}: {}", map.nowChapter, at.ToString(), next.ToString()));
  }
  return CanTapTile(point);
}

void WalkTo(Driver& driver, const MapTilePtr& tile) {
  for (int step = 0; !CanTapAtRest(driver, tile->hexPoint); ++step) {
    const List<HexPoint> inSight = WayTo(tile).Where(CanTapTile);
    Expect(step < kMostSteps && !inSight.Empty(),
           fmt::format("a way to {} on this screen:\n{}", tile->hexPoint.ToString(), driver.Tree()));
    TapTile(driver, inSight.Last());
    WaitForMap(driver);
    driver.Wait(1);
  }
  TapTile(driver, tile->hexPoint);
  driver.WaitUntil("the hero to arrive", [] { return !Game().mapHero->IsWalking(); });
  // Where he stops, beside the figure or on the ground, each figure that meets him is drawn on its side of him.
  if (Game().roots->map_player->IsActiveInHierarchy()) {
    for (const std::string& fault : FiguresOutOfDepthOrder(driver))
      depthFaults.Add(fmt::format("{} on {}: {}", Game().mapConfig->nowChapter, tile->hexPoint.ToString(), fault));
    for (const std::string& fault : OutlinesOverLittle())
      outlineFaults.Add(fmt::format("{} on {}: {}", Game().mapConfig->nowChapter, tile->hexPoint.ToString(), fault));
    for (const std::string& fault : HiddenWithoutOutline())
      unseenFaults.Add(fmt::format("{}_{} on {}: {}", Game().mapConfig->nowChapter, Game().mapConfig->nowMapId,
                                   tile->hexPoint.ToString(), fault));
  }
}

/// The nearest event not yet visited or, when there is none, the nearest ground beside the fog.
MapTilePtr NextGoal(const std::set<HexPoint>& visited) {
  const MapConfig& map = *Game().mapConfig;
  const auto isNew = [&](const MapTilePtr& tile) {
    return IsEvent(tile) && !IsPortal(tile) && !visited.contains(tile->hexPoint);
  };
  const auto isFrontier = [&](const MapTilePtr& tile) {
    const auto isDark = [&](HexPoint point) { return !map.GetMapData(point)->lighted; };
    return !map.IsBlocked(tile->hexPoint) && map.GetAllNeighbor(tile->hexPoint, 2).Any(isDark);
  };
  for (List<MapTilePtr> goals : {Tiles().Where(isNew), Tiles().Where(isFrontier)}) {
    goals.RemoveAll([](const MapTilePtr& tile) { return WayTo(tile).Count() < 2; });
    goals.Sort([](const MapTilePtr& a, const MapTilePtr& b) { return WayTo(a).Count() < WayTo(b).Count(); });
    if (!goals.Empty()) return goals[0];
  }
  return nullptr;
}

void VisitEverything(Driver& driver) {
  std::set<HexPoint> visited;
  while (const MapTilePtr goal = NextGoal(visited)) {
    Game().run->dungeonMoney = kPurse;
    Game().run->charaHp = Game().run->CharaHpMax();
    if (IsEvent(goal)) visited.insert(goal->hexPoint);
    WalkTo(driver, goal);
    SeeThrough(driver);
  }
  for (const MapTilePtr& tile : Tiles().Where(IsEvent)) {
    Expect(IsPortal(tile) || visited.contains(tile->hexPoint), "a way to " + tile->hexPoint.ToString());
  }
}

std::string DescribeMap() {
  std::map<HexPoint, std::string> cells;
  for (const MapTilePtr& tile : Tiles()) cells[tile->hexPoint] = fmt::format("{}:{}", Number(tile->type), tile->Info());
  std::string text;
  for (const auto& [point, cell] : cells) text += point.ToString() + cell;
  return text;
}

void QuitAndResume(Driver& driver) {
  const std::string before = DescribeMap();
  Game().runSave->SaveBattleFile("playtest");
  driver.Restart();
  PassTitle(driver);
  ConfirmPopup(driver);
  driver.Wait(2);
  WaitForMap(driver);
  Expect(DescribeMap() == before, "the map as it was left");
  Expect(Game().abyss->nowAbyssLevel >= 1, "a level for the fight that scales with the abyss");
}

/// The words that the portals of this map have said so far.
List<std::string> portalWords;

/// Notes each portal's word as it shows, with a picture of the first, for every text to be looked over.
void HearThePortals(Driver& driver, const std::string& stage) {
  const TileEvents& events = *Game().tileEvents;
  for (const Ref<Node>& toast : Game().roots->PopoutWindowLayer->Children()) {
    if (!toast->IsActiveSelf() || !toast->name.starts_with("hint_popText")) continue;
    const std::string& text = toast->Get<Text>("bg/text")->text;
    const bool aPortals =
        Tiles().Any([&](const MapTilePtr& tile) { return IsPortal(tile) && events.PortalWord(*tile) == text; });
    if (!aPortals || !portalWords.AddUnique(text)) continue;
    // Once it has popped to its size.
    driver.Wait(0.3f);
    driver.Shot(stage + "-portal");
  }
}

/// By the portal to the next stage, if there is one, which says where it leads and that the stage is cleared.
void Leave(Driver& driver, const std::string& stage) {
  const List<MapTilePtr> portals = Tiles().Where(IsPortal);
  const MapTilePtr onwards = portals.Find([](const MapTilePtr& portal) { return portal->Info() != "0"; });
  const MapTilePtr way = onwards ? onwards : portals[0];
  const std::string word = Game().tileEvents->PortalWord(*way);
  const std::string cleared = Tr("map_portal_cleared", Game().data->id2MapDataDic[stage]->Title());
  Expect(word.starts_with(cleared + "\n"), fmt::format("the portal of {} to say that it is cleared: {}", stage, word));
  WalkTo(driver, way);
  Expect(portalWords.Contains(word), fmt::format("the portal of {} to have said \"{}\"", stage, word));
  if (!onwards) LeaveSummary(driver);
  driver.Wait(2);
  WaitForMap(driver);
}

void Explore(Driver& driver, const std::string& stage) {
  const List<std::string> fields = Split(stage, '_');
  const std::string folder = fields[0] + "_" + fields[1];
  const int mapId = ParseInt(fields[2]);
  if (Game().map->InTown()) Game().map->TpMap(mapId, MapIsland::章节, false, folder);
  driver.Wait(2);
  WaitForMap(driver);
  Expect(Game().mapConfig->nowChapter == folder && Game().mapConfig->nowMapId == mapId, "to be on " + stage);

  portalWords.Clear();
  const Action watching = driver.afterFrame;
  bool hearing = false;
  driver.afterFrame = [&, watching] {
    Invoke(watching);
    if (std::exchange(hearing, true)) return;
    HearThePortals(driver, stage);
    hearing = false;
  };
  VisitEverything(driver);
  driver.Shot(stage);
  QuitAndResume(driver);
  driver.Shot(stage + "-resumed");
  for (const std::string& box : Game().data->id2MapDataDic[stage]->box) Expect(Game().playerData->HasGameKey(box), box);
  Expect(Game().playerData->HasGameKey("stage_" + stage + "_finish"), stage + " to be finished");
  Leave(driver, stage);
  driver.afterFrame = watching;
}

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver, PanelTutorialKeys());
  const List<std::string> stages = options.arguments.Empty() ? Game().data->id2MapDataDic.Keys() : options.arguments;
  depthFaults.Clear();
  outlineFaults.Clear();
  unseenFaults.Clear();
  outOfReach.Clear();
  // Every sign, gate and card's name met on the way leaves the hero and what stands around him in sight.
  driver.afterFrame = ExpectNotesClearOfTheFigures;
  for (const std::string& stage : stages) Explore(driver, stage);
  Expect(depthFaults.Empty(),
         fmt::format("every figure beside the hero on its side of him:\n{}", Join(depthFaults, "\n")));
  Expect(outlineFaults.Empty(),
         fmt::format("every outline over the hero or through what hides him over much of it:\n{}",
                     Join(outlineFaults, "\n")));
  Expect(unseenFaults.Empty(),
         fmt::format("his outline through every figure that hides much of him or of his legs:\n{}",
                     Join(unseenFaults, "\n")));
  Expect(outOfReach.Empty(),
         fmt::format("every cell beside the hero in reach of a tap, the view at rest:\n{}", Join(outOfReach, "\n")));
  return fmt::format("visited everything on {} stages", stages.Count());
}

const Scenario kExplore("explore", "Visits every tile of the stages, or of those named, and resumes each from its save",
                        Play);

}  // namespace
}  // namespace quennet
