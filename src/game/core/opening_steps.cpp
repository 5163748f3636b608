#include "game/core/opening_steps.h"

#include "framework/cutscene/cut_scene_mgr.h"
#include "game/battle/battle_types.h"
#include "game/core/cut_commands.h"
#include "game/core/game_main.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"

namespace quennet {
namespace {

/// The run's blackboard holds the step, so that the save's format stays as it is.
constexpr const char* kStepKey = "opening_step";
constexpr const char* kOwl = "owl";
constexpr const char* kWalk = "walk";
/// The cell a little up the first map's road that the camera looks at while the owl comes, with the hero below it and
/// the portal beyond, and how fast it turns there.
constexpr Vec2 kRoadCell{8, 3};
constexpr float kRoadHalflife = 0.3f;

}  // namespace

void StoreOpeningStep(GameMain& game, OpeningStep next, std::string_view label) {
  game.run->SetBlackBoard(kStepKey, next == OpeningStep::owl ? kOwl : kWalk);
  game.runSave->SaveBattleFile(label);
}

void StartWalkLesson(GameMain& game) {
  game.run->DeleteBlackBoard(kStepKey);
  CutSceneMgr::Instance()->playCutScene("Cuts/Chapter_0/Cut_0_4");
}

void GoOnWithOpening(GameMain& game) {
  const std::string step = game.run->GetBlackBoard(kStepKey);
  if (step == kOwl) {
    // The owl comes over the first map, not over the fight's stage: the camera looks up the road as the tour that
    // follows her shop does, and that tour lets it go. Her shop leads on to the tour as it does after the first fight,
    // which is not stored.
    game.cutCommands->camSetMapFollowCellHL(kRoadCell.x, kRoadCell.y, kRoadHalflife);
    game.run->nowFightStageId = kFirstFightStage;
    CutSceneMgr::Instance()->playCutScene("Cuts/Chapter_0/Cut_0_3");
  } else if (step == kWalk) {
    StartWalkLesson(game);
  }
}

}  // namespace quennet
