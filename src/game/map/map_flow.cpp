// Building maps and changing between them. The way into a fight is in map_flow_fight.cpp.
#include "game/map/map_flow.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/memory.h"
#include "engine/services/random.h"
#include "framework/resources/res_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/collection/abyss/abyss_boss_hint.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/core/tuning.h"
#include "game/data/game_data.h"
#include "game/events/event_flow.h"
#include "game/map/map_config.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/map/rewards.h"
#include "game/map/run_statistics.h"
#include "game/map/status_bars.h"
#include "game/online/mail/mail_data.h"
#include "game/online/net/server_manager.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"
#include "game/shell/red_dots.h"
#include "game/shops/rune_shop.h"

namespace quennet {
namespace {

/// Beyond the edges of the view, so that a shake shows no edge of the backdrop.
constexpr float kBackgroundMargin = 1.1f;

using namespace DoTweenConfig;

/// The id of a map that is started from `mapToLoad`.
constexpr int kLooseMapId = -3;
constexpr const char* kAbyssTicket = "12";
/// A new map appears with a field of view this much wider, and zooms in.
constexpr float kArrivalZoom = 10;
constexpr float kArrivalSeconds = 0.5f;

void HideUnderClearFog(const Tile& tile) {
  tile.spr->color = kWhite.WithAlpha(0);
  tile.Ground()->SetEnabled(false);
  tile.Icon()->SetEnabled(false);
}

/// The fog, or what lies beneath it when the tile is lit already.
void FadeTileIn(const Tile& tile) {
  const auto shown = tile.spr->IsEnabled() ? List<Ref<SpriteRenderer>>{tile.spr}
                                           : List<Ref<SpriteRenderer>>{tile.Ground(), tile.Icon()};
  for (const Ref<SpriteRenderer>& renderer : shown) {
    renderer->SetEnabled(true);
    DoAlpha(renderer, 0, 1);
  }
}

void FetchMailIds() {
  const auto mail = ServerData<MailServerPlayerData>();
  if (ServerManager::Instance()->accountID.empty() || !mail) return;
  mail->GetAllMailID([](const Json& reply) { Log::Info("获取当前生效的邮件ID Success res:{}", JsonText(reply)); },
                     [](int code, const std::string& message) {
                       Log::Info("获取当前生效的邮件ID Fail err:{} msg:{}", code, message);
                     });
}

}  // namespace

MapFlow::MapFlow(GameMain& game) : Topic(game) {
  Bind(stage_map_bg, "stage_map_bg");
  Bind(stage_vfxStack, "stage_vfxStack");
  Bind(stage_redot_root, "stage_redot_root");
  Bind(mapBg_default, "mapBg_default");
}

bool MapFlow::InTown() const { return game.mapConfig->nowMapId == kTownMapId; }
bool MapFlow::IsSimulate() const { return game.mapConfig->IsAbyssMap() && game.run->isAbyssSimulating; }

void MapFlow::ShowBackground(const std::string& bgInfo) {
  stage_map_bg->Get<SpriteRenderer>()->sprite = bgInfo.empty() ? mapBg_default : ResMgr::Instance()->LoadSprite(bgInfo);
}

void MapFlow::FitBackground() const {
  const Camera& camera = *game.roots->stageCam;
  const Ref<SpriteRenderer> picture = stage_map_bg->Get<SpriteRenderer>();
  const float distance = stage_map_bg->LocalPosition().z;
  const Vec2 seen = 2.f * camera.HalfViewAt(distance) * kBackgroundMargin;
  const Vec2 drawn = glm::max(picture->size, Vec2(0.01f));
  stage_map_bg->SetScale(std::max({1.f, seen.x / drawn.x, seen.y / drawn.y}));

  // The shades darken the view's edges: each stretches to reach past them, or a tall window shows where one ends.
  // The fight's view is the wider one, so both are fitted to it.
  const float widest = std::max({camera.fieldOfView, fightFieldOfView, mapFieldOfView});
  for (const char* name : {"eyeShade", "eyeShade_battle"}) {
    const Ref<Node> shade = camera.node->Find(name);
    if (!shade) continue;
    const Ref<SpriteRenderer> sprite = shade->Get<SpriteRenderer>();
    const Vec2 size = glm::max(sprite->size, Vec2(0.01f));
    const Vec2 reach =
        2.f * camera.HalfViewAt(shade->LocalPosition().z) * (widest / camera.fieldOfView) * kBackgroundMargin;
    shade->localScale = {std::max(1.f, reach.x / size.x), std::max(1.f, reach.y / size.y), 1};
  }
}

void MapFlow::InitMap() {
  MapConfig& map = *game.mapConfig;
  if (mapToLoad.empty()) {
    map.LoadMap(map.library.Id2MapData_map()[kTownMapId], false, true);
    MapBuildAni(kTownMapId);
  } else {
    map.LoadMap(mapToLoad, false, true);
    MapBuildAni(kLooseMapId);
  }
}

void MapFlow::TpMap(int mapid, MapIsland island, bool forceNotReset, std::string chapter) {
  // Until the screen is covered the old map is still there, and another tap would teleport again.
  clickBlock = true;
  SetMapClickable(false);
  if (island == MapIsland::起始房间) {
    game.events->event2SavePoint_temp.Clear();
    const List<int> rooms = game.mapConfig->library.Id2MapData_absStart().Keys();
    mapid = rooms[Random::Get().Range(0, rooms.Count())];
    game.abyss->MakeNewAbyss(game.abyss->nowAbyssLevel);
  }
  game.popups->MakeSceneSwitch(1, [=, this] { SwitchMap(mapid, island, forceNotReset, chapter); });
}

void MapFlow::SwitchMap(int mapid, MapIsland island, bool forceNotReset, const std::string& chapter) {
  // Switching the world off and on ends whatever was still playing in it.
  game.roots->stage_root->SetActive(false);
  game.camera->ZoomStageCam(DefaultMapCamDis, 0, false);
  clickBlock = false;
  if (mapid == kTownMapId && island == MapIsland::主地图) {
    RunSave::ClearBattleFile();
    // A run frees much more than the town needs again.
    ReturnFreedMemory();
  }
  game.roots->stage_root->SetActive(true);

  game.mapConfig->LoadMap(game.mapConfig->library.GetMapDataList(island, chapter)[mapid], false, true);
  MapBuildAni(mapid, false, true, island, -1, -1, forceNotReset, chapter);
  if (island == MapIsland::起始房间 && !IsSimulate()) {
    game.playerData->AddItem(kAbyssTicket, -game.data->gamedata_abyssTicketReq);
    game.playerData->SaveAllToLocal();
    // The ticket and the run that it pays for are stored together, so that a quit before the map is ready loses
    // neither. Without an animation the map is built by now.
    game.runSave->SaveBattleFile("进入深渊地图");
  } else if (mapid != kTownMapId) {
    // So is the map that a portal leads to: a quit before its first stop comes back to it, not to the map before.
    game.runSave->SaveBattleFile("进入关卡地图");
  }
}

void MapFlow::MapBuildAni(int targetMapId, bool withAni, bool withCam, MapIsland mapIsland, int pointX, int pointY,
                          bool forceNotReset, std::string chapter) {
  game.StartRoutine(
      MapBuildStart(targetMapId, withAni, withCam, mapIsland, pointX, pointY, forceNotReset, std::move(chapter)));
}

Routine MapFlow::MapBuildStart(int targetMapId, bool withAni, bool withCam, MapIsland mapIsland, int pointX, int pointY,
                               bool forceNotReset, std::string chapter) {
  MapConfig& map = *game.mapConfig;
  const bool hasPoint = pointX != -1 && pointY != -1;
  const bool resetTotal = !withAni && !hasPoint && !forceNotReset;
  SetDungeonMode(targetMapId, resetTotal, mapIsland, chapter);
  if (withCam) {
    game.mapHero->PrepareForNewMap();
    game.roots->stageCam->fieldOfView = mapFieldOfView + kArrivalZoom;
  }

  SetMapClickable(false);
  const List<MapTilePtr> records = map.tile2MapData.Values();
  if (targetMapId == kTownMapId || map.nowMapId >= MapConfig::AbyssMapIdGap) {
    for (const MapTilePtr& record : records) record->LightUp(false);
  } else {
    for (const MapTilePtr& record : records) HideUnderClearFog(*record->tile);
    for (const MapTilePtr& record : records) {
      if (withAni) co_yield NextFrame();
      // Another map may have taken this one's place meanwhile.
      if (!record->tile->spr) co_return;
      FadeTileIn(*record->tile);
    }
    if (withAni) co_yield NextFrame();
  }
  if (withAni) co_yield NextFrame();

  const MapTilePtr start = hasPoint ? map.GetMapData({pointX, pointY}) : map.GetStartTile();
  if (withCam && start) game.mapHero->AppearAt(*start->tile);
  LightStartTowers();
  SyncServerMailRedDotData::CloseRedDot(!game.playerData->Chapter0Over());
  if (!withCam) {
    SetMapClickable(true);
    co_return;
  }

  const bool begins = resetTotal && targetMapId != kTownMapId;
  if (begins) BeginRun();
  game.sound->Bgm_Play(map.startBgm, BgmType::MapBgm);
  ApplySavedKeys();
  if (withAni) co_yield WaitRealSeconds(0.5f);
  ZoomIn(begins);
}

void MapFlow::SetDungeonMode(int targetMapID, bool resetTotal, MapIsland mapIsland, const std::string& chapter) {
  const bool town = targetMapID == kTownMapId;
  game.mapConfig->nowChapter = chapter;
  game.mapConfig->nowMapId = targetMapID + (mapIsland == MapIsland::起始房间 ? MapConfig::AbyssMapIdGap : 0);
  game.roots->dungeonCtn->SetActive(!town);
  game.runeBar->root_runeGroupCtn->SetActive(!town);
  game.roots->mainTownCtn->SetActive(town);
  if (town) game.rewards->SettlePlayerLevel();
  StatisticsCollector::RecordEnterMenu(town ? VT_GlobalStage::mainTown : VT_GlobalStage::dungeon, targetMapID);

  if (resetTotal) {
    game.run->ResetTotal(true);
    game.runStatistics->InitDungeonStatisticsData();
    game.events->event2SavePoint_temp.Clear();
  }
  if (!town) {
    CheckActiveAbyssBossHintBtn();
    game.run->oriSeed = RunState::GetNewSeed();
    game.statusBars->CharaProfile_Refresh();
  }
  game.playerData->SaveAllToLocal();
  stage_redot_root->SetActive(town);
  FetchMailIds();
}

void MapFlow::LightStartTowers() {
  MapConfig& map = *game.mapConfig;
  for (const MapTilePtr& record : map.tile2MapData.Values()) {
    if (record->type == MapEventType::灯塔)
      map.LightUpFromPoint(record->hexPoint, MapLightTower(record->Info()).startDis - 1);
  }
}

void MapFlow::BeginRun() {
  RunState& run = *game.run;
  game.runes->TriRuneEvent(RuneEvent::关卡地图构建完成时);
  for (const RunePtr& talent : List(run.nowRuneList_runeTree)) talent->TriRuneEvent_Tree(RuneEvent::关卡地图构建完成时);

  const std::string startRarity = run.GetBlackBoard(Rune::Key_GetRuneOnStart);
  const int runeId = startRarity.empty() ? 0 : game.runeShop->RollRandomRuneWithRare(RuneRare(ParseInt(startRarity)));
  if (runeId != 0 && game.data->id2RuneDataDic.Contains(runeId)) {
    run.AddRune(std::make_shared<Rune>(runeId, RuneType::通用饰品), true);
  }
  run.charaHp = run.CharaHpMax();
  run.RefreshPlayerHpTmp();
}

void MapFlow::ApplySavedKeys() {
  List<std::string> applied;
  for (const KeyReplacement& queued : List(game.mapConfig->key2TileReplaceList)) {
    if (game.playerData->HasGameKey(queued.key) && applied.AddUnique(queued.key)) {
      game.mapKeys->MapAddKey(queued.key, true, false, false);
    }
  }
}

void MapFlow::ZoomIn(bool runBegins) {
  const auto zoom = [this](const DoTweenClip& clip) {
    // The first fight begins during this zoom, and its stage has its own field of view.
    if (game.roots->stage_fight) return;
    game.roots->stageCam->fieldOfView =
        mapFieldOfView + kArrivalZoom * (1 - Ease(EaseType::Overshoot, clip.Progress()));
  };
  SwitchRealTimeUpdate(DoUpdate(game.node, zoom, kArrivalSeconds, [this, runBegins] { OnMapReady(runBegins); }));
}

void MapFlow::OnMapReady(bool runBegins) {
  if (!game.roots->stage_fight) game.roots->stageCam->fieldOfView = mapFieldOfView;
  SetMapClickable(true);
  if (IsAbyssBossAhead()) game.abyssHint->OpenAbyssHint(true);
  if (game.mapConfig->IsAbyssMap()) {
    game.runSave->SaveBattleFile("进入深渊地图");
  } else if (runBegins && !game.roots->stage_fight) {
    // A run is stored as soon as it can be played, with what its start gave: a quit before its first stop would
    // otherwise lose it. The opening's first map is already in its first fight here, whose end stores the run.
    game.runSave->SaveBattleFile("进入关卡地图");
  }
  Invoke(std::exchange(whenReady, {}));
}

void MapFlow::SetMapClickable(bool clickable) {
  for (const auto& [point, tile] : game.mapConfig->hex2TileDic) tile->Box()->SetEnabled(clickable);
}

bool MapFlow::IsAbyssBossAhead() const {
  return game.mapConfig->nowMapId == MapConfig::AbyssMapId &&
         game.abyss->enemyKilled < game.abyss->nowPlatform * AbyssConfig::BossFreq;
}

void MapFlow::CheckActiveAbyssBossHintBtn() {
  const Ref<Node> button = game.roots->dungeonCtn->Find("upBar/btn_abyssInfo");
  const float scale = game.screenFit->CappedScale();
  button->SetActive(IsAbyssBossAhead());
  button->anchoredPosition = {-scale, -0.5f * scale};
  button->SetScale(scale);
}

}  // namespace quennet
