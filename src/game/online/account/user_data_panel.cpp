#include "game/online/account/user_data_panel.h"

#include <algorithm>

#include "base/breadcrumb.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/services/prefs.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/core/scene_roots.h"
#include "game/core/ui_helpers.h"
#include "game/data/localization.h"
#include "game/online/account/count_down_popout.h"
#include "game/online/account/sync_choice_panel.h"
#include "game/online/account/user_mgr.h"
#include "game/online/net/server_manager.h"
#include "game/online/reports/error_reports.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/shell/red_dots.h"
#include "game/shell/right_tab.h"
#include "game/shell/shared_popups.h"

namespace quennet {
namespace {

/// How far the close button reaches beyond the panel's side, with a margin to the edge of the screen.
constexpr float kCloseButtonReach = 0.7f;

/// The cloud box: its heading across the top, the status under it and the Sync button at the bottom right, to the
/// right of the cloud, with what the button keeps around its words.
constexpr float kTextLeft = 2.55f;
constexpr float kSyncRight = 0.35f;
constexpr float kSyncWidth = 2.3f;
/// The button keeps its words 0.5 in from each side, clear of its round ends, and a little more keeps them whole.
constexpr float kSyncPadding = 1.1f;

/// The Sync button widens for a long word ("Sincronizar"), as far as the row beside the cloud, so that its words keep
/// their size. The heading has its own row above, and keeps to one line in it.
void FitSyncButton(const Ref<Node>& cloud) {
  const Ref<Node> button = cloud->Find("btn_sync");
  const float row = cloud->Size().x - kSyncRight - kTextLeft;
  const float width = std::clamp(button->Get<Text>("tmp")->PreferredWidth() + kSyncPadding, kSyncWidth, row);
  button->sizeDelta.x = width;
  button->anchoredPosition.x = -kSyncRight - width / 2;
}

using enum YorvuUserMgr::LoginState;
using ForceSyncType = YorvuUserMgr::ForceSyncType;

YorvuUserMgr& User() { return *YorvuUserMgr::Instance(); }

/// Tells whether the login generation or the language has moved on since the words were written, and takes the new
/// ones.
bool CatchUp(int& generation, LocalizationType& language) {
  const LocalizationType now = Game().localization->localizationType;
  const bool moved = std::exchange(generation, User()._loginGeneration) != User()._loginGeneration;
  return std::exchange(language, now) != now || moved;
}

/// Whether the profile header shows the account's name in this state, and not the state.
bool Named(YorvuUserMgr::LoginState state) { return state == None || state == LoggedIn_SyncOk; }

std::string StatusText(YorvuUserMgr::LoginState state) {
  switch (state) {
    case LoggingIn: return Tr("ui_logins_LoggingIn");
    case LoggedIn_SyncChecking: return Tr("ui_logins_SyncChecking");
    case LoggedIn_SyncOk: return Tr("ui_logins_ok");
    case LoggedIn_SyncConflict: return Tr("ui_logins_SyncConflict");
    case LogInFailed_YorvuServerIssue: return Tr("ui_logins_serverIssue");
    case LogInFailed_Offline: return Tr("ui_logins_offlineMode");
    default: return Tr("ui_logins_guest");
  }
}

}  // namespace

Ref<YorvuUserDataPanel> YorvuUserDataPanel::Instance() {
  return Game().roots->uiRoot->Get<YorvuUserDataPanel>("userDataPanel");
}

void YorvuUserDataPanel::Describe(Properties& properties) {
  properties.Add("idTmp", idTmp);
  properties.Add("loginStatusTmp", loginStatusTmp);
  properties.Add("syncStatusTmp", syncStatusTmp);
  properties.Add("logoutBtnTmp", logoutBtnTmp);
  properties.Add("processingTmp", processingTmp);
  properties.Add("logoutBtn", logoutBtn);
  properties.Add("syncSaveBtn", syncSaveBtn);
  properties.Add("deleteAccountBtn", deleteAccountBtn);
  properties.Add("submitReportBtn", submitReportBtn);
  properties.Add("returnBtn", returnBtn);
  properties.Add("confirmLogoutPopout", confirmLogoutPopout);
  properties.Add("confirmDeletePopout", confirmDeletePopout);
  properties.Add("processingPanel", processingPanel);
  properties.Add("syncChoice", syncChoice);
  properties.Add("syncSaveIcon", syncSaveIcon);
  properties.Add("syncOkSprite", syncOkSprite);
  properties.Add("syncCheckingSprite", syncCheckingSprite);
  properties.Add("syncConflictSprite", syncConflictSprite);
  properties.Add("syncOffSprite", syncOffSprite);
}

void YorvuUserDataPanel::OnAwake() {
  OnTap(syncSaveBtn->node, "", [this] { OnClickSync(); });
  OnTap(logoutBtn->node, "", [this] { OnClickLogout(); });
  OnTap(returnBtn->node, "", [this] { OnClickReturn(); });
  OnTap(submitReportBtn->node, "", [] { Game().reports->VT_GenerateAndSendReport(); });
  OnTap(processingPanel, "quit", [] { Game().reports->QuitApp(); });
  OnTap(deleteAccountBtn->node, "", [this] {
    if (YorvuUserMgr::HasLoggedIn())
      confirmDeletePopout->Open(Tr("ui_user_deleteConfirm"), [this] { DeleteAccount(); });
  });
}

void YorvuUserDataPanel::Open(bool toActive) {
  if (toActive && !node->IsActiveSelf()) {
    StatisticsCollector::RecordEnterMenu(VT_GlobalStage::charaData, 0);
    DoTweenConfig::SwitchRealTimeUpdate(DoTweenConfig::DoCanvasAlpha(node->Get<CanvasGroup>(), 0, 1));
    // As wide as a narrow window allows, with room for the close button at its corner.
    const Ref<Node> panel = node->Find("panel");
    const float room = Game().roots->uiRoot->Size().x - 2 * kCloseButtonReach;
    DoTweenConfig::SwitchRealTimeUpdate(DoTweenConfig::DoShow(panel, 0, std::min(1.f, room / panel->Size().x)));
  }
  node->SetActive(toActive);
  if (toActive) FitSyncButton(node->Find("panel/cloud"));
  if (!toActive) _syncAsked = false;
  if (!toActive) Game().rightTab->WindowClosing(node);
}

void YorvuUserDataPanel::OnUpdate() {
  if (User().reviewState == YorvuUserMgr::ReviewState::正式版本) deleteAccountBtn->node->SetActive(false);
  if (CatchUp(_cachedUserGen, _cachedLanguage)) Redraw();
}

void YorvuUserDataPanel::Redraw() {
  if (User()._isLogOff) ShowProcessing("ui_logoff_please_exit");
  const bool hasId = YorvuUserMgr::IsGuest() || !ServerManager::Instance()->playerID.empty();
  // The account's name, as the town's menu shows it, stands before its ID: the two are one account.
  const std::string name = YorvuUserMgr::ShownName(YorvuUserMgr::GetDisplayableName());
  const bool named = !YorvuUserMgr::IsGuest() && !name.empty() && Named(User()._loginState);
  idTmp->text = !hasId  ? ""
                : named ? Tr("ui_user_nameAndId", YorvuUserMgr::GetUserID(), name)
                        : Tr("ui_user_id", YorvuUserMgr::GetUserID());
  loginStatusTmp->text = StatusText(User()._loginState);
  syncSaveBtn->node->SetActive(YorvuUserMgr::HasLoggedIn());
  Game().rightTab->RefreshMailLock();
  TellSyncOutcome();

  const auto show = [this](const char* buttonKey, std::string syncStatus, const Sprite* icon) {
    logoutBtnTmp->text = Tr(buttonKey);
    syncStatusTmp->text = std::move(syncStatus);
    syncSaveIcon->sprite = icon;
  };
  switch (User()._loginState) {
    case LoggingIn: return show("ui_logins_LoggingIn", "", syncCheckingSprite);
    case LoggedIn_SyncChecking: return show("config_logining", syncStatusTmp->text, syncCheckingSprite);
    case LoggedIn_SyncOk: return show("config_logout", DescribeSave(User()._lastSyncServerMeta), syncOkSprite);
    case LoggedIn_SyncConflict: return show("config_logout", Tr("ui_user_syncConflictPrompt"), syncConflictSprite);
    default: return show("config_login", Tr("config_login_hint"), syncOffSprite);
  }
}

void YorvuUserDataPanel::OnClickSync() {
  if (User()._loginState == LoggedIn_SyncOk) {
    _syncAsked = true;
    YorvuUserMgr::TrySyncPlayerSaveData(ForceSyncType::None, false);
  } else if (User()._loginState == LoggedIn_SyncConflict) {
    syncChoice->Open([panel = Ref<YorvuUserDataPanel>(this)](ForceSyncType choice) {
      if (panel) panel->_syncAsked = true;
      YorvuUserMgr::TrySyncPlayerSaveData(choice, false);
    });
  }
}

void YorvuUserDataPanel::TellSyncOutcome() {
  const YorvuUserMgr::LoginState state = User()._loginState;
  if (!_syncAsked || state == LoggedIn_SyncChecking) return;
  _syncAsked = false;
  // A conflict says so on the panel's own line, and asks for a choice there.
  if (state == LoggedIn_SyncOk) {
    Game().sharedPopups->CallHintPopText(Tr("ui_user_synced"), syncSaveBtn->node);
  } else if (state == LogInFailed_YorvuServerIssue || state == LogInFailed_Offline) {
    Game().sharedPopups->CallHintPopText(Tr("ui_user_syncFailed"), syncSaveBtn->node);
  }
}

void YorvuUserDataPanel::OnClickLogout() {
  const YorvuUserMgr::LoginState state = User()._loginState;
  if (state == LoggingIn || state == LoggedIn_SyncChecking) return;
  if (!YorvuUserMgr::HasLoggedIn()) return User().InitiateLogin();
  // A logout erases the local save, so the count-down is spent on uploading it.
  if (state == LoggedIn_SyncOk) YorvuUserMgr::TrySyncPlayerSaveData(ForceSyncType::None, true);
  confirmLogoutPopout->Open(Tr("ui_user_logoutConfirm"), [this] { LogOut(); });
}

void YorvuUserDataPanel::LogOut() {
  // In a conflict the player has been warned; otherwise the save must have arrived.
  if (User()._loginState == LoggedIn_SyncOk || User()._loginState == LoggedIn_SyncConflict) {
    return User().InitiateLogout();
  }
  confirmLogoutPopout->Cancel();
  Game().popups->Tell(StatusText(User()._loginState));
}

void YorvuUserDataPanel::OnClickReturn() {
  if (confirmLogoutPopout->IsOpen()) return confirmLogoutPopout->Cancel();
  Open(false);
}

void YorvuUserDataPanel::DeleteAccount() {
  confirmDeletePopout->node->SetActive(false);
  ShowProcessing("ui_handling");
  ServerManager::Instance()->DeleteAccount(
      [](const Json& reply) {
        Breadcrumb("DeleteAccount ok: [{}]", JsonText(reply));
        User().SetLogOff(true);
        Prefs::Get().DeleteAll();
      },
      [panel = processingPanel](int code, const std::string& text) {
        Log::Warning("DeleteAccount failed, err: [{}], msg: [{}]", code, text);
        panel->SetActive(false);
        Game().popups->Tell(Tr("ui_user_deleteFailed"));
      });
}

void YorvuUserDataPanel::ShowProcessing(const char* textKey) {
  processingTmp->text = Tr(textKey);
  Show(processingPanel, "quit", User()._isLogOff);
  Show(processingPanel, "spinner", !User()._isLogOff);
  processingPanel->SetActive(true);
}

void YorvuUserProfile::Describe(Properties& properties) {
  properties.Add("loginNot", loginNot);
  properties.Add("userNameDisplay", userNameDisplay);
  properties.Add("openDataBtn", openDataBtn);
}

void YorvuUserProfile::OnAwake() {
  openDataBtn->onClick.Add([] { YorvuUserDataPanel::Instance()->Open(true); });
}

void YorvuUserProfile::OnUpdate() {
  if (!CatchUp(_cachedUserGen, _cachedLanguage)) return;
  loginNot->RefreshNotificationStatusDirect();
  const YorvuUserMgr::LoginState state = User()._loginState;
  const bool named = Named(state);
  userNameDisplay->text =
      named ? "<sprite=7>" + YorvuUserMgr::ShownName(YorvuUserMgr::GetDisplayableName()) : StatusText(state);
}

}  // namespace quennet
