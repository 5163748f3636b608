// The tiles that lead somewhere: to another map, out of the run, or into a panel of the town.
#include "base/numbers.h"
#include "base/text.h"
#include "game/battle/summary.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/collection/runes/rune_tree_panel.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/sound.h"
#include "game/data/local_string.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/tile_events.h"
#include "game/online/rank/rank_panel.h"
#include "game/runes/rune_bar.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {
namespace {

/// What a tile names by a negative map id.
enum class TownPanel {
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

void ReportCleared(const std::string& stage) {
  TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::Stage, TaskMgr::TargetItem::Stage, stage);
}

/// The key of the question to ask before a finished stage is entered again; empty for none.
std::string ReplayQuestion(const std::string& code, bool fromNpc, const PlayerData& profile) {
  if (code == "C_1_1_1" && profile.HasGameKey("1_1ChapterOver")) return "chapter1_1_FinishHint";
  if (code == "C_1_2_1" && fromNpc && profile.HasGameKey("1_2_3bossOver")) return "chapter1_2_FinishHint";
  return "";
}

}  // namespace

void TileEvents::Teleport(const std::string& target) {
  PlaySfx("event:/sfx/stage/zone_portal_normal");
  MapConfig& map = *game.mapConfig;
  if (map.IsAbyssMap()) return LeaveAbyssPlatform();
  if (target.starts_with('C')) return EnterChapter(target, false);
  const int chapterMap = map.nowChapter.empty() ? 0 : TryParseInt(target).value_or(0);
  if (chapterMap != 0) return game.map->TpMap(chapterMap, MapIsland::章节, true, map.nowChapter);

  const bool continuesRun = target.starts_with("stage$");
  const int mapId = ParseInt(Replace(target, "stage$", ""));
  if (!map.library.Id2MapData_map().Contains(mapId)) return OpenTownPanel(mapId, false);
  game.map->clickBlock = true;
  if (mapId == MapFlow::kTownMapId) {
    ReportCleared(fmt::format("2:{}", map.nowMapId));
    EndRun();
  } else if (continuesRun) {
    game.map->TpMap(mapId, MapIsland::主地图, true);
  } else {
    game.navigation->OpenDungeonTeamSelectPanel(true, mapId, "");
  }
}

void TileEvents::LeaveAbyssPlatform() {
  if (game.abyss->nowPlatform < AbyssConfig::RepeatCount) {
    game.abyss->GoNextPlatform();
    game.map->TpMap(MapConfig::AbyssMapId, MapIsland::主地图, true);
    return;
  }
  game.map->clickBlock = true;
  if (!game.run->isAbyssSimulating) ReportCleared(fmt::format("1:{}", game.abyss->nowLv));
  EndRun();
}

void TileEvents::EndRun() {
  game.runeBar->root_runeGroupCtn->SetActive(false);
  game.summary->OpenSummaryPanel(true, SummaryType::战斗胜利, [this] { game.map->TpMap(MapFlow::kTownMapId); });
}

void TileEvents::EnterChapter(const std::string& code, bool fromNpc) {
  const List<std::string> fields = Split(code, '_');
  const std::string chapter = fields[1] + "_" + fields[2];
  const int mapId = ParseInt(fields[3]);
  if (!game.map->InTown()) return game.map->TpMap(mapId, MapIsland::章节, true, chapter);

  const Action selectTeam = [=, this] { game.navigation->OpenDungeonTeamSelectPanel(true, mapId, chapter); };
  const std::string question = ReplayQuestion(code, fromNpc, *game.playerData);
  if (question.empty()) return selectTeam();
  game.popups->CallHintPopwindow({.descBefore = Tr(question), .confirmCallback = selectTeam, .cancelCallback = [] {}});
}

void TileEvents::OpenTownPanel(int code, bool fromNpc) {
  Navigation& navigation = *game.navigation;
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
      if (fromNpc) navigation.OpenStageSelect(true);
      return;
  }
}

}  // namespace quennet
