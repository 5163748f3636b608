/*
 * Takes a key apart and acts on it: a saved key goes to the profile first, then the key either
 * opens an event or gets from the map configuration the tile records it brings. Those replace
 * their cells at once, or a routine draws them group by group. Until drawn they are listed as
 * pending, which StillRevealing reads, while callbacks given to AfterReveal wait for a reveal with
 * the camera to end.
 */
#include "game/map/map_keys.h"

#include "base/log.h"
#include "engine/skeleton/skeleton.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/core/stage_camera.h"
#include "game/events/event_effects.h"
#include "game/events/event_flow.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {
namespace {

constexpr float kRevealPause = 0.5f;
constexpr int kBackToHeroFrames = 120;
/// Tiles this near to one another are revealed in one step of the camera.
constexpr int kRevealGroupReach = 2;

}  // namespace

MapKey::MapKey(std::string_view text) {
  const auto takePrefix = [&](std::string_view prefix) {
    const bool found = text.starts_with(prefix);
    if (found) text.remove_prefix(prefix.size());
    return found;
  };
  // The name is taken before "event$" is cut off and so keeps it: "save$event$abc$1" gives the
  // name "event$abc" and the event info "abc".
  withCamera = text.ends_with("$1");
  if (withCamera) text.remove_suffix(2);
  saved = takePrefix("save$");
  name = text;
  if (takePrefix("event$")) eventInfo = text;
}

std::string MapKey::WonStage() const {
  constexpr std::string_view kHead = "stage_", kTail = "_finish";
  const std::string_view text = name;
  // Head and tail can share an underscore, hence the length check: "stage_finish" has 12
  // characters against 13 for both, and the subtraction below would wrap around.
  if (!saved || text.size() <= kHead.size() + kTail.size() || !text.starts_with(kHead) || !text.ends_with(kTail))
    return "";
  return std::string(text.substr(kHead.size(), text.size() - kHead.size() - kTail.size()));
}

List<std::string> MapKeys::StagesWonThisRun() const {
  List<std::string> stages;
  for (const std::string& key : dungeonKeyList) {
    // The run's list keeps the keys without their "save$".
    const std::string stage = MapKey("save$" + key).WonStage();
    if (!stage.empty() && !stages.Contains(stage)) stages.Add(stage);
  }
  return stages;
}

bool MapKeys::MapAddKey(std::string key, bool immediately, bool addKeyRecord, bool fromMapTri) {
  const MapKey parsed(key);
  if (parsed.saved) {
    Log::Info("MapAddKey: save${}", parsed.name);
    // This must come before SaveKey, which sets the key. With fromMapTri, a saved key that the
    // profile already has opens no event and reveals nothing.
    if (fromMapTri && game.playerData->HasGameKey(parsed.name)) return false;
    SaveKey(parsed.name);
  }
  if (parsed.eventInfo) {
    game.events->OpenEventWithInfo(*parsed.eventInfo);
    return true;
  }

  if (addKeyRecord) dungeonKeyList.Add(parsed.name);
  MoveCompanion(parsed.name);
  const List<MapTilePtr> records = game.mapConfig->AddKey(parsed.name);
  if (records.Empty()) return false;
  if (immediately) {
    for (const MapTilePtr& record : records) game.mapConfig->ReplaceMapGrip(record, true);
  } else {
    for (const MapTilePtr& record : records) {
      if (const MapTilePtr live = game.mapConfig->GetMapData(record->hexPoint)) revealing.Add({live, record});
    }
    game.StartRoutine(TriAnnounceList(records, parsed.withCamera));
  }
  return true;
}

void MapKeys::SaveKey(const std::string& key) {
  game.playerData->savedGameKey.Set(key, true);
  TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::Stage, TaskMgr::TargetItem::Key, key + ":1");
  // Keys that come while a save is pending share its write, since each is set in the profile
  // before this return.
  if (std::exchange(mapKeySaving, true)) return;
  DoTweenConfig::DoDelay(game.node, 0.1f, [this] {
    mapKeySaving = false;
    game.playerData->SaveAllToLocal();
  });
}

void MapKeys::MoveCompanion(const std::string& key) {
  const Ref<Skeleton> companion = game.mapHero->map_playerButterfly_spine;
  if (key == "loseButter") companion->node->SetActive(false);
  if (key != "getButter") return;
  companion->node->SetActive(true);
  if (!game.eventEffects->butterIsHiding) companion->Play("Walk-1", true);
}

void MapKeys::AfterReveal(std::function<void()> then) {
  if (!showingReveal) return then();
  afterReveal.Add(std::move(then));
}

MapTilePtr MapKeys::StillRevealing(const MapTilePtr& live) const {
  // The last key to come to a cell says what it will be.
  MapTilePtr found;
  for (const auto& [cell, to] : revealing) {
    if (cell == live) found = to;
  }
  return found;
}

Routine MapKeys::TriAnnounceList(List<MapTilePtr> list, bool withAni) {
  game.map->clickBlock = true;
  // Or-ing keeps the flag up when a reveal without the camera starts during one with it.
  showingReveal |= withAni;
  // The cells are gone if the key came from a teleport and the map has changed since.
  const auto isOnMap = [](const MapTilePtr& record) { return record->tile && record->tile->spr; };
  while (!list.Empty() && isOnMap(list[0])) {
    const MapTilePtr first = list[0];
    if (withAni) {
      game.camera->mapCamFollow = first->tile->Object();
      co_yield WaitSeconds(kRevealPause);
      // The map may have changed during the pause, so the record is checked again before it is
      // drawn.
      if (!isOnMap(first)) break;
    }
    // The first record is at distance 0 from itself, so each round shortens the list. A record 2
    // cells away is drawn with it; one 3 cells away waits for a later round.
    const auto isNear = [&](const MapTilePtr& record) {
      return record->hexPoint.Distance(first->hexPoint) <= kRevealGroupReach;
    };
    for (const MapTilePtr& record : list.Where(isNear)) {
      game.mapConfig->ReplaceMapGrip(record, false);
      // Matching by record and not by cell leaves another key's pending entry for the same cell in
      // place.
      revealing.RemoveAll([&](const auto& waiting) { return waiting.second == record; });
    }
    list.RemoveAll(isNear);
    if (withAni) co_yield WaitSeconds(kRevealPause);
  }
  // What a map that has been left since would have drawn is no longer waited for.
  for (const MapTilePtr& record : list) {
    revealing.RemoveAll([&](const auto& waiting) { return waiting.second == record; });
  }
  if (withAni) game.camera->mapCamFollow = game.roots->map_player;
  co_yield WaitSeconds(kRevealPause);
  game.map->clickBlock = false;
  if (!withAni) co_return;
  // What waits for the reveal waits as well for the view to come back to the hero, for a while at most.
  for (int frame = 0; frame < kBackToHeroFrames && game.camera->Gliding(); ++frame) co_yield NextFrame();
  showingReveal = false;
  // With the flag down, a callback that calls AfterReveal runs its own at once. Emptying the list
  // first means that callbacks added during the walk cannot change what is being walked.
  for (const std::function<void()>& then : std::exchange(afterReveal, {})) then();
}

}  // namespace quennet
