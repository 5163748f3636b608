// From the map into a fight, and the switch of the world between the two.
#include "engine/render/camera.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/enemy_view.h"
#include "game/battle/fight.h"
#include "game/battle/hand.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/events/event_effects.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/status_bars.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_views.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

constexpr float kDiveSeconds = 1;
/// The field of view at the end of the dive.
constexpr float kDiveFieldOfView = 10;
constexpr float kBarTravel = 10;

/// Slides a bar off the screen, and then puts it back for the return to the map.
void SlideAway(Ref<Node> bar, float distance) {
  const Vec2 home = bar->anchoredPosition;
  DoMoveAnchor(bar, home, home + Vec2(0, distance), kDiveSeconds, EaseType::Accelerate,
               [=] { bar->anchoredPosition = home; });
}

void Zoom(Ref<Camera> camera, float from, float to, float seconds, EaseType ease, Action onEnd = {}) {
  const auto step = [=](const DoTweenClip& clip) { camera->fieldOfView = Lerp(from, to, Ease(ease, clip.Progress())); };
  SwitchRealTimeUpdate(DoUpdate(camera->node, step, seconds, std::move(onEnd)));
}

}  // namespace

void MapFlow::StartFightWithAni(const std::string& stage, float delay) {
  clickBlock = true;
  // The cells too, since a reveal that ends meanwhile lifts the block.
  SetMapClickable(false);
  DoDelay(game.node, delay, [=, this] { DiveIntoFight(stage); });
}

void MapFlow::DiveIntoFight(const std::string& stage) {
  SlideAway(game.statusBars->dungeonCtn_upBar, kBarTravel);
  SlideAway(game.statusBars->dungeon_charaProfile, -kBarTravel);
  const Ref<Camera> camera = game.roots->stageCam;
  Zoom(camera, mapFieldOfView, kDiveFieldOfView, kDiveSeconds, EaseType::Accelerate,
       [=, this] { Zoom(camera, kDiveFieldOfView, fightFieldOfView, 0.1f, EaseType::Decelerate); });

  // The fight takes over while the mask is at its darkest.
  DoDelay(game.node, 0.3f, [=, this] {
    game.eventEffects->MakeBlackMask1s();
    DoDelay(game.node, 0.5f, [=, this] {
      clickBlock = false;
      SetMapClickable(true);
      game.sound->Bgm_Play("event:/bgm/battle/bgm_battle_normal", BgmType::Others);
      game.fight->StartFight(stage);
    });
  });
}

void MapFlow::ActiveEnemyStage(bool active, const std::string& stageId) {
  SceneRoots& roots = *game.roots;
  const Ref<Node> camera = roots.stageCam->node;
  for (const Ref<Node>& node :
       {stage_map_bg, game.mapConfig->mapObjRoot, game.runeBar->root_talisman, camera->Find("eyeShade")}) {
    node->SetActive(!active);
  }
  for (const Ref<Node>& node : {game.enemy->spine_enemy->node->Parent(), camera->Find("eyeShade_battle"),
                                roots.stage_root->Find("enemyStagePlatform")}) {
    node->SetActive(active);
  }
  game.enemy->slider_enemyHp->node->Get<CanvasGroup>()->alpha = 1;
  game.mapHero->SetInFight(active);
  // In a fight the gear opens the strikes, the deck and the settings, where no mail waits: its mail dot would
  // point to nothing there.
  Show(roots.btn_config, "ctn/redDot", !active);
  LayOutRuneBar(active);
  roots.stageCam->fieldOfView = active ? fightFieldOfView : mapFieldOfView;
  FitBackground();

  if (active) {
    game.hand->_drawCardRoundCount = 0;
    if (!roots.stage_fight) roots.stage_fight = Instantiate(LoadPrefabAB("Stage_" + stageId), roots.stage_root);
  } else {
    CheckActiveAbyssBossHintBtn();
    Destroy(std::exchange(roots.stage_fight, {}));
    roots.btn_config->anchoredPosition = game.screenFit->_battleCtn_config_initialAP;
  }
}

void MapFlow::LayOutRuneBar(bool forFight) {
  RuneBar& bar = *game.runeBar;
  // A longer row stays small, or its end would lie under the menu button.
  constexpr int kMostLargeSlots = 5;
  const bool large = forFight && game.run->RuneAountMax() <= kMostLargeSlots;
  for (const auto& slot : bar.runeItemList) slot->transform->SetScale(large ? 1.3f : 1);
  bar.root_rune->Get<LayoutGroup>()->spacing = {large ? 0.7f : 0.1f, 0};
  if (forFight) return;
  bar.root_rune->anchoredPosition = game.screenFit->root_rune_targetAP;
  bar.root_giftRune->anchoredPosition = game.screenFit->root_giftRune_targetAP;
}

}  // namespace quennet
