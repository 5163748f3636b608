/*
 * Moves the hero and the stage camera between their resting places in a fight and the closer view
 * used while cards are selected. Targets are offsets from fixed resting values, so interrupted
 * moves never add up.
 */
#include "game/battle/fight_moves.h"

#include "engine/render/camera.h"
#include "engine/skeleton/skeleton.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/hero_hp.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/core/stage_camera.h"
#include "game/core/tuning.h"
#include "game/map/map_hero.h"

namespace quennet {

using namespace DoTweenConfig;

void FightMoves::LeanIn() {
  DoMoveStageCam(BattleDfts_stageCamPos, BattleDfts_stageCamPos + Vec3(0, -4, 3.5f), kTime, EaseType::Bounce);
  TurnCamera(BattleDfts_stageCamRot + Vec3(-10, 0, 0), kTime, kEaseOut);
  MoveHero({0, 0, 1.7f}, kTime, kEaseOut);
}

void FightMoves::CameraReset() {
  // The hero comes last, so that his bar is placed by where the camera ends up.
  DoMoveStageCam(game.camera->StageCamPos(), BattleDfts_stageCamPos, kTime, EaseType::Bounce);
  TurnCamera(BattleDfts_stageCamRot, kTime, kEaseOut);
  MoveHero({0, 0, 0}, kTime, kEaseOut);
}

void FightMoves::MoveHero(Vec3 offset, float seconds, EaseType ease, Action onEnd) {
  const Ref<Node> hero = game.roots->map_player;
  // The running move is stopped first, or two tasks would pull at the same node. The new one
  // starts from wherever the hero stands.
  Stop(_battle_playerMoveTask);
  _battle_playerMoveTask =
      DoMove(hero, hero->LocalPosition(), BattleDfts_playerPos + offset, seconds, ease, std::move(onEnd));
  _battle_playerMoveTask->clips[0]->invoke = [this](DoTweenClip&) { game.heroHp->RefreshPlayerHpBarPos(); };
}

void FightMoves::TurnCamera(Vec3 toAngles, float seconds, EaseType ease) {
  const Ref<Node> camera = game.roots->stageCam->node;
  // The short way round: an angle just below 0 reads as nearly 360.
  Vec3 from = camera->EulerAngles();
  // Shifts each angle by whole turns until it is within half a turn of its target: from 350 to
  // -10, the start becomes -10 and the camera stays still instead of spinning round.
  from -= glm::round((from - toAngles) / 360.f) * 360.f;
  Stop(_battle_camRotTask);
  _battle_camRotTask = DoRotate(camera, from, toAngles, seconds, ease);
}

void FightMoves::HeroActs(std::string_view animation) {
  const Ref<Skeleton> hero = game.mapHero->map_player_spine();
  hero->timeScale = 1;
  hero->PlayThenLoop(animation, "Idle-1");
}

}  // namespace quennet
