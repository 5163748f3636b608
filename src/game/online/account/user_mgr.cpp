/*
 * Takes the account from start-up through the platform's sign-in and the game server's login to
 * the first sync of the save. InitiateLogin merely starts the chain: the platform's result comes
 * back to OnPlatformResult, a statistics pre-login follows, then the server login, and OnGameLogin
 * asks for the sync. Progress is told through SetLoginState, whose rising generation makes the
 * screens redraw. The channel kept in the preferences decides whether the next start logs in by
 * itself. Answers arrive later, when the player may have changed channel, so the callbacks look at
 * the channel again.
 */
#include "game/online/account/user_mgr.h"

#include "base/breadcrumb.h"
#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/prefs.h"
#include "engine/services/time.h"
#include "game/collection/gacha/chara_gacha_panel.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/profile.h"
#include "game/data/json_fields.h"
#include "game/data/local_string.h"
#include "game/online/game_time_manager.h"
#include "game/online/net/server_errors.h"
#include "game/online/net/server_manager.h"
#include "game/online/net/server_setting.h"
#include "game/online/reports/error_reports.h"
#include "game/online/statistics/statistics_server_manager.h"
#include "game/shell/ad_mgr.h"
#include "host/android_sdk_manager.h"
#include "host/desktop_host.h"

namespace quennet {
namespace {

using enum YorvuUserMgr::LoginState;
using Channel = YorvuUserMgr::Channel;

// The version check's answers. The first two are stored unchanged in _gameHasNewVersion, so their
// numbers must stay in step with what its readers expect.
enum UpdateState { kOptionalUpdate = 1, kForcedUpdate = 2, kUnderReview = 3 };

constexpr double kReviewUnlockSeconds = 5;
// "unlockShop" has to stay in this list: UnlockForReview takes it as the mark that a profile needs
// no unlocking.
constexpr const char* kReviewKeys[] = {"CharaOpen",
                                       "Chapter0Over",
                                       "newPlayerTask",
                                       "playerTask",
                                       "unlockShop",
                                       "0_15",
                                       "0_14",
                                       "0_4",
                                       "0_8",
                                       "5_0",
                                       "0_6",
                                       "0_5",
                                       "event$10$ani@Companion_Show"};

// A method without a case of its own counts as Guest, and a guest is not logged in to the game
// server. A new sign-in method therefore needs its case here.
Channel ChannelOf(LoginMethod method) {
  switch (method) {
    case LoginMethod::Google: return Channel::GooglePlay;
    case LoginMethod::Facebook: return Channel::Facebook;
    case LoginMethod::Xspace: return Channel::Xspace;
    default: return Channel::Guest;
  }
}

/// A reviewer gets the whole game at once.
Routine UnlockForReview() {
  // The player data may not be loaded yet when the version answer arrives. With the time at 12 the
  // deadline is 17, and the first frame past it that still finds no data ends the routine with
  // nothing changed.
  const double deadline = Time::Get().time + kReviewUnlockSeconds;
  while (!Game().playerData) {
    if (Time::Get().time > deadline) co_return;
    co_yield NextFrame();
  }
  PlayerData& profile = *Game().playerData;
  if (profile.HasGameKey("unlockShop")) co_return;
  profile.SetVal("AfterFirstPlay", "1");
  for (const char* key : kReviewKeys) profile.savedGameKey.Set(key, true);
  profile.SaveAllToLocal();
}

void LogVersionCheckFailure(int code, const std::string& text) {
  if (code == kClientFailure) return Log::Info("检查版本：网络检查失败,{}", text);  // The network failed.
  Log::Info("检查版本：版本检查失败,{}", ServerErrorSetting::Describe(code).value_or(text));
}

}  // namespace

void YorvuUserMgr::OnInit() {
  _isLogOff = false;
  // The start counts as a sync, so the periodic sync measures its interval from here and not from
  // 0.
  _lastSyncOkMilliseconds = Clock::Get().SteadyMilliseconds();
  _loginState = None;
  // The account screens' cached generations begin below 1, so their first look already finds a
  // change.
  _loginGeneration = 1;
  uploadedCrcs.Clear();
  // Pieces that are not numbers are dropped and the order is kept: "12,x,7" gives 12 and 7.
  for (const std::string& crc : Split(Prefs::Get().GetString(UploadedCrcsKey), ',')) {
    if (const std::optional<int> number = TryParseInt(crc)) uploadedCrcs.Add(*number);
  }

  const Ref<AndroidSdkManager> bridge = AndroidSdkManager::Instance();
  bridge->InitSDK();
  // Must be in place before the InitiateLogin below, whose result arrives through this callback.
  bridge->LoginCallback.Add([this](LoginT result) { OnPlatformResult(result); });
  AdMgr::Instance()->InitData();

  // A stored 202 is GooglePlay and logs in at once. A stored 1 is a guest, who gets the guest
  // state without a platform call. None leaves the state at None, waiting for a choice.
  channel = static_cast<Channel>(Prefs::Get().GetInt(CachedChannelKey));
  if (channel == Channel::Guest) {
    _loginState = LogInFailed_Guest;
  } else if (channel != Channel::None) {
    InitiateLogin();
  }

  // Both are reset before the check is sent, so that they cannot wipe out its answer.
  _shouldNotifyNewVersion = false;
  _gameHasNewVersion = 0;
  ServerManager::Instance()->CheckVersionUpdate([this](int updateState) { OnVersionChecked(updateState); },
                                                LogVersionCheckFailure);
}

void YorvuUserMgr::InitiateLogin() {
  if (_loginState == LoggingIn || HasLoggedIn()) {
    return Log::Warning("InitiateLogin should be invalid when {}", NameOf(_loginState));
  }
  // Set before the platform is called: a second press is then refused, and a result that comes
  // back quickly is not overwritten.
  SetLoginState(LoggingIn);
  ServerManager::Instance()->AllowLogin();
  AndroidSdkManager::Instance()->TryLogin();
}

// Leaves the guest state with channel None, so IsGuest is false afterwards and the next start does
// not log in by itself. The local account data is cleared in _on_after_logout, once the platform
// reports the logout.
void YorvuUserMgr::InitiateLogout() {
  SetLoginState(LogInFailed_Guest);
  _update_channel_to(Channel::None);
  Prefs::Get().SetInt(YorvuUser_CachedSyncCRCKey, 0);
  Prefs::Get().DeleteKey(CloudAheadCrcKey);
  KeepUploads({});
  // The answer to a sync under way must not touch what the logout clears.
  ServerManager::Instance()->InitData();
  AndroidSdkManager::Instance()->TryLogout();
}

// Relies on the numbering: 17 to 19 are the logged-in states, while LoggingIn is 1 and the
// failures start at 33. A new logged-in state must lie within that range.
bool YorvuUserMgr::HasLoggedIn() {
  const LoginState state = Instance()->_loginState;
  return state >= LoggedIn_SyncChecking && state <= LoggedIn_SyncConflict;
}

std::string YorvuUserMgr::GetUserID() {
  if (IsGuest()) return "GUEST";
  // Server index 4 and player "981" give "4_981". Before the server has given an ID, the part
  // after the underscore is empty.
  return fmt::format("{}_{}", ServerSetting::Instance()->serverIPIndex, ServerManager::Instance()->playerID);
}

std::string YorvuUserMgr::GetChannelUID() { return AndroidSdkManager::Instance()->s_userId; }

std::string YorvuUserMgr::GetDisplayableName() { return AndroidSdkManager::Instance()->s_displayName; }

std::string YorvuUserMgr::ShownName(const std::string& name) {
  const std::optional<std::string> number = DesktopHost::MadeNameNumber(name);
  return number ? Tr("ui_user_madeName", *number) : name;
}

DateTime YorvuUserMgr::UnixTimestampMsToDateTimeLocal(int64_t ms) {
  return GameTimeManager::ToLocal(DateTime::FromUnixMilliseconds(ms));
}

std::string YorvuUserMgr::NameOf(LoginState state) {
  switch (state) {
    case None: return "None";
    case LoggingIn: return "LoggingIn";
    case LoggedIn_SyncChecking: return "LoggedIn_SyncChecking";
    case LoggedIn_SyncOk: return "LoggedIn_SyncOk";
    case LoggedIn_SyncConflict: return "LoggedIn_SyncConflict";
    case LogInFailed_YorvuServerIssue: return "LogInFailed_YorvuServerIssue";
    case LogInFailed_Offline: return "LogInFailed_Offline";
    case LogInFailed_Guest: return "LogInFailed_Guest";
  }
  return std::to_string(Number(state));
}

std::string YorvuUserMgr::NameOf(Channel channel) {
  switch (channel) {
    case Channel::None: return "None";
    case Channel::Guest: return "Guest";
    case Channel::DevTest: return "DevTest";
    case Channel::GooglePlay: return "GooglePlay";
    case Channel::Facebook: return "Facebook";
    case Channel::Xspace: return "Xspace";
    case Channel::AppStore: return "AppStore";
  }
  // Reached by a number that no enumerator has, which the unchecked cast of the stored channel in
  // OnInit can produce.
  return std::to_string(Number(channel));
}

void YorvuUserMgr::SetLoginState(LoginState state) {
  // Raised even when the state stays the same, unlike in SetLogOff, where setting the same value
  // twice counts once.
  ++_loginGeneration;
  _loginState = state;
  // A failed sync waits for the server only for as long as nothing else has happened to the account.
  _syncRetryAtMilliseconds = 0;
}

void YorvuUserMgr::SetLogOff(bool logOff) {
  if (std::exchange(_isLogOff, logOff) != logOff) ++_loginGeneration;
}

void YorvuUserMgr::_update_channel_to(Channel newChannel) {
  channel = newChannel;
  Prefs::Get().SetInt(CachedChannelKey, Number(channel));
  Log::Info("channel updated to {}", Prefs::Get().GetInt(CachedChannelKey));
}

// The login chain.

void YorvuUserMgr::OnPlatformResult(LoginT result) {
  // A success changes the channel but leaves the state at LoggingIn for now, so the screens would
  // not notice it without this.
  ++_loginGeneration;
  // A sign-in that fails leaves the account remembered.
  if (result == LoginT::loginSuccess) _update_channel_to(ChannelOf(AndroidSdkManager::Instance()->s_loginType));
  Breadcrumb("[YorvuUserMgr]{} AndroidSdkManager.LoginCallback({}) {}", _loginGeneration, quennet::NameOf(result),
             NameOf(channel));
  if (result == LoginT::loginSuccess) {
    _on_after_platform_login_complete();
  } else {
    _on_after_logout(result);
  }
}

void YorvuUserMgr::_on_after_logout(LoginT result) {
  SetLoginState(LogInFailed_Offline);
  // Other failures stop here, with the local data and the channel untouched. A real logout goes on
  // to erase the account data and quit.
  if (result != LoginT::logout) return;
  Profile::ClearLocal_LoginAccountData();
  _update_channel_to(Channel::None);
  _isLogOff = true;
  Game().reports->QuitApp();
}

void YorvuUserMgr::_on_after_platform_login_complete() {
  Breadcrumb("YorvuUserMgr._on_after_platform_login_complete name[{}]", GetDisplayableName());
  // The account and asGuest are fixed when the request leaves, whereas IsGuest() inside the
  // callback reads the channel when the answer comes. A player who has become a guest in between
  // is thus not logged in to the server.
  StatisticsServerManager::Instance()->OnAfterPreLogin([this, account = GetChannelUID(), asGuest = IsGuest()](bool ok) {
    if (!ok) Log::Warning("StatisticsServerManager.PreLogin Failed.. we should try server login nevertheless?");
    if (IsGuest()) return SetLoginState(LogInFailed_Guest);
    // A guest who has signed in meanwhile has a chain of their own waiting, with the account id.
    if (!asGuest) LogInToGameServer(account);
  });
}

void YorvuUserMgr::LogInToGameServer(const std::string& account) {
  ServerManager::Instance()->Login(
      account, [this, account](const Json& data) { OnGameLogin(account, data); },
      [this](int code, const std::string& text) {
        Log::Warning("YorvuServerManager.Login Failed err[{}] msg[{}]", code, text);
        SetLoginState(IsGuest() ? LogInFailed_Guest : LogInFailed_YorvuServerIssue);
      });
}

void YorvuUserMgr::OnGameLogin(const std::string& account, const Json& data) {
  SetLoginState(LoggedIn_SyncChecking);
  // The sync compares the local save with the cloud's, so it waits until the player data is
  // loaded.
  Game().profile->OnAfterPlayerDataLoad([this] {
    if (!IsGuest()) Sync(ForceSyncType::None, true);
  });
  Breadcrumb("YorvuServerManager.Login Success res: [{}]", JsonText(data));
  _userRegisterUnixTimestamp = StaticConfig::readLong(data, "regTime");
  StatisticsServerManager::Instance()->LoginAndLog(account, ServerManager::Instance()->playerID);
  Game().CharaGachaCtn->ServerGetGahcaData();
}

// An answer of 3 starts the unlock and then leaves through the "no update" branch, as it is
// neither 1 nor 2. If the check fails this is not called, and reviewState stays at its initial
// value.
void YorvuUserMgr::OnVersionChecked(int updateState) {
  reviewState = ReviewState::正式版本;
  if (updateState == kUnderReview) {
    Breadcrumb("reviewState:正式版本");
    reviewState = ReviewState::审查版本;
    StartRoutine(UnlockForReview());
  }
  if (updateState != kOptionalUpdate && updateState != kForcedUpdate) {
    return Log::Info("检查版本：不需要进行版本更新");  // No update is needed.
  }
  Log::Info("检查版本：{}", updateState == kForcedUpdate ? "需要强制更新" : "有新版本，但是不需要强制更新");
  _gameHasNewVersion = updateState;
  _shouldNotifyNewVersion = true;
  // The login state has not changed, so the generation is raised by hand to make the screens look
  // again.
  ++_loginGeneration;
}

}  // namespace quennet
