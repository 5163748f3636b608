// Entering the game.
#include "engine/render/graphic.h"
#include "engine/services/application.h"
#include "engine/services/resources.h"
#include "framework/tween/do_tween_config.h"
#include "framework/tween/tweens.h"
#include "game/battle/enemy_view.h"
#include "game/battle/fight.h"
#include "game/battle/mid_bar.h"
#include "game/battle/score_board.h"
#include "game/collection/gacha/chara_gacha_panel.h"
#include "game/collection/gacha/rune_gacha_panel.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/core/game_main.h"
#include "game/core/main_loop.h"
#include "game/core/opening_steps.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/profile.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/stage_camera.h"
#include "game/core/town_bars.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/events/event_flow.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/status_bars.h"
#include "game/online/reports/error_reports.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/shell/achieve_panel.h"
#include "game/shell/config_window.h"
#include "game/shell/tasks/task_mgr.h"
#include "game/shell/tasks/task_panel.h"
#include "game/shell/tutorial.h"

namespace quennet {
namespace {

constexpr int kFirstMapId = 1;
constexpr const char* kFirstStageId = "0_0";
/// How long the screen stays black before the first fight, and how long the black takes to lift.
constexpr float kOpeningBlackSeconds = 0.5f;

}  // namespace

void MainLoop::Enter() {
  // Tweens may only advance while the application has focus. The handler is registered under
  // `this`, the handle by which Leave removes it again.
  Application::Get().focusChanged.Add([](bool focused) { Tweens::Instance()->dotweenUpdatable = focused; }, this);
  // Hooked up before the profile is loaded, so that entries logged during loading and set-up reach
  // the reports as well.
  logHook.emplace([this](const LogEntry& entry) { game.reports->OnLog(entry); });

  // The profile comes first: ChooseWayIn further down asks it whether the tutorial is over.
  game.profile->LoadPlayerData();
  // The panels are set up before ChooseWayIn, which can bring up the town or a pop-up within the
  // same call.
  InitUI();
  game.screenFit->RefreshScreenFit();
  game.localization->_refresh_locale();
  game.localization->RefreshLocalization();
  game.camera->mapCamFollow = game.roots->map_player;
  game.map->ActiveEnemyStage(false);
  // This may return with nothing decided yet: if the player is asked about a saved run, the answer
  // arrives later through a callback, while HasStart and the tasks are set up at once.
  ChooseWayIn();
  game.HasStart = true;
  TaskMgr::Instance()->OnInit();
}

void MainLoop::Leave() {
  logHook.reset();
  // On shutdown the application may be gone before the main loop, so it is looked for before the
  // handler is removed.
  if (Application::Exists()) Application::Get().focusChanged.Remove(this);
}

void MainLoop::InitUI() {
  game.enemy->InitEnemyBar();
  game.runeBar->InitRune();
  game.runeDetail->InitRuneDetailUI();
  game.midBar->InitMidBar();
  game.scoreBoard->InitDamagePerform();
  game.config->InitConfig();
  game.tutorial->InitTutorial();
  game.reports->InitErrorPanel();
  game.events->InitEvent();
  game.RuneBagCtn->OnInit();
  game.statusBars->InitDungeonUI();
  game.runeGacha->InitRuneGachaPanel();
  game.CharaGachaCtn->OnInit();
  game.universalTaskCtn->OnInit();
  game.achievePanel->InitAchieveUI();
  game.townBars->Init();
  newVersionNotice.Init();
}

// Either key is enough. PlayerData::HasProgress looks for the same two in a stored text, so a
// change here belongs there too.
bool MainLoop::IsTutorialOver() const { return game.playerData->Chapter0Over() || game.playerData->CharaOpen(); }

// Without a saved run the game starts afresh. With one, a player still in the tutorial goes
// straight back into it, and any other is asked whether to continue or give it up.
void MainLoop::ChooseWayIn() {
  const std::string savedRun = RunSave::GetSavedBattle();
  if (savedRun.empty()) return StartAfresh();
  if (!IsTutorialOver()) return Resume(savedRun);

  const auto giveUp = [this] {
    // The file goes first, so that the run given up is not offered again at the next start.
    RunSave::ClearBattleFile();
    StartAfresh();
  };
  // The buttons say what they do: the second one loses the run.
  game.popups->CallHintPopwindow({.title = Tr("saveBattle_heading"),
                                  .descBefore = Tr("saveBattle_title"),
                                  .confirmTxt = Tr("bag_continue"),
                                  .cancelTxt = Tr("config_exitBattle"),
                                  .confirmCallback = [this, savedRun] { Resume(savedRun); },
                                  .cancelCallback = giveUp,
                                  .isBlock = true});
}

void MainLoop::Resume(const std::string& savedRun) {
  // Within the tutorial the map's ready callback carries on with the opening's stored step. It is
  // set before the load, so that it is in place however soon the map is ready.
  if (!IsTutorialOver()) game.map->whenReady = [this] { GoOnWithOpening(game); };
  if (!game.runSave->LoadBattleFile(savedRun)) {
    // A failed load takes the callback back, or it could go off on the map of the fresh start that
    // follows.
    game.map->whenReady = {};
    game.popups->Tell(Tr("save_runDamaged"), [this] { StartAfresh(); });
  }
}

// During the tutorial there is no town to go to yet, so a fresh start means the first fight, and
// entering the menu is recorded only on the other path.
void MainLoop::StartAfresh() {
  if (!IsTutorialOver()) return StartFirstFight();
  game.map->InitMap();
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::mainTown);
}

void MainLoop::StartFirstFight() {
  const Ref<Node> mask = Instantiate(Resources::Get().LoadTemplate("Vfx/vfx_blackMask"), game.roots->vfx_pool);
  // The mask stays fully black for 0.5 s, then fades for another 0.5 s, so the view is clear about
  // one second after the call. Map and fight are started in the same callback as the fade, and the
  // mask is destroyed when the fade ends.
  DoTweenConfig::DoDelay(game.node, kOpeningBlackSeconds, [this, mask] {
    DoTweenConfig::DoGraphicAlpha(mask->Get<Graphic>(), 1, 0, kOpeningBlackSeconds, EaseType::DecelerateStrongly,
                                  [mask] { Destroy(mask); });
    game.mapConfig->LoadMap(game.mapConfig->library.Id2MapData_map()[kFirstMapId], false, true);
    game.map->MapBuildAni(kFirstMapId);
    game.fight->StartFight(kFirstStageId);
    // Cleared last, so that the list is empty whatever the calls above have put into it.
    game.run->charaSkillList.Clear();
  });
}

}  // namespace quennet
