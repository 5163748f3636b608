/*
 * Leads the player from the title into the game by one of three ways: signed in, as a guest or
 * offline. Signing in picks a server, starts the login and then follows the manager's login
 * generation in OnUpdate, which fetches the cloud save once the state reaches the sync check.
 * OnCloudSave then settles which save to enter with, and asks the player only when neither can be
 * preferred. UseServer has to come before a login, as it selects the server and allows a new
 * fetch.
 */
#include "game/online/account/title_login_panel.h"

#include "base/breadcrumb.h"
#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/services/time.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "game/core/game_launcher.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/ui_helpers.h"
#include "game/online/account/sync_choice_panel.h"
#include "game/online/account/user_mgr.h"
#include "game/online/net/server_manager.h"
#include "game/online/net/server_setting.h"
#include "game/online/panel_motion.h"

namespace quennet {
namespace {

using enum YorvuUserMgr::LoginState;
using ForceSyncType = YorvuUserMgr::ForceSyncType;

constexpr int kLowPing = 150;
constexpr int kMidPing = 500;

/// Either way the cloud copy becomes the last one known, so the first sync uploads whatever the local save then is.
void EnterWith(ForceSyncType choice, const std::string& cloudText) {
  Prefs::Get().SetInt(YorvuUserMgr::YorvuUser_CachedSyncCRCKey, YorvuUserMgr::CrcOf(cloudText));
  // Choosing the upload sends nothing here: the local text simply stays as it is.
  if (choice == ForceSyncType::Download) Prefs::Get().SetString(PlayerData::SaveFileKey, cloudText);
  Game().launcher->_proceed_to_game();
}

}  // namespace

void Title_LoginPanel::Describe(Properties& properties) {
  properties.Add("loggingInPanel", loggingInPanel);
  properties.Add("loggingInTmp", loggingInTmp);
  properties.Add("btnPlatformLogin", btnPlatformLogin);
  properties.Add("btnGuest", btnGuest);
  properties.Add("loggingInPlayOffline", loggingInPlayOffline);
  properties.Add("syncChoice", syncChoice);
  properties.Add("lowPing", lowPing);
  properties.Add("midPing", midPing);
  properties.Add("highPing", highPing);
  properties.Add("offPing", offPing);
}

void Title_LoginPanel::OnAwake() {
  OnTap(btnPlatformLogin->node, "", [this] { SignIn(); });
  OnTap(node, "serverSelect/close", [this] {
    Show(node, "serverSelect", false);
    // This only hides the panel. A login under way goes on, and OnUpdate still acts on its
    // outcome.
    loggingInPanel->SetActive(false);
  });
  OnTap(btnGuest->node, "", [this] { PlayAsGuest(); });
  OnTap(loggingInPlayOffline->node, "", [this] { PlayOffline(); });
  // After a failure, back to the ways in: with one server there is no list above to try again from.
  OnTap(loggingInPanel, "close", [this] { loggingInPanel->SetActive(false); });
}

// Servers count as the same when their addresses match, and the first index stands for them: if 0
// and 1 share an address and 2 has its own, the result is 0 and 2.
List<int> Title_LoginPanel::DistinctServers() {
  const Ref<ServerSetting> setting = ServerSetting::Instance();
  List<std::string> addresses;
  List<int> servers;
  for (const int server : serversToTest) {
    if (addresses.AddUnique(setting->getServerIPWithIndex(server))) servers.Add(server);
  }
  return servers;
}

void Title_LoginPanel::Open() {
  loggingInPanel->SetActive(false);
  Show(node, "serverSelect", false);
  ShowInRealTime(node);
  _refresh_server_status();
}

void Title_LoginPanel::OnUpdate() {
  const Ref<YorvuUserMgr> user = YorvuUserMgr::Instance();
  // The exchange stores the new generation and returns the one seen before, so the rest runs once
  // per change and not on every frame.
  if (std::exchange(_cachedUserGen, user->_loginGeneration) == user->_loginGeneration) return;
  _refresh_server_status();
  RefreshStatusText();
  // The generation may change again while the state is still the sync check; the flag keeps that
  // from sending a second request.
  if (user->_loginState == LoggedIn_SyncChecking && !cloudSaveRequested) FetchCloudSave();
}

// What it shows.

void Title_LoginPanel::_refresh_server_status() {
  _refresh_server_status_at(node->Find("serverSelect/recommend"), ServerSetting::Instance()->GetServerWithLowestPing());
  const List<int> servers = DistinctServers();
  // The list is captured by reference, which holds only while FillList calls the function before
  // it returns. The tap handlers made inside keep the server's index by value.
  FillList(node->Find("serverSelect/list/content"), servers.Count(),
           [this, &servers](Ref<Node> button, int index) { _refresh_server_status_at(button, servers[index]); });
}

void Title_LoginPanel::_refresh_server_status_at(Ref<Node> button, int server) {
  const int ping = ServerSetting::Instance()->serverPings[server];
  SetText(button, "title", fmt::format("{}: {}ms", server, ping));
  // A negative ping means no connection and must be tested first, or it would pass for a low one.
  // Otherwise 149 is low, 150 to 499 middle, and 500 or more high.
  SetSprite(button, "icon", ping < 0 ? offPing : ping < kLowPing ? lowPing : ping < kMidPing ? midPing : highPing);
  OnTap(button, "", [this, server] {
    UseServer(server);
    _start_login_impl();
  });
}

void Title_LoginPanel::RefreshStatusText() {
  const YorvuUserMgr::LoginState state = YorvuUserMgr::Instance()->_loginState;
  std::string& text = loggingInTmp->text;
  switch (state) {
    case None:
    case LoggingIn: text = _update_profile_text_with_dots_by_key("ui_logins_LoggingIn"); break;
    case LoggedIn_SyncChecking: text = _update_profile_text_with_dots_by_key("ui_logins_SyncChecking"); break;
    case LogInFailed_YorvuServerIssue: text = Tr("ui_logins_serverIssue"); break;
    case LogInFailed_Offline: text = Tr("ui_logins_offlineMode"); break;
    default: text = "Unknown " + YorvuUserMgr::NameOf(state);
  }
  // The ways out appear once the login is neither pending nor checking. Nothing here hides them
  // again; _start_login_impl does so for the next attempt.
  if (state != None && state != LoggingIn && state != LoggedIn_SyncChecking) ShowWayOut(true);
  Breadcrumb("loggingInTmp.text refreshed to [{}] because [{}]", text, YorvuUserMgr::NameOf(state));
}

std::string Title_LoginPanel::_update_profile_text_with_dots_by_key(const std::string& key) {
  _dotUpdateCounter += Time::Get().unscaledDeltaTime;
  // Two steps a second, wrapping after two dots: a counter of 0.7 gives one dot, 1.2 gives two,
  // and 1.6 gives none again.
  return Tr(key) + std::string(FloorToInt(2 * _dotUpdateCounter) % 3, '.');
}

void Title_LoginPanel::ShowWayOut(bool shown) {
  loggingInPlayOffline->node->SetActive(shown);
  Show(loggingInPanel, "close", shown);
  Show(loggingInPanel, "spinner", !shown);
}

// The ways in.

// A choice among names of one server would mean nothing, so the account then signs in where the guest would play.
void Title_LoginPanel::SignIn() {
  if (DistinctServers().Count() > 1) {
    _refresh_server_status();
    return ShowInRealTime(node->Find("serverSelect"), true);
  }
  UseServer(ServerSetting::Instance()->GetServerWithLowestPing());
  _start_login_impl();
}

void Title_LoginPanel::UseServer(int server) {
  ServerSetting::Instance()->serverIPIndex = server;
  Prefs::Get().SetInt(GameLauncher::CachedServerKey, server);
  // The save fetched before may be another server's, so the next sync check has to ask again.
  cloudSaveRequested = false;
  Game().launcher->ServerCheck();
  YorvuUserMgr::Instance()->OnInit();
}

void Title_LoginPanel::_start_login_impl() {
  ShowWayOut(false);
  ShowInRealTime(loggingInPanel);
  YorvuUserMgr::Instance()->InitiateLogin();
  loggingInTmp->text = Tr("ui_logins_LoggingIn");
  // The generation that InitiateLogin leaves behind counts as seen, so OnUpdate keeps the text set
  // above until the next change.
  _cachedUserGen = YorvuUserMgr::Instance()->_loginGeneration;
}

void Title_LoginPanel::PlayAsGuest() {
  // First, so that the start of the account service does not sign a remembered account in.
  YorvuUserMgr::Instance()->_update_channel_to(YorvuUserMgr::Channel::Guest);
  UseServer(ServerSetting::Instance()->GetServerWithLowestPing());
  // A guest skips InitiateLogin and the choice of saves: this method goes straight on into the
  // game.
  YorvuUserMgr::Instance()->_on_after_platform_login_complete();
  Game().launcher->_proceed_to_game();
}

void Title_LoginPanel::PlayOffline() {
  // While this state lasts, the manager's UpdatePeriodicSync neither syncs nor retries.
  YorvuUserMgr::Instance()->SetLoginState(LogInFailed_Offline);
  Game().launcher->_proceed_to_game();
}

void Title_LoginPanel::FetchCloudSave() {
  // The flag stays set after a failure too; only choosing a server again, through UseServer,
  // clears it.
  cloudSaveRequested = true;
  const auto onFailure = [](int code, const std::string& text) {
    Log::Warning("[Title_LoginPanel] GetPlayerData failed, err: [{}], msg: [{}]", code, text);
    YorvuUserMgr::Instance()->SetLoginState(LogInFailed_YorvuServerIssue);
  };
  // The reference keeps the panel alive until the answer arrives.
  ServerManager::Instance()->GetPlayerData([self = Ref(this)](const Json& reply) { self->OnCloudSave(reply); },
                                           onFailure);
}

void Title_LoginPanel::OnCloudSave(const Json& reply) {
  const Ref<YorvuUserMgr> user = YorvuUserMgr::Instance();
  // This comes first because it records the copy's device, time and damage mark, which
  // IsDamagedCloudCopy and the choice panel read below.
  const std::string cloudText = user->NoteCloudSave(reply);
  const std::string localText = Prefs::Get().GetString(PlayerData::SaveFileKey);
  Breadcrumb("[Title_LoginPanel] serverData received: [{}]", cloudText);
  // With no local save there is nothing to lose, and with equal texts both choices come to the
  // same.
  if (localText.empty() || localText == cloudText) return EnterWith(ForceSyncType::Download, cloudText);
  // A new player's save gives way to an account that has come further.
  if (PlayerData::HasProgress(cloudText) && !PlayerData::HasProgress(localText)) {
    RunSave::ClearBattleFile();
    return EnterWith(ForceSyncType::Download, cloudText);
  }
  // A damaged cloud copy is no choice: the sync in the game replaces it, and says so.
  if (!user->IsWrittenElsewhere(cloudText) || user->IsDamagedCloudCopy(cloudText)) {
    // The local save can stay: either the cloud copy is empty, damaged or one this device already
    // knows, for example because its CRC equals the cached one.
    return EnterWith(ForceSyncType::Upload, cloudText);
  }

  // Set before the choice panel opens, as that copies the description. The time is left out, so
  // the panel shows its fixed words for it.
  user->_lastSaveLocalMeta = {.model = Application::Get().DeviceModel()};
  loggingInPanel->SetActive(false);
  // The text is captured by value, since the player answers long after this method has returned.
  // Until then nothing is stored, and going back leaves both saves as they were.
  syncChoice->Open([cloudText](ForceSyncType choice) {
    if (choice == ForceSyncType::Download) RunSave::ClearBattleFile();  // It belongs to the save that is given up.
    EnterWith(choice, cloudText);
  });
}

}  // namespace quennet
