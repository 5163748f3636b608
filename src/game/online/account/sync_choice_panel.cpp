/*
 * Shows the cloud copy and the local save side by side, and passes the player's pick to the caller
 * once the count-down pop-up has confirmed it. The panel moves no save data itself: it reads the
 * manager's two descriptions on opening, then watches the manager's login state to know when to
 * close. The return button closes it without a choice.
 */
#include "game/online/account/sync_choice_panel.h"

#include "engine/services/application.h"
#include "engine/text/text.h"
#include "game/core/ui_helpers.h"
#include "game/online/account/count_down_popout.h"
#include "game/online/panel_motion.h"

namespace quennet {
namespace {

using ForceSyncType = YorvuUserMgr::ForceSyncType;

/// The save's date in the order the language writes dates.
std::string TimeOf(const YorvuUserMgr::SaveMetaData& save) {
  // The time is optional: a save described by its model alone, as the title's login panel does for
  // the local one, gets fixed words instead of a date.
  return save.time ? save.time->ToText(Tr("ui_user_dateFormat")) : Tr("ui_user_lastPlayed");
}

/// A device named by its maker keeps that name; the stand-in for one without a name is said in the player's language.
std::string DeviceName(const std::string& model) {
  return model == Application::kUnnamedDevice ? Tr("ui_user_unnamedDevice") : model;
}

}  // namespace

std::string DescribeSave(const YorvuUserMgr::SaveMetaData& save) {
  return TimeOf(save) + "\n" + DeviceName(save.model);
}

void SyncChoicePanel::Describe(Properties& properties) {
  properties.Add("syncCloudTmp", syncCloudTmp);
  properties.Add("syncLocalTmp", syncLocalTmp);
  properties.Add("syncDownloadBtn", syncDownloadBtn);
  properties.Add("syncUploadBtn", syncUploadBtn);
  properties.Add("syncResolveRetBtn", syncResolveRetBtn);
  properties.Add("syncConfirmPanel", syncConfirmPanel);
  properties.Add("syncingIcon", syncingIcon);
}

void SyncChoicePanel::Open(OnChosen onChosen) {
  // Copies, which the tap handlers below keep, so the question names the same time as the panel
  // even if the manager notes another save meanwhile.
  const YorvuUserMgr::SaveMetaData cloud = YorvuUserMgr::Instance()->_lastSyncServerMeta;
  const YorvuUserMgr::SaveMetaData local = YorvuUserMgr::Instance()->_lastSaveLocalMeta;
  syncCloudTmp->text = DescribeSave(cloud);
  syncLocalTmp->text = DescribeSave(local);
  OnTap(syncDownloadBtn, "",
        [=, this] { Confirm(ForceSyncType::Download, Tr("ui_user_syncDownloadConfirm", TimeOf(cloud)), onChosen); });
  OnTap(syncUploadBtn, "",
        [=, this] { Confirm(ForceSyncType::Upload, Tr("ui_user_syncUploadConfirm", TimeOf(local)), onChosen); });
  OnTap(syncResolveRetBtn, "", [this] { node->SetActive(false); });
  syncConfirmPanel->node->SetActive(false);
  // OnUpdate closes the panel with this icon still active, so without the reset a reopened panel
  // could close again on its first update.
  syncingIcon->SetActive(false);
  ShowInRealTime(node);
}

void SyncChoicePanel::Confirm(ForceSyncType choice, const std::string& question, const OnChosen& onChosen) {
  syncConfirmPanel->Open(question, [=, this] {
    syncingIcon->SetActive(true);
    onChosen(choice);
  });
}

void SyncChoicePanel::OnUpdate() {
  const bool syncing = YorvuUserMgr::Instance()->_loginState == YorvuUserMgr::LoginState::LoggedIn_SyncChecking;
  // The active icon marks that a choice was confirmed. Until then the panel stays open in whatever
  // state the login is.
  if (syncingIcon->IsActiveSelf() && !syncing) node->SetActive(false);
}

}  // namespace quennet
