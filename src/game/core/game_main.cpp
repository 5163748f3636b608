#include "game/core/game_main.h"

#include "engine/input/pointer.h"
#include "engine/services/random.h"
#include "engine/services/resources.h"
#include "engine/services/time.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/native/korund.h"
#include "framework/sfx.h"
#include "framework/tween/tweens.h"
#include "game/battle/game_pause.h"
#include "game/core/cut_commands.h"
#include "game/core/game_launcher.h"
#include "game/core/main_loop.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/data/game_data.h"
#include "game/data/localization.h"
#include "game/online/reports/error_reports.h"
#include "game/online/statistics/statistics_collector.h"

namespace quennet {
namespace {

constexpr int kFrameRate = 60;

/// The library's rolls, which choose the rune shop's offers, follow the game's seed as every other draw does, so that a
/// seed plays the same run each time. The seed comes from a copy of the game's generator, which leaves the game's own
/// sequence as it was; it is never 0, which would have the library seed itself from the system.
uint32_t RollSeed() {
  RandomGenerator copy = Random::Get();
  return static_cast<uint32_t>(copy.Range(1, INT32_MAX));
}

void Korund_OnAwake() {
  Log::Info("Korund_OnAwake..");
  const Korund::InitParams params{.cfgData = JUtf8String(Resources::Get().LoadText("RuneCfgData")),
                                  .randSeed = RollSeed()};
  Log::Info("[korund] awake ret: {}", Korund::ToString(Korund::korund_init(&params, Korund::LogToEngineConsole)));
}

void Korund_OnDestroy() {
  const Korund::InitParams none{};
  static_cast<void>(Korund::korund_init(&none, nullptr));
}

/// Hands the framework what it needs of the game.
void ConnectFramework(GameMain& game) {
  StageCamera* camera = game.camera.get();
  Tweens::Instance()->stageCamera = {[camera] { return camera->StageCamPos(); },
                                     [camera](Vec3 position) { camera->SetStageCamPos(position); }};
  SfxMgr::Instance()->volume_sfx = game.sound->volume_sfx;
  CutSceneMgr::Instance()->cardSpine = Resources::Get().LoadRig("Card");
  CutCommands::Register(CutSceneMgr::Instance()->commands);
}

}  // namespace

void GameMain::OnAwake() {
  Time::Get().targetFrameRate = kFrameRate;
  instance = this;
  MakeTopics();
  reports->VT_OnAwake();
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::_beforeAwake);
  Korund_OnAwake();
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::_afterAwake);
  ConnectFramework(*this);
  data->InitGameData();
  localization->_refresh_locale();
  loaded = true;
}

void GameMain::OnStart() {
  if (loaded) launcher->Start();
}

void GameMain::EnterGame() {
  if (!HasStart) mainLoop->Enter();
}

void GameMain::OnUpdate() {
  const float deltaTime = Time::Get().deltaTime;
  Tweens::Instance()->UpdateDoTween(deltaTime);
  if (HasStart) mainLoop->Update(deltaTime);
}

void GameMain::OnDestroy() {
  if (mainLoop) mainLoop->Leave();
  Korund_OnDestroy();
  if (reports) reports->VT_OnDestroy();
}

void GameMain::OnTimeChange() const { pause->Apply(); }

bool GameMain::IsPointerOverUIObject(Vec2 screenPosition) {
  return static_cast<bool>(PointerRouter::Get().GraphicAt(screenPosition));
}

}  // namespace quennet
