// The tiles that lead somewhere: to another map, out of the run, or into a panel of the town.
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/text/text.h"
#include "game/battle/summary.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/collection/runes/rune_tree_panel.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/events/event_flow.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/tile_events.h"
#include "game/online/rank/rank_panel.h"
#include "game/runes/rune_bar.h"
#include "game/shell/shared_popups.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {
namespace {

/// What a tile names by a negative map id.
enum class TownPanel {
  // Teleport parses these numbers from a tile's text and OpenTownPanel casts them back, so
  // renumbering one sends its tiles elsewhere.
  CharaDetail = -1,
  RuneBag = -2,
  RuneGacha = -3,
  RuneTree = -4,
  CharaGacha = -5,
  Abyss = -6,
  Collection = -7,
  Ranking = -8,
  StageSelect = -9,
};

// The prefix tells two numberings apart: "2:" goes before the id of the map just left, "1:" before
// an abyss level.
void ReportCleared(const std::string& stage) {
  TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::Stage, TaskMgr::TargetItem::Stage, stage);
}

/// The key of the question to ask before a finished stage is entered again; empty for none.
std::string ReplayQuestion(const std::string& code, bool fromNpc, const PlayerData& profile) {
  // This question comes up whoever sends the hero there; the one below only when an NPC does.
  if (code == "C_1_1_1" && profile.HasGameKey("1_1ChapterOver")) return "chapter1_1_FinishHint";
  if (code == "C_1_2_1" && fromNpc && profile.HasGameKey("1_2_3bossOver")) return "chapter1_2_FinishHint";
  return "";
}

}  // namespace

// The order of the tests matters. An abyss map ignores the target altogether, a chapter code is
// told by its leading C, and only then is the target read as a number.
void TileEvents::Teleport(const std::string& target) {
  PlaySfx("event:/sfx/stage/zone_portal_normal");
  MapConfig& map = *game.mapConfig;
  if (map.IsAbyssMap()) return LeaveAbyssPlatform();
  if (target.starts_with('C')) return EnterChapter(target, false);
  // Inside a chapter a plain number is a map of that same chapter. Zero, or text such as
  // "stage$12" that is no plain number, falls through to the lines below.
  const int chapterMap = map.nowChapter.empty() ? 0 : TryParseInt(target).value_or(0);
  if (chapterMap != 0) return game.map->TpMap(chapterMap, MapIsland::章节, true, map.nowChapter);

  // "stage$12" gives map 12 with the run carried on, while a bare "12" outside a chapter asks for
  // a team first.
  const bool continuesRun = target.starts_with("stage$");
  const int mapId = ParseInt(Replace(target, "stage$", ""));
  // An id that the library lacks is taken for a panel code. This returns before clicks are
  // blocked, as the hero stays on the map.
  if (!map.library.Id2MapData_map().Contains(mapId)) return OpenTownPanel(mapId, false);
  game.map->clickBlock = true;
  if (mapId == MapFlow::kTownMapId) {
    // The summary says it all now.
    if (portalToast && portalToast->IsActiveSelf() && portalToast->Get<Text>("bg/text")->text == portalToastWord)
      portalToast->SetActive(false);
    // Reported before the run ends, while nowMapId still names the stage being left.
    ReportCleared(fmt::format("2:{}", map.nowMapId));
    EndRun();
  } else if (continuesRun) {
    game.map->TpMap(mapId, MapIsland::主地图, true);
  } else {
    game.navigation->OpenDungeonTeamSelectPanel(true, mapId, "");
  }
}

// Reads the target much as Teleport does, but moves nothing.
std::string TileEvents::PortalWord(const MapTileData& portal) const {
  const MapConfig& map = *game.mapConfig;
  if (portal.type != MapEventType::传送 || map.nowChapter.empty() || map.IsAbyssMap()) return "";
  const std::string& target = portal.Info();
  const auto& stages = game.data->id2MapDataDic;
  std::string leads;
  if (target.starts_with('C')) {
    // "C_1_2_1" splits into four fields, and the last three make the stage's name, "1_2_1".
    const List<std::string> fields = Split(target, '_');
    const std::string next = fields.Count() == 4 ? fmt::format("{}_{}_{}", fields[1], fields[2], fields[3]) : "";
    if (stages.Contains(next)) leads = Tr("map_portal_onward", stages[next]->Title());
  } else if (const int mapId = TryParseInt(target).value_or(-1); mapId == MapFlow::kTownMapId) {
    leads = Tr("map_portal_home");
  } else if (const std::string next = fmt::format("{}_{}", map.nowChapter, mapId); mapId > 0 && stages.Contains(next)) {
    leads = Tr("map_portal_onward", stages[next]->Title());
  }
  // In chapter "1_2" on map 3 this is "1_2_3", and the key looked up below is
  // "stage_1_2_3_finish".
  const std::string here = fmt::format("{}_{}", map.nowChapter, map.nowMapId);
  if (leads.empty() || !stages.Contains(here) || !game.playerData->HasGameKey("stage_" + here + "_finish"))
    return leads;
  return Tr("map_portal_cleared", stages[here]->Title()) + "\n" + leads;
}

void TileEvents::TellWhereItLeads(const MapTilePtr& portal) {
  toldPortals.RemoveAll([](const std::weak_ptr<MapTileData>& told) { return told.expired(); });
  if (toldPortals.Any([&](const std::weak_ptr<MapTileData>& told) { return told.lock() == portal; })) return;
  const std::string word = PortalWord(*portal);
  if (word.empty()) return;
  // Noted only once there is a word to say, so a portal that had none is asked again next time.
  toldPortals.Add(portal);
  // One portal's word at a time: a second toast would stand on the first.
  if (portalToast && portalToast->IsActiveSelf() && portalToast->Get<Text>("bg/text")->text == portalToastWord)
    portalToast->SetActive(false);
  // Kept beside the node so that a later call closes the toast only while it still shows these
  // words.
  portalToastWord = word;
  portalToast = game.sharedPopups->CallHintPopText(word);
}

void TileEvents::TellOfThePortalBeside(HexPoint point) {
  if (game.map->InTown() || game.mapConfig->nowChapter.empty()) return;
  // The routine gets a weak pointer, so waiting doesn't keep the cell alive once its map is gone.
  if (const MapTilePtr cell = game.mapConfig->GetMapData(point)) game.StartRoutine(TellOfThePortalOnceFree(cell));
}

bool TileEvents::MapIsThePlayers() const {
  const auto& tiles = game.mapConfig->hex2TileDic;
  // One tile's box stands for the whole map's being shown, and the emptiness test must come before
  // it is reached. The last condition asks whether some UI covers the middle of the screen.
  return !tiles.Empty() && tiles.begin()->second->Box()->IsActiveAndEnabled() && !game.map->clickBlock &&
         !game.events->IsOpen() && !game.roots->battleCtn->IsActiveInHierarchy() &&
         !GameMain::IsPointerOverUIObject(0.5f * Screen::Get().Size());
}

Routine TileEvents::TellOfThePortalOnceFree(std::weak_ptr<MapTileData> cell) {
  // What the step opens, it opens in this frame: a chest, a fight or a talk beside him is heard first.
  do co_yield NextFrame();
  while (!cell.expired() && !MapIsThePlayers());
  // Another map may have taken this one's place meanwhile.
  const MapTilePtr at = cell.lock();
  // The wait also ends when the cell expires, so it may be gone by now.
  if (!at) co_return;
  const MapConfig& map = *game.mapConfig;
  List<MapTilePtr> portals;
  for (const HexPoint point : map.GetAllNeighbor(at->hexPoint, 1)) {
    const MapTilePtr near = map.GetMapData(point);
    if (near != at && near->lighted && near->type == MapEventType::传送) portals.Add(near);
  }
  if (portals.Count() == 1) TellWhereItLeads(portals[0]);
}

// With a RepeatCount of 3, platforms below 3 lead on to the next, and platform 3 ends the run. The
// platform advances before the abyss map is entered again.
void TileEvents::LeaveAbyssPlatform() {
  if (game.abyss->nowPlatform < AbyssConfig::RepeatCount) {
    game.abyss->GoNextPlatform();
    game.map->TpMap(MapConfig::AbyssMapId, MapIsland::主地图, true);
    return;
  }
  game.map->clickBlock = true;
  // A simulated run ends in the same way but counts for no task.
  if (!game.run->isAbyssSimulating) ReportCleared(fmt::format("1:{}", game.abyss->nowLv));
  EndRun();
}

// The hero goes to town only from the summary's callback; until then the map stays, with its
// clicks blocked by the callers.
void TileEvents::EndRun() {
  game.runeBar->root_runeGroupCtn->SetActive(false);
  game.summary->OpenSummaryPanel(true, SummaryType::战斗胜利, [this] { game.map->TpMap(MapFlow::kTownMapId); });
}

// The code needs at least four fields: "C_1_2_1" gives chapter "1_2" and map 1.
void TileEvents::EnterChapter(const std::string& code, bool fromNpc) {
  const List<std::string> fields = Split(code, '_');
  const std::string chapter = fields[1] + "_" + fields[2];
  const int mapId = ParseInt(fields[3]);
  if (!game.map->InTown()) return game.map->TpMap(mapId, MapIsland::章节, true, chapter);

  // Captures the map and chapter by value, since the popup may call it after this method has
  // returned.
  const Action selectTeam = [=, this] { game.navigation->OpenDungeonTeamSelectPanel(true, mapId, chapter); };
  const std::string question = ReplayQuestion(code, fromNpc, *game.playerData);
  if (question.empty()) return selectTeam();
  game.popups->CallHintPopwindow({.descBefore = Tr(question), .confirmCallback = selectTeam, .cancelCallback = [] {}});
}

void TileEvents::OpenTownPanel(int code, bool fromNpc) {
  Navigation& navigation = *game.navigation;
  // A code that matches no case opens nothing.
  switch (static_cast<TownPanel>(code)) {
    case TownPanel::CharaDetail: return game.charaDetail->OpenCharaDetailV2(true);
    case TownPanel::RuneBag: return navigation.OpenTargetUI(UIType::RuneBag);
    case TownPanel::RuneGacha: navigation.OpenRuneGachaPanel(true); return navigation.PushUI(UIType::RuneGacha);
    case TownPanel::RuneTree: return game.runeTree->OpenRuneTreeV2(true);
    case TownPanel::CharaGacha: return navigation.OpenTargetUI(UIType::CharaGacha);
    case TownPanel::Abyss: return navigation.OpenAbyssPrepare(true);
    case TownPanel::Collection:
      navigation.OpenCollection(true);
      if (fromNpc) navigation.PushUI(UIType::Collection);
      return;
    case TownPanel::Ranking: return RankPanel::Instance()->DoShow();
    case TownPanel::StageSelect:
      // Only an NPC opens this one; a portal with the same code does nothing.
      if (fromNpc) navigation.OpenStageSelect(true);
      return;
  }
}

}  // namespace quennet
