/*
 * Wires the buttons of a test panel to the SDK login, the rewarded ads and the logout. OnStart
 * gives each button its position among its siblings, and OnClickBtn picks the action from that
 * number. A login goes on from the SDK to the game server and, on success there, to the statistics
 * server.
 */
#include "game/online/sdk/test_sdk.h"

#include "base/json.h"
#include "base/log.h"
#include "game/core/ui_helpers.h"
#include "game/online/net/server_manager.h"
#include "game/online/sdk/game_sdk_manager.h"
#include "game/online/statistics/statistics_server_manager.h"
#include "game/shell/ad_mgr.h"
#include "host/sdk_backends.h"

namespace quennet {
namespace {

// Positions of the buttons under "List", so reordering them changes what they do; 1 has no action
// and falls to the default case.
enum PanelButton { kLogin = 0, kStartAds = 2, kShowAd = 3, kLogout = 4 };

void LogInToServers(LoginT result) {
  Log::Info("TestSDK::clientLoginCall loginT:{}", NameOf(result));
  const std::string account = GameSDKManager::GetInstance()->s_userId;
  ServerManager::Instance()->Login(
      account,
      [account](const Json&) {
        // The player id is read here, once the login has succeeded, not when the request is sent.
        StatisticsServerManager::Instance()->LoginAndLog(account, ServerManager::Instance()->playerID);
      },
      [](int code, const std::string& text) {
        Log::Warning("YorvuServerManager.Login Failed err[{}] msg[{}]", code, text);
      });
}

}  // namespace

void TestSDK::OnStart() {
  for (const Ref<Node>& button : node->Find("List")->Children()) {
    OnClick(button, "", [index = button->SiblingIndex()] { OnClickBtn(index); });
  }
}

void TestSDK::OnClickBtn(int index) {
  const Ref<GameSDKManager> sdk = GameSDKManager::GetInstance();
  switch (index) {
    case kLogin:
      sdk->InitData();
      sdk->clientLoginCall.Add(LogInToServers);
      return sdk->LoginSDK(LoginType::AppleID);
    case kStartAds: return AdMgr::Instance()->InitData();
    case kShowAd:
      return AdMgr::Instance()->ShowRewardedAd(
          [index] { Log::Info("TestSDK::ShowRewardedAd success - btn_{}", index); }, {});
    case kLogout:
      return sdk->LoginOut([](const Json& reply) { Log::Info("TestSDK::LoginOut job:{}", Ornevo::LogText(reply)); });
    default: return;
  }
}

}  // namespace quennet
