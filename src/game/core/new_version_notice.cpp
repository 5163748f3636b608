/*
 * Shows the notice of a newer version and settles whether the player may put it away. Init
 * attaches the store link and the backdrop's tap, and Update watches a request flag in
 * YorvuUserMgr. Both treat a _gameHasNewVersion of kForcedUpdate or more as an update that cannot
 * be skipped.
 */
#include "game/core/new_version_notice.h"

#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "framework/resources/game_build_so.h"
#include "game/core/ui_helpers.h"
#include "game/online/account/user_mgr.h"

namespace quennet {
namespace {

constexpr int kForcedUpdate = 2;

}  // namespace

NewVersionNotice::NewVersionNotice() { Bind(serverNotificationPanel, "serverNotificationPanel"); }

void NewVersionNotice::Init() {
  const std::string storePage = GameBuildSo::Instance()->storePageLink;
  const Ref<Node> link = Show(serverNotificationPanel, "newVersion/bg/tmp", !storePage.empty());
  OnClick(link, "", [storePage] { Application::Get().OpenUrl(storePage); });
  OnClick(serverNotificationPanel, "fallback", [panel = serverNotificationPanel] {
    // Read at the tap, not in Init, so the value of that moment counts.
    if (YorvuUserMgr::Instance()->_gameHasNewVersion < kForcedUpdate) panel->SetActive(false);
  });
}

void NewVersionNotice::Update() {
  // The exchange clears the flag as it reads it, so one request shows the notice once.
  if (!std::exchange(YorvuUserMgr::Instance()->_shouldNotifyNewVersion, false)) return;
  // Without a store to link to, an optional update says how to go on, as the panel has no button.
  const bool optional = YorvuUserMgr::Instance()->_gameHasNewVersion < kForcedUpdate;
  Show(serverNotificationPanel, "newVersion/bg/goOn", optional && GameBuildSo::Instance()->storePageLink.empty());
  FadeIn(serverNotificationPanel);
}

}  // namespace quennet
