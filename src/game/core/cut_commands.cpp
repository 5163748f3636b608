/*
 * Binds the names that cut-scene scripts call to actions in the game. Register fills the table
 * group by group, and a script later runs an entry by its name. Numbers arrive as floats, so ids
 * and cells are truncated to integers, and a flag counts as on when it is above zero. The table's
 * functions look up the game's parts through Game() when they run, not when they are registered.
 * The camera commands are members, as game code calls them too.
 */
#include "game/core/cut_commands.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/effects/particles.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/canvas.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/damage_performance.h"
#include "game/battle/fight.h"
#include "game/battle/fight_drops.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/json_fields.h"
#include "game/events/event_effects.h"
#include "game/events/event_flow.h"
#include "game/map/map_config.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/shell/tutorial.h"
#include "game/shops/rune_shop.h"

namespace quennet {
namespace {

// Drops the fraction: (12.7, 6.2) gives the cell (12, 6).
HexPoint Cell(float px, float py) { return {TruncateToInt(px), TruncateToInt(py)}; }

/// A script that names a missing node goes on without it.
void WithNode(const std::string& name, const std::function<void(Node&)>& action) {
  if (const Ref<Node> node = CutSceneMgr::FindGoByName(name)) return action(*node);
  WarnMissing("node " + name);
}

/// Those that are active, in the tree of a node that need not exist.
template <class T>
List<Ref<T>> AllUnder(const std::string& name) {
  // Unlike WithNode, a missing node gives an empty list and no warning, so the loops over it
  // simply do nothing.
  const Ref<Node> node = CutSceneMgr::FindGoByName(name);
  return node ? node->AllInTree<T>(Search::ActiveOnly) : List<Ref<T>>();
}

// Switches the direct children only; the named node keeps its own state, so if it is inactive
// itself, its children stay hidden.
void SetChildrenActive(const std::string& name, bool active) {
  WithNode(name, [active](Node& node) {
    for (const Ref<Node>& child : node.Children()) child->SetActive(active);
  });
}

void stopPs(const std::string& name) {
  WithNode(name, [](Node& node) {
    // A node without a particle system is passed over in silence; only a missing node is warned
    // about.
    if (const Ref<ParticleSystem> particles = node.TryGet<ParticleSystem>()) particles->Stop();
  });
}

void allShake(float range, float time) {
  for (const char* layer : {"FG", "BG"}) {
    for (const Ref<SpriteRenderer>& sprite : AllUnder<SpriteRenderer>(layer)) {
      DoTweenConfig::DoShake(sprite->node, range, sprite->node->LocalPosition(), time);
    }
  }
}

void allRockShake() {
  for (const Ref<Skeleton>& rock : AllUnder<Skeleton>("opProps")) {
    // A rock that is in its "Play" animation is left to it; the others start "Play2" at one and a
    // half times the speed.
    if (rock->CurrentName() == "Play") continue;
    rock->Play("Play2");
    rock->timeScale = 1.5f;
  }
}

void bgmPlay(const std::string& bgmEvent) {
  // Scripts may leave the prefix out: "/town" becomes "event:/town", while "event:/town" stays as
  // it is.
  const std::string path = bgmEvent.starts_with("event:") ? bgmEvent : "event:" + bgmEvent;
  try {
    Game().sound->Bgm_Play(path, BgmType::Others);
    // Playing may also fail without an exception, leaving an invalid handle. Failing here sends
    // both cases to the one warning below, and the script goes on without the music.
    if (!Game().sound->bgmPlaying.IsValid()) Fail("there is no such event");
  } catch (const std::exception& error) {
    Log::Warning("failed to play bgm [{}]: {}", path, error.what());
  }
}

void deleteAllGrayCardsFromDeck() {
  RunState& run = *Game().run;
  const int countBefore = run.card_all.Count();
  // The index moves on only past a card that is kept. After a removal another card may stand at
  // the same index, and it has to be checked too.
  for (int i = 0; i < run.card_all.Count();) {
    if (run.GetCardData(run.card_all[i])->elementType == CardElementType::length) {
      // The deck comes first, while card_all[i] still names this card; after the swap it would
      // name another one or lie past the end.
      run.card_deck.Remove(run.card_all[i]);
      StaticConfig::SwapRemoveAt(run.card_all, i);
    } else {
      ++i;
    }
  }
  if (run.card_all.Count() < countBefore) run.RefreshDeckNumTmp();
}

void camDoZoomStageCamRel(float dYZoom, float dZZoom, float duration, float easeType) {
  // The offset is given along the camera's own axes, so a tilted camera moves along its own up and
  // forward directions, not the world's.
  const Vec3 offset = Game().roots->stageCam->node->TransformVector({0, dYZoom, dZZoom});
  DoTweenConfig::DoMoveStageCamRelative(offset, duration, static_cast<EaseType>(TruncateToInt(easeType)));
}

void sendStat(float type, float state) {
  // Capped at 16 bits, so that a large state cannot run into the bits of the type.
  const auto half = [](float value) { return std::min<int64_t>(TruncateToInt64(value), 0xFFFF); };
  // The type takes the high half and the state the low one: type 3 with state 5 gives 3 * 65536 +
  // 5 = 196613.
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::cutScene, half(state) | half(type) << 16);
}

void openShop(float id) {
  // Shops are keyed by the id as text, so 7.0 becomes "7". The shop's data is set before the shop
  // opens.
  Game().runeShop->nowShopData = Game().data->id2ShopDataDic[std::to_string(TruncateToInt(id))].get();
  Game().runeShop->OpenShop(true, true, false);
}

// Register is static and has no object to bind, so the entries reach the live one through this.
CutCommands& Own() { return *Game().cutCommands; }

void AddStageCommands(CutCommandTable& table) {
  table.Add("bgmPlay", bgmPlay);
  table.Add("bgmStop", [] { Game().sound->Bgm_Play("", BgmType::Others); });
  table.Add("activateChilds", [](const std::string& name) { SetChildrenActive(name, true); });
  table.Add("deactivateChilds", [](const std::string& name) { SetChildrenActive(name, false); });
  table.Add("stopPs", stopPs);
  table.Add("allShake", allShake);
  table.Add("allRockShake", allRockShake);
  table.Add("blackMask", [] { Game().eventEffects->MakeBlackMask1s(); });
  table.Add("sendStat", sendStat);
}

void AddCameraCommands(CutCommandTable& table) {
  table.Add("camSetMapFollow", [](const std::string& name) {
    // The camera keeps this target until another follow command replaces it or camResetMapFollow
    // clears it.
    WithNode(name, [](Node& node) { Game().camera->mapCamFollowOverride = &node; });
  });
  table.Add("camSetMapFollowCell", [](float px, float py) { Own().camSetMapFollowCell(px, py); });
  table.Add("camSetMapFollowCellHL",
            [](float px, float py, float halflife) { Own().camSetMapFollowCellHL(px, py, halflife); });
  table.Add("camResetMapFollow", [] { Own().camResetMapFollow(); });
  table.Add("camZoomRel", [](float dZoom, float halflife) { Own().camZoomRel(dZoom, halflife); });
  table.Add("camShake", [](float intensity) { Own().camShake(intensity); });
  table.Add("camDoZoomStageCamRel", camDoZoomStageCamRel);
}

void AddFightCommands(CutCommandTable& table) {
  table.Add("showFightUIThenDrawCards", [] { Game().fight->OnShowFightUIThenDrawCards(); });
  table.Add("enableClickOnCard", [] {
    Log::Info("enableClickOnCard: true");
    Game().hand->canClickOnCard = true;
  });
  table.Add("refreshPlayerHpBarPos", [] { Game().heroHp->RefreshPlayerHpBarPos(); });
  // Only made transparent: the bar's node stays active.
  table.Add("hidePlayerHpBar", [] { Game().heroHp->root_playerHp->Get<CanvasGroup>()->alpha = 0; });
  table.Add("deleteAllGrayCardsFromDeck", deleteAllGrayCardsFromDeck);
  table.Add("lockEnemyHp", [](float toLock) { Game().run->lockEnemyHpToGt1 = toLock > 0; });
  // This entry and the two after it change nothing; they return a bool to the script.
  table.Add("inDmgPerformance", [] { return Game().performance->IsInDmgPerformace(); });
  table.Add("hasCardSelected", [] { return !Game().run->card_played.Empty(); });
  table.Add("isDrawingCard", [] { return Game().hand->drawingCard; });
}

void AddMapCommands(CutCommandTable& table) {
  table.Add("returnMainTown", [] { Game().drops->ReturnMainTown(true); });
  table.Add("openEvent", [](float id) { Game().events->OpenEvent(true, TruncateToInt(id)); });
  table.Add("openShop", openShop);
  table.Add("playerGotoTile", [](float px, float py) { Game().mapHero->Map_ClickMapGrid_AtHexPoint(Cell(px, py)); });
  table.Add("mapAddKey", [](const std::string& key) { Game().mapKeys->MapAddKey(key); });
}

void AddTutorialCommands(CutCommandTable& table) {
  // In a script '#' starts a comment, so the steps stand between '|'.
  table.Add("openTutorial",
            [](const std::string& steps) { Game().tutorial->OpenTutorialHighlight(true, Replace(steps, "|", "#")); });
  table.Add("closeTutorial", [] { Game().tutorial->OpenTutorialHighlight(false); });
  table.Add("doNextTutorial", [] { Game().tutorial->DoNextTutorial(); });
  table.Add("setTutorialCanFullClick", [](float canClick) { Game().tutorial->SetTutorialCanFullClick(canClick > 0); });
  table.Add("inTutorial", [] { return Game().tutorial->IsTutorialOpen(); });
}

}  // namespace

// The last group is a private member because its effects are defined in cut_effects.cpp, out of
// reach of the helpers above.
void CutCommands::Register(CutCommandTable& table) {
  AddStageCommands(table);
  AddCameraCommands(table);
  AddFightCommands(table);
  AddMapCommands(table);
  AddTutorialCommands(table);
  AddEffectCommands(table);
}

void CutCommands::camShake(float intensity) { game.camera->SetStageCamShake(intensity); }

void CutCommands::camZoomRel(float dZoom, float halflife) { game.camera->ZoomStageCam(dZoom, halflife, true); }

// For a cell that the map lacks, the camera keeps its present target and the result is false.
bool CutCommands::camSetMapFollowCell(float px, float py) {
  const TilePtr tile = game.mapConfig->hex2TileDic.GetOr(Cell(px, py));
  if (tile) game.camera->mapCamFollowOverride = tile->Ground()->node;
  return tile != nullptr;
}

void CutCommands::camSetMapFollowCellHL(float px, float py, float halflife) {
  // The half-life changes only if the cell was found, so a wrong cell leaves both the target and
  // the pace of the camera alone.
  if (camSetMapFollowCell(px, py)) game.camera->SetMapCamFollowHalflife(halflife);
}

void CutCommands::camResetMapFollow() {
  game.camera->mapCamFollowOverride = nullptr;
  // A half-life set by camSetMapFollowCellHL outlasts its target. Without this line the next
  // camSetMapFollowCell, which sets none, would go on at that pace.
  game.camera->SetMapCamFollowHalflife(DEFAULT_MAP_CAM_FOLLOW_HL);
}

}  // namespace quennet
