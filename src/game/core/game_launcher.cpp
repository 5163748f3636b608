/*
 * Runs the title screen until play begins. Start shows the title, sets resource loading going and
 * settles the server, then leaves the rest to the SelfUpdate routine, which waits for loading to
 * finish and passes through consent to the login panel or straight into the game. The choice of
 * server runs beside this: a remembered one has its services prepared at once, otherwise the
 * candidates are pinged and the results land in ServerSetting. The stored preferences decide which
 * steps a returning player skips.
 */
#include "game/core/game_launcher.h"

#include "base/numbers.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/services/time.h"
#include "engine/ui/controls.h"
#include "framework/resources/game_build_so.h"
#include "framework/resources/res_mgr.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/localization.h"
#include "game/online/account/title_login_panel.h"
#include "game/online/account/user_mgr.h"
#include "game/online/data/server_player_data.h"
#include "game/online/net/http_utils.h"
#include "game/online/net/server_manager.h"
#include "game/online/net/server_setting.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/online/statistics/statistics_server_manager.h"

namespace quennet {
namespace {

constexpr int kPingTimeoutSeconds = 10;
constexpr int kPingAttempts = 10;

// The generation rises with each result, a failed one too, not only when a server answers.
void SetPing(int serverIndex, int ping) {
  ServerSetting::Instance()->serverPings[serverIndex] = ping;
  ++YorvuUserMgr::Instance()->_loginGeneration;
}

void Ping(Ref<Component> host, int serverIndex) {
  const int64_t pingStartTime = Clock::Get().SteadyMilliseconds();
  // The callbacks capture by value because they can run after Ping has returned, when its locals
  // are gone.
  const auto onAnswer = [=](const std::string& body) {
    const auto elapsed = static_cast<int>(Clock::Get().SteadyMilliseconds() - pingStartTime);
    Log::Info("success: [{}], pin: {}ms", body, elapsed);
    SetPing(serverIndex, elapsed);
  };
  const auto onFailure = [=](const std::string& error) {
    Log::Info("fail: [{}]", error);
    SetPing(serverIndex, ServerSetting::kPingFailed);
  };
  const std::string address = ServerSetting::Instance()->serverIPs[serverIndex] + "/index/";
  HttpUtils::StartHttpReq_get(host, address, onAnswer, onFailure, {}, kPingTimeoutSeconds, kPingAttempts);
}

void PreLogin() {
  const auto onSuccess = [](const Json&) { Log::Info("StatisticsServerManager: PreLogin Success"); };
  const auto onFailure = [](int code, const std::string& message) {
    Log::Info("StatisticsServerManager: PreLogin Fail err:{} msg:{}", code, message);
  };
  const Application& application = Application::Get();
  // The outcome is only logged; a failure here holds up neither the title nor the login.
  StatisticsServerManager::Instance()->PreLogin(application.DeviceId(), application.DeviceModel(), onSuccess,
                                                onFailure);
}

}  // namespace

GameLauncher::GameLauncher(GameMain& game) : Topic(game) { Bind(mainTitle, "mainTitle"); }

void GameLauncher::Start() {
  ShowTitle();
  // Must come before SelfUpdate starts, since that routine polls the load progress of ResMgr.
  ResMgr::Instance()->OnInit();
  ChooseServer();
  game.StartRoutine(SelfUpdate());
}

void GameLauncher::ShowTitle() {
  mainTitle->SetActive(true);
  SetText(mainTitle, "Content/gv", ClientVersion());
  SetText(game.roots->uiRoot, "ErrorPanel/gv", ClientVersion());
  game.localization->RefreshLocalization();
  game.sound->Bgm_Play("event:/bgm/bgm_openingCutS", BgmType::Others);
}

void GameLauncher::ChooseServer() {
  const Prefs& prefs = Prefs::Get();
  // The default of -1 is no valid index, so a player without a stored server fails the HasIndex
  // test below and gets the pings.
  const int server = prefs.GetInt(CachedServerKey, -1);
  const bool hasAccount = prefs.GetInt(YorvuUserMgr::CachedChannelKey) > Number(YorvuUserMgr::Channel::Guest);
  if (hasAccount && ServerSetting::Instance()->serverIPs.HasIndex(server)) {
    // Set before ServerCheck, which prepares the services for the chosen server.
    ServerSetting::Instance()->serverIPIndex = server;
    ServerCheck();
    YorvuUserMgr::Instance()->OnInit();
    return;
  }
  for (const int candidate : Title_LoginPanel::serversToTest) game.StartRoutine(_ping_server_at_delayed(candidate));
}

void GameLauncher::ServerCheck() {
  ServerManager::Instance()->InitData();
  ServerPlayerDataManager::Instance()->InitData();
  StatisticsServerManager::Instance()->InitData();
  StatisticsCollector::Instance()->InitData();
  // PreLogin is handed over as a callback, not called here.
  StatisticsServerManager::Instance()->WaitPreLogin(PreLogin);
}

/// The first frames are slow, and would count towards the ping.
Routine GameLauncher::_ping_server_at_delayed(int serverIndex) {
  co_yield NextFrame();
  co_yield NextFrame();
  Ping(&game, serverIndex);
}

Routine GameLauncher::SelfUpdate() {
  const Ref<Slider> progressBar = mainTitle->Get<Slider>("Content/bar");
  // The condition fetches the progress anew for each frame and ends the loop at 1. A ratio of
  // 0.379 shows as "37%", and since the number is cut off rather than rounded, "100%" never
  // appears.
  for (float ratio = 0; (ratio = ResMgr::Instance()->ABLoadProgress()) < 1;) {
    progressBar->SetValue(ratio);
    SetText(progressBar->node, "tmp", fmt::format("{}%", TruncateToInt(ratio * 100)));
    Engine::Get().HurryNextFrame();
    // Without this yield the loop would hold the frame and the title would freeze until loading
    // ended.
    co_yield NextFrame();
  }
  progressBar->node->SetActive(false);

  // Only the key's presence counts, not its value; it is written when the player agrees.
  if (Prefs::Get().HasKey(SaveLocalPrivateKey)) {
    _proceed_to_login_or_game();
  } else {
    AskForConsent();
  }
}

void GameLauncher::AskForConsent() {
  // Without a policy link the popup gets an empty href; otherwise the href is the tip, a "#" and
  // the link.
  const std::string& policy = GameBuildSo::Instance()->privacyPolicyLink;
  const auto agree = [this] {
    // Stored before going on, so that the next start skips the question.
    Prefs::Get().SetInt(SaveLocalPrivateKey, 1);
    _proceed_to_login_or_game();
  };
  const Ref<Node> popup =
      game.popups->CallHintPopwindow({.title = Tr("ui_privacyTitle"),
                                      .descBefore = Tr("ui_privacyContent"),
                                      .confirmTxt = Tr("ui_agree"),
                                      // Declining closes the game, and its button says so.
                                      .cancelTxt = Tr("ui_error_quit"),
                                      .confirmCallback = agree,
                                      .cancelCallback = [] { Application::Get().Quit(); },
                                      .href = policy.empty() ? "" : Tr("ui_privacyLinkTip") + "#" + policy,
                                      .isBlock = true,
                                      .closeOnCancel = false});
  KeepUnderTheMotto(*popup->Find("detail"));
}

// The first box a player meets comes down under the game's name and motto where the window leaves it room, so that
// its ribbon does not hide the motto's words; where it does not, it comes down as far as keeps its foot in sight.
void GameLauncher::KeepUnderTheMotto(Node& box) {
  constexpr float kGap = 0.3f, kFootMargin = 0.4f;
  const Node& space = *game.roots->uiRoot;
  const Ref<Node> motto = mainTitle->Find("logo/motto");
  if (!motto) return;
  const float mottoFoot = motto->BoundsIn(space).min.y;
  Rect whole = box.BoundsIn(space);
  for (const Ref<Node>& part : box.Children()) {
    // Hidden parts do not count, while a visible one that sticks out of the box does.
    if (!part->IsActiveInHierarchy()) continue;
    const Rect placed = part->BoundsIn(space);
    // The height must be worked out before min.y moves, because Max() is derived from both. With
    // the box at -2 to 2 and a part at -3 to 1, the height becomes 5 and the top stays 2; moving
    // min.y first would put the top at 1.
    whole.size.y = std::max(whole.Max().y, placed.Max().y) - std::min(whole.min.y, placed.min.y);
    whole.min.y = std::min(whole.min.y, placed.min.y);
  }
  const float down = whole.Max().y - (mottoFoot - kGap);
  // The origin lies at the middle of uiRoot, so its lower edge is at minus half its height.
  const float room = whole.min.y - (-space.Size().y / 2 + kFootMargin);
  // With the motto's foot at 2 and the box from -4 to 2.5 in a space 10 high, down is 0.8 but room
  // only 0.6, so the box moves 0.6. Negative room counts as 0, so the box is never pushed up.
  if (down > 0) box.anchoredPosition.y -= std::min(down, std::max(room, 0.f));
}

void GameLauncher::_proceed_to_login_or_game() {
  const YorvuUserMgr::Channel channel = YorvuUserMgr::Instance()->channel;
  Log::Info("_proceed_to_login_or_game {}", YorvuUserMgr::NameOf(channel));
  // Both a channel and a stored server are needed to skip the login panel.
  if (channel != YorvuUserMgr::Channel::None && Prefs::Get().HasKey(CachedServerKey)) return _proceed_to_game();
  mainTitle->Get<Title_LoginPanel>("title_loginPanel")->Open();
}

void GameLauncher::_proceed_to_game() {
  mainTitle->SetActive(false);
  game.EnterGame();
}

}  // namespace quennet
