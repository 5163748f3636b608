/*
 * Carries out one frame of the entered game, called from GameMain::OnUpdate after the tweens once
 * HasStart is set. Views and the camera are updated first, then input goes either to the fight or
 * to the map, and the hero's movement follows so that it acts on this frame's clicks. Troubles
 * with storage and servers are gathered last and passed to the popups as translated texts.
 */
#include "game/core/main_loop.h"

#include "base/text.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/services/time.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/resources/res_mgr.h"
#include "game/battle/card_views.h"
#include "game/battle/damage_performance.h"
#include "game/battle/enemy_view.h"
#include "game/battle/fight.h"
#include "game/battle/hero_hp.h"
#include "game/battle/replay.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/stage_camera.h"
#include "game/data/local_string.h"
#include "game/map/map_hero.h"
#include "game/online/account/user_mgr.h"
#include "game/online/net/server_setting.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/shell/tutorial.h"
#include "host/android_sdk_manager.h"

namespace quennet {
namespace {

// The wait restarts in full after each click, so at 60 frames a second a held press clicks about
// every six frames.
constexpr float kMapClickRepeatSeconds = 0.1f;
constexpr float kTapReach = 100;

const char* MessageKey(Prefs::Trouble trouble) {
  switch (trouble) {
    case Prefs::Trouble::RestoredFromBackup: return "save_restoredFromBackup";
    case Prefs::Trouble::StartedAfresh: return "save_startedAfresh";
    case Prefs::Trouble::DiskFull: return "save_diskFull";
    case Prefs::Trouble::DamagedOnFullDisk: return "save_damagedOnFullDisk";
    // Leaves the switch for the return below, which also serves any value without a case. With no
    // default label, compilers can warn when a new Trouble is not handled.
    case Prefs::Trouble::CannotWrite: break;
  }
  return "save_cannotWrite";
}

const char* MessageKey(ResMgr::Trouble trouble) {
  return trouble == ResMgr::Trouble::DiskFull ? "files_diskFull" : "files_cannotWrite";
}

}  // namespace

void MainLoop::Update(float deltaTime) {
  game.screenFit->UpdateScreenFit();
  game.cardViews->UpdateCardItem(deltaTime);
  game.runeBar->UpdateUpBarRune(deltaTime);
  game.runeDetail->CloseForPressElsewhere();
  game.fight->UpdateOnStartFight();
  game.performance->UpdateDmgPerform(deltaTime);
  game.enemy->UpdateEnemyHpBar(deltaTime);
  game.replay->UpdatePlayBack(deltaTime);
  game.camera->UpdateCam();
  game.mapHero->RememberView();
  game.mapHero->WatchPanelPress();

  if (game.roots->stage_fight) {
    UpdateFightInput();
  } else {
    UpdateMapInput(deltaTime);
  }
  // Takes unscaled time, as KeepThemInView does, so a change of game speed does not alter its
  // pace.
  game.tutorial->Update(Time::Get().unscaledDeltaTime);
  game.mapHero->Map_UpdatePlayerMove(deltaTime);
  game.mapHero->ShowFiguresBehindHim();
  game.mapHero->KeepThemInView(Time::Get().unscaledDeltaTime);
  game.heroHp->PlaceRisingNumbers();

  YorvuUserMgr::Instance()->UpdatePeriodicSync();
  newVersionNotice.Update();
  ReportStorageTrouble();
  ReportServerTrouble();
  game.popups->TellWaiting();
}

void MainLoop::UpdateMapInput(float deltaTime) {
  const Input& input = Input::Get();
  // Runs down even while nothing is pressed, and stops once it reaches zero or less.
  if (clickGridCd > 0) clickGridCd -= deltaTime;
  // A press's first frame is its tap, not a repeat of the press before.
  if (clickGridCd <= 0 && input.IsHeld() && !input.WentDown()) {
    clickGridCd = kMapClickRepeatSeconds;
    game.mapHero->Map_ClickMapGrid(false);
  }
  // A new press clicks at once, whatever is left of the wait, and restarts it so that the first
  // repeat comes a full interval later.
  if (input.WentDown()) {
    clickGridCd = kMapClickRepeatSeconds;
    game.mapHero->Map_ClickMapGrid(true);
  }
  if (input.WentUp()) game.mapHero->LiftFromMap();
}

/// A tap on the hero lists the hero's skills.
void MainLoop::UpdateFightInput() {
  const Input& input = Input::Get();
  // Only the frame in which the press begins counts, so holding a finger on the hero does not open
  // the list again.
  if (!input.WentDown() || game.performance->IsInDmgPerformace() || !game.playerData->CharaOpen()) return;
  if (GameMain::IsPointerOverUIObject(input.pointerPosition) || CutSceneMgr::Instance()->Playing()) return;
  // A tap that closes a tooltip lands on the tooltip's veil, which lies over the hero too: it only closes.
  if (PointerRouter::Get().PressLiftedVeil()) return;

  const List<RaycastHit> hits = RaycastAll(game.roots->stageCam->ScreenPointToRay(input.pointerPosition), kTapReach);
  // Every hit along the ray is examined, not just the nearest, so another object in front of the
  // hero does not block the tap.
  if (hits.Any([this](const RaycastHit& hit) { return hit.node == game.roots->map_player; })) {
    game.navigation->OpenCharaDetail_skill(true, game.run->nowCharaId);
  }
}

void MainLoop::ReportStorageTrouble() {
  // Both troubles are fetched before anything is told, because the second message depends on the
  // first.
  const auto saves = Prefs::Get().TakeTrouble();
  const auto files = ResMgr::Instance()->TakeTrouble();
  if (saves) game.popups->Tell(Tr(MessageKey(*saves)));
  // A full disk is told once.
  const bool toldFull = (saves == Prefs::Trouble::DiskFull || saves == Prefs::Trouble::DamagedOnFullDisk) &&
                        files == ResMgr::Trouble::DiskFull;
  if (files && !toldFull) game.popups->Tell(Tr(MessageKey(*files)));
  const std::string account = AndroidSdkManager::Instance()->TakeAccountNotice();
  if (!account.empty()) game.popups->Tell(Tr(account, Application::Get().dataFolder.string()));
}

void MainLoop::ReportServerTrouble() {
  // What became of the account's sign-in decides what may be said of it.
  using enum YorvuUserMgr::LoginState;
  const YorvuUserMgr::LoginState login = YorvuUserMgr::Instance()->_loginState;
  // Returns before TakeNotices, so the notices stay where they are until the sign-in has ended.
  if (login == LoggingIn) return;
  const List<ServerSetting::Notice> notices = ServerSetting::Instance()->TakeNotices();
  if (notices.Empty()) return;
  const bool signedOut = login == None || login == LogInFailed_Offline || login == LogInFailed_Guest;
  List<std::string> texts;
  // The pair is copied, so changing key leaves the list as it was.
  for (auto [key, file] : notices) {
    // The progress goes to an account only once one is signed in.
    if (key == "online_serverStoreDamaged" && signedOut) key = "online_serverStoreDamagedSignedOut";
    texts.Add(file.empty() ? Tr(key) : Tr(key, file));
  }
  // All notices go out as one message, with a blank line between them.
  game.popups->Tell(Join(texts, "\n\n"));
}

}  // namespace quennet
