// Keeps the local save and its cloud copy in step. The cached CRC is that of the text last known to be on both sides:
// a cloud copy with another one was written elsewhere, and only the player may overwrite or load it.
#include "base/breadcrumb.h"
#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/services/time.h"
#include "framework/text/crc32.h"
#include "game/core/damaged_saves.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_save.h"
#include "game/data/json_fields.h"
#include "game/data/local_string.h"
#include "game/map/rewards.h"
#include "game/online/account/user_mgr.h"
#include "game/online/data/crystal_data.h"
#include "game/online/game_time_manager.h"
#include "game/online/net/http_utils.h"
#include "game/online/net/server_manager.h"
#include "game/online/net/server_setting.h"
#include "server/protocol.h"

namespace quennet {
namespace {

using enum YorvuUserMgr::LoginState;

constexpr int64_t kSyncIntervalMilliseconds = 120000;
constexpr int64_t kFirstRetryMilliseconds = 5000;
constexpr int kProbeTimeoutSeconds = 5;

YorvuUserMgr::SaveMetaData WrittenHereAndNow(int crc) {
  return {Application::Get().DeviceModel(),
          YorvuUserMgr::UnixTimestampMsToDateTimeLocal(GameTimeManager::Get().GetCurMillisecondTime()), crc};
}

}  // namespace

int YorvuUserMgr::CrcOf(const std::string& saveText) {
  return static_cast<int>(Crc32Helper::UpdateCrc32(0, std::string_view(saveText)));
}

void YorvuUserMgr::NoteLocalSave(const std::string& saveText) {
  _lastSaveLocalMeta = WrittenHereAndNow(CrcOf(saveText));
}

std::string YorvuUserMgr::NoteCloudSave(const Json& reply) {
  const std::string cloudText = StaticConfig::tryReadStringOrEmpty(reply, "saveData");
  const int64_t written = StaticConfig::readLong(reply, "time");
  const int64_t now = GameTimeManager::Get().GetCurMillisecondTime();
  const bool plausible = written > 0 && written < DateTime(9999, 1, 1).UnixMilliseconds();
  _lastSyncServerMeta = {StaticConfig::tryReadStringOrEmpty(reply, "model"),
                         UnixTimestampMsToDateTimeLocal(plausible ? written : now), CrcOf(cloudText)};
  const auto damaged = reply.find("damaged");
  cloudSaveDamaged = damaged != reply.end() && *damaged == true;
  return cloudText;
}

void YorvuUserMgr::TrySyncPlayerSaveData(ForceSyncType forceSyncType, bool saveNow) {
  Instance()->Sync(forceSyncType, saveNow);
}

void YorvuUserMgr::UpdatePeriodicSync() {
  if (_loginState == LogInFailed_YorvuServerIssue && _syncRetryAtMilliseconds != 0 && !_isLogOff &&
      Clock::Get().SteadyMilliseconds() >= _syncRetryAtMilliseconds) {
    return RetryFailedSync();
  }
  if (_loginState != LoggedIn_SyncOk || _isLogOff) return;
  if (Clock::Get().SteadyMilliseconds() - _lastSyncOkMilliseconds < kSyncIntervalMilliseconds) return;
  Breadcrumb("TrySyncPlayerSaveData");
  Sync(ForceSyncType::None, true);
}

void YorvuUserMgr::Sync(ForceSyncType forceSyncType, bool saveNow) {
  if (_isLogOff) return;
  SetLoginState(LoggedIn_SyncChecking);
  if (saveNow) Game().playerData->SaveAllToLocal();
  const std::string localText = Prefs::Get().GetString(PlayerData::SaveFileKey);
  _lastSaveLocalMeta.crc = CrcOf(localText);
  Breadcrumb("TrySyncPlayerSaveData.refreshCrc to: [{}]", _lastSaveLocalMeta.crc);
  ServerManager::Instance()->GetPlayerData(
      [=, this](const Json& reply) { OnCloudSave(forceSyncType, localText, reply); }, SyncFailure("GetPlayerData"));
}

void YorvuUserMgr::OnCloudSave(ForceSyncType forceSyncType, const std::string& localText, const Json& reply) {
  Breadcrumb("YorvuServerManager.GetPlayerData Success res: [{}]", JsonText(reply));
  const std::string cloudText = NoteCloudSave(reply);
  const int cloudCrc = _lastSyncServerMeta.crc;
  if (forceSyncType == ForceSyncType::Download) return Download(cloudText);
  if (cloudText == localText) {
    // The text is whole, so the server's record of it was what the damage hit: the upload sets that right, and a
    // later sync does not take this save for a damaged one.
    if (cloudSaveDamaged && forceSyncType != ForceSyncType::Download) return Upload(localText);
    return MarkInSync(cloudCrc);
  }

  // A new player's save, as after the loss of the local one, never replaces progress, whatever the CRCs say.
  if (forceSyncType == ForceSyncType::None && PlayerData::HasProgress(cloudText) &&
      !PlayerData::HasProgress(localText)) {
    Breadcrumb("[{}]cloudSaveData {} holds progress that the local save lacks", GetUserID(), cloudCrc);
    Prefs::Get().SetInt(CloudAheadCrcKey, cloudCrc);
    SetLoginState(LoggedIn_SyncConflict);
    return OfferCloudSave();
  }

  if (forceSyncType == ForceSyncType::None && IsDamagedCloudCopy(cloudText)) {
    return ReplaceDamagedCloudSave(localText, cloudText);
  }

  if (forceSyncType == ForceSyncType::None && IsWrittenElsewhere(cloudText)) {
    Breadcrumb("[{}]cloudSaveData {} in conflict with cachedCRC {}, turn off auto sync. cloudSave: {}", GetUserID(),
               cloudCrc, Prefs::Get().GetInt(YorvuUser_CachedSyncCRCKey), JsonText(reply));
    return SetLoginState(LoggedIn_SyncConflict);
  }
  Breadcrumb("new save str length: {} crc {}", DecodeUtf8(localText).size(), CrcOf(localText));
  Upload(localText);
}

bool YorvuUserMgr::IsWrittenElsewhere(const std::string& cloudText) const {
  if (cloudText.empty()) return false;
  const int crc = CrcOf(cloudText);
  const Prefs& prefs = Prefs::Get();
  if (prefs.HasKey(CloudAheadCrcKey) && prefs.GetInt(CloudAheadCrcKey) == crc) return true;
  return crc != prefs.GetInt(YorvuUser_CachedSyncCRCKey) && !uploadedCrcs.Contains(crc);
}

bool YorvuUserMgr::IsDamagedCloudCopy(const std::string& cloudText) const {
  if (cloudText.empty() || (!cloudSaveDamaged && PlayerData::Decodes(cloudText))) return false;
  // One that was offered is the player's to overwrite.
  const Prefs& prefs = Prefs::Get();
  return !prefs.HasKey(CloudAheadCrcKey) || prefs.GetInt(CloudAheadCrcKey) != CrcOf(cloudText);
}

void YorvuUserMgr::ReplaceDamagedCloudSave(const std::string& localText, const std::string& cloudText) {
  Breadcrumb("[{}]cloudSaveData {} does not decode: the local save replaces it", GetUserID(), CrcOf(cloudText));
  // Kept, as some of it may still be read; and told once, however many tries the upload takes.
  if (KeepAside(DamagedCloudSaveKey, cloudText)) Game().popups->Tell(Tr("save_cloudDamaged"));
  Upload(localText);
}

void YorvuUserMgr::OfferCloudSave() {
  // In turn with the messages of the start, one of which may explain it.
  Game().popups->Ask({.descBefore = Tr("save_cloudHasProgress"),
                      .confirmCallback =
                          [] {
                            // The unfinished run belongs to the save that is given up.
                            RunSave::ClearBattleFile();
                            TrySyncPlayerSaveData(ForceSyncType::Download, false);
                          },
                      .cancelCallback = [] {}});
}

void YorvuUserMgr::Download(const std::string& cloudText) {
  PlayerData& profile = *Game().playerData;
  // What cannot be read of a damaged copy is kept aside, and the player told, as the load goes.
  profile.LoadAllFromInfoStrOrLocal(cloudText, false);
  const std::string loaded = profile.SaveAllToLocal();
  KeepUploads({});
  MarkInSync(CrcOf(cloudText));
  // The cloud then gets what could be read of it, and keeps the rest aside.
  if (!cloudSaveDamaged && PlayerData::Decodes(cloudText)) return;
  KeepAside(DamagedCloudSaveKey, cloudText);
  Upload(loaded);
}

void YorvuUserMgr::Upload(const std::string& localText) {
  const int crc = CrcOf(localText);
  List<int> sent = uploadedCrcs;
  sent.Add(crc);
  KeepUploads(std::move(sent));
  // Stored before the request leaves, as the server may keep the text and the game stop before the answer comes.
  Prefs::Get().Commit();
  const auto counts = ServerData<CrystalServerPlayerData>();
  const auto onSaved = [this, crc, counts, settled = counts->SettledChanges()](const Json& reply) {
    Breadcrumb("YorvuServerManager.SavePlayerData Success res: [{}]", JsonText(reply));
    MarkInSync(crc);
    // The cloud holds this text now, or one sent after it.
    List<int> later;
    for (int i = uploadedCrcs.IndexOf(crc) + 1; i > 0 && i < uploadedCrcs.Count(); ++i) later.Add(uploadedCrcs[i]);
    KeepUploads(std::move(later));
    _lastSyncServerMeta = WrittenHereAndNow(_lastSyncServerMeta.crc);
    // A draw or a top-up that overlapped the upload may be in one side's counts only, and would be refunded.
    if (!settled || settled != counts->SettledChanges()) return;
    _sync_server_item_data(ServerConstSetting::SummonTicketItemID, counts->GetSummonTicketNum());
    _sync_server_item_data(ServerConstSetting::SummonHeroTicketItemID, counts->GetSummonHeroTicketNum());
    _sync_server_item_data(ServerConstSetting::CrystalItemID, counts->GetCrystalNum());
  };
  ServerManager::Instance()->SavePlayerData(localText, onSaved, SyncFailure("SavePlayerData"));
}

void YorvuUserMgr::MarkInSync(int crc) {
  _syncRetryAtMilliseconds = 0;
  _syncRetryDelayMilliseconds = 0;
  SetLoginState(LoggedIn_SyncOk);
  Prefs::Get().SetInt(YorvuUser_CachedSyncCRCKey, crc);
  Prefs::Get().DeleteKey(CloudAheadCrcKey);
  _lastSyncOkMilliseconds = Clock::Get().SteadyMilliseconds();
}

void YorvuUserMgr::KeepUploads(List<int> crcs) {
  uploadedCrcs = std::move(crcs);
  if (uploadedCrcs.Empty()) return Prefs::Get().DeleteKey(UploadedCrcsKey);
  Prefs::Get().SetString(UploadedCrcsKey, Join(uploadedCrcs, ","));
}

FailCall YorvuUserMgr::SyncFailure(const char* request) {
  return [this, request](int code, const std::string& text) {
    Log::Warning("YorvuServerManager.{} Fail err:[{}] msg:[{}]", request, code, text);
    SetLoginState(LogInFailed_YorvuServerIssue);
    // An ended session waits for the player's new login instead.
    if (code == Number(ServerError::TokenExpired)) return;
    _syncRetryDelayMilliseconds =
        std::clamp(_syncRetryDelayMilliseconds * 2, kFirstRetryMilliseconds, kSyncIntervalMilliseconds);
    _syncRetryAtMilliseconds = Clock::Get().SteadyMilliseconds() + _syncRetryDelayMilliseconds;
  };
}

// A quiet question first, so that a server that is still down leaves the account's state alone.
void YorvuUserMgr::RetryFailedSync() {
  _syncRetryAtMilliseconds = 0;
  const auto answered = [this, generation = _loginGeneration](const std::string&) {
    if (_loginGeneration != generation || _isLogOff) return;
    Breadcrumb("the server answers again: TrySyncPlayerSaveData");
    Sync(ForceSyncType::None, true);
  };
  const auto unanswered = [this, generation = _loginGeneration](const std::string&) {
    if (_loginGeneration != generation) return;
    _syncRetryDelayMilliseconds = std::min(_syncRetryDelayMilliseconds * 2, kSyncIntervalMilliseconds);
    _syncRetryAtMilliseconds = Clock::Get().SteadyMilliseconds() + _syncRetryDelayMilliseconds;
  };
  HttpUtils::StartHttpReq_get(Instance(), ServerSetting::Instance()->serverIP() + "/index/", answered, unanswered, {},
                              kProbeTimeoutSeconds, 1);
}

void YorvuUserMgr::_sync_server_item_data(const std::string& itemID, int serverCount) {
  const int localCount = Game().playerData->GetItemNum(itemID);
  if (localCount == serverCount) return;
  Breadcrumb("YorvuUserMgr.item[{}] server {} local {} mismatch", itemID, serverCount, localCount);
  if (serverCount > localCount) return Game().rewards->GetItem(itemID, serverCount - localCount);

  const auto amount = static_cast<int>(std::min<int64_t>(int64_t{localCount} - serverCount, kMaxItemTopUp));
  const auto end = [itemID, amount](const char* outcome) {
    Log::Info("YorvuUserMgr.CommonCrystal {} {}={}", outcome, itemID, amount);
  };
  ServerData<CrystalServerPlayerData>()->CommonCrystal(
      itemID, amount, [end](const Json&) { end("ok"); }, [end](int, const std::string&) { end("failed:"); });
}

}  // namespace quennet
