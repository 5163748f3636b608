// The account: its login state, which every account screen watches, and the cloud save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/list.h"
#include "framework/singleton.h"
#include "game/online/net/calls.h"
#include "host/login_result.h"

namespace quennet {

class YorvuUserMgr : public ComponentSingleton<YorvuUserMgr> {
 public:
  enum class LoginState {
    None = 0,
    LoggingIn = 1,
    LoggedIn_SyncChecking = 17,
    LoggedIn_SyncOk = 18,
    LoggedIn_SyncConflict = 19,
    LogInFailed_YorvuServerIssue = 33,
    LogInFailed_Offline = 36,
    LogInFailed_Guest = 37,
  };
  enum class Channel { None, Guest, DevTest, GooglePlay = 202, Facebook = 203, Xspace = 204, AppStore = 301 };
  enum class ReviewState {
    未初始化,  // not yet known
    审查版本,  // a build under store review
    正式版本,  // a release build
  };
  enum class ForceSyncType { None, Upload, Download };
  using LoginT = quennet::LoginT;
  using LoginMethod = quennet::LoginMethod;

  /// Where and when a save was written.
  struct SaveMetaData {
    std::string model;
    /// Local time; absent when unknown.
    std::optional<DateTime> time;
    int crc = 0;
  };

  static constexpr const char* CachedChannelKey = "YorvuUser_CachedChannel";
  static constexpr const char* YorvuUser_CachedSyncCRCKey = "YorvuUser_CachedSyncCRC";
  /// The CRCs of `uploadedCrcs`, oldest first, with commas between them.
  static constexpr const char* UploadedCrcsKey = "YorvuUser_UploadedCRCs";
  /// The CRC of a cloud copy that holds progress which the local save lacks: only the player may overwrite it.
  static constexpr const char* CloudAheadCrcKey = "YorvuUser_CloudAheadCRC";
  /// Where a cloud copy that does not decode is kept when the local save replaces it.
  static constexpr const char* DamagedCloudSaveKey = "YorvuUser_CloudSave_damaged";

  /// Starts afresh, logs a remembered account in, and checks the version.
  void OnInit();
  void InitiateLogin();
  void InitiateLogout();

  static bool IsGuest() { return Instance()->channel == Channel::Guest; }
  static bool HasLoggedIn();
  static std::string GetUserID();
  static std::string GetChannelUID();
  static std::string GetDisplayableName();
  /// An account's name as the player reads it: one that the host made for an account has its word in the player's
  /// language, "Caminante 0427" in Spanish; a name of the player's own stays as it is.
  static std::string ShownName(const std::string& name);
  static DateTime UnixTimestampMsToDateTimeLocal(int64_t ms);
  static std::string NameOf(LoginState state);
  static std::string NameOf(Channel channel);

  /// Also raises the generation.
  void SetLoginState(LoginState state);
  void SetLogOff(bool logOff);
  void _update_channel_to(Channel newChannel);
  void _on_after_platform_login_complete();

  // The cloud save (cloud_sync.cpp).

  /// The outcome arrives as a change of the login state.
  static void TrySyncPlayerSaveData(ForceSyncType forceSyncType, bool saveNow);
  /// The main loop's step: syncs again when the last sync is two minutes old, and after a sync that the server failed,
  /// as soon as the server answers again.
  void UpdatePeriodicSync();
  /// For whoever has just written the profile's text: sets `_lastSaveLocalMeta`.
  void NoteLocalSave(const std::string& saveText);
  /// Sets `_lastSyncServerMeta` and `cloudSaveDamaged` from the server's reply, and returns the cloud copy's text.
  std::string NoteCloudSave(const Json& reply);
  /// The cloud holds a save that this device has never been in step with.
  bool IsWrittenElsewhere(const std::string& cloudText) const;
  /// The cloud holds a save that does not decode or that the server found damaged, and that the player has not been
  /// offered: the local one replaces it.
  bool IsDamagedCloudCopy(const std::string& cloudText) const;
  static int CrcOf(const std::string& saveText);

  LoginState _loginState = LoginState::None;
  /// Screens redraw when it differs from the value that they last saw.
  int _loginGeneration = 0;
  Channel channel = Channel::None;
  ReviewState reviewState = ReviewState::未初始化;
  /// The main loop shows the notice and clears this.
  bool _shouldNotifyNewVersion = false;
  /// 0 none, 1 an optional update, 2 a forced one.
  int _gameHasNewVersion = 0;
  /// The account is gone from this run, and the player is asked to leave.
  bool _isLogOff = false;
  int64_t _userRegisterUnixTimestamp = 0;
  SaveMetaData _lastSyncServerMeta;
  /// The server found the cloud copy last read to differ from what it was given.
  bool cloudSaveDamaged = false;
  SaveMetaData _lastSaveLocalMeta;

 private:
  void OnPlatformResult(LoginT result);
  void _on_after_logout(LoginT result);
  void LogInToGameServer(const std::string& account);
  void OnGameLogin(const std::string& account, const Json& data);
  void OnVersionChecked(int updateState);

  void Sync(ForceSyncType forceSyncType, bool saveNow);
  void OnCloudSave(ForceSyncType forceSyncType, const std::string& localText, const Json& reply);
  /// Asks whether to load a cloud copy that has come further than the local save.
  void OfferCloudSave();
  void ReplaceDamagedCloudSave(const std::string& localText, const std::string& cloudText);
  void Download(const std::string& cloudText);
  void Upload(const std::string& localText);
  void MarkInSync(int crc);
  void KeepUploads(List<int> crcs);
  FailCall SyncFailure(const char* request);
  void RetryFailedSync();
  void _sync_server_item_data(const std::string& itemID, int serverCount);

  /// On the steady clock.
  int64_t _lastSyncOkMilliseconds = 0;
  /// When to ask whether the server answers again after a failed sync; 0 when no sync waits for that.
  int64_t _syncRetryAtMilliseconds = 0;
  /// Doubles with each retry that finds no server, up to the interval of the periodic sync.
  int64_t _syncRetryDelayMilliseconds = 0;
  /// Of the texts that this device has sent since the cloud copy was last known, oldest first. Finding one of them in
  /// the cloud is no conflict, even when the answer to its upload was lost, is still on its way, or never came because
  /// the game stopped first: they are kept in the preferences.
  List<int> uploadedCrcs;
};

}  // namespace quennet
