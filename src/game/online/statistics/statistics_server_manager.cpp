/*
 * Runs the session with the statistics server and queues uploads so that they can outlast a
 * failure. InitData loads what the last run left and replays it; PreLogin is refused until that
 * queue is empty, then obtains the shared keys and session id that Login and the uploads need.
 * PostData puts an upload in the offline queue, posts it and removes it once accepted. A record
 * left behind by a failure is tried once more by a later PostData or InitData.
 */
#include "game/online/statistics/statistics_server_manager.h"

#include "base/breadcrumb.h"
#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "game/core/game_main.h"
#include "game/data/json_fields.h"
#include "game/online/account/user_mgr.h"
#include "game/online/game_time_manager.h"
#include "game/online/net/server_setting.h"
#include "game/online/statistics/statistics_models.h"

namespace quennet {
namespace {

using StaticConfig::readString;

ServerSetting::Link& Link() { return ServerSetting::Instance()->statistics; }

std::string Address(const char* path) { return ServerSetting::Instance()->statisticsServerIP() + "/" + path; }

std::string ChannelId() { return std::to_string(Number(YorvuUserMgr::Instance()->channel)); }

}  // namespace

struct StatisticsServerManager::Command {
  /// For the log.
  const char* name;
  const char* path;
  // True adds the sessionID header; the pre-login and the server time are requested with false, so
  // they need no session.
  bool inSession;
  const char* payloadName = "data";
};

void StatisticsServerManager::InitData() {
  // Post and Replay compare this number when a reply arrives and ignore one from an earlier cycle,
  // which would otherwise change the state that is reset here.
  ++cycle;
  preLoginOk = preLoginFailed = false;
  Link().msgKey = 0;
  accountID.clear();
  playerID.clear();
  clientPublicKeyStr = eCC.GetPublicKeyPem();
  WaitPreLoginCallback = nullptr;
  OnAfterPreLoginCallback.Clear();

  // The ignored callbacks of the previous cycle no longer take out their keys, and a leftover key
  // would keep its record from being replayed.
  postingKeys.Clear();
  queue.Load();
  TryPostOffLineData();
  TryPostBuildingData();
}

Ref<GameTimeManager> StatisticsServerManager::gameTimeManager() {
  if (!_gameTimeManager) _gameTimeManager = Game().node->GetOrAdd<GameTimeManager>();
  return _gameTimeManager;
}

void StatisticsServerManager::Post(const Command& command, TextMap parameters, SuccessCall success, FailCall failure) {
  const FailCall logged = [name = command.name, failure](int code, const std::string& text) {
    Log::Info("StatisticsServerManager::{}, http 请求失败，errCode = {}", name, code);  // The request failed.
    CallBack(failure, code, text);
  };
  // Copies command, as the caller's temporary is gone by the time a later reply comes.
  const auto onReply = [=, this, sentIn = cycle](const std::string& reply) {
    if (sentIn == cycle) OpenEnvelope(reply, command.payloadName, success, logged);
  };
  const auto onError = [=, this, sentIn = cycle](const std::string& error) {
    if (sentIn == cycle) CallBack(failure, kClientFailure, error);
  };
  HttpUtils::StartStatisticsHttpReq_post(this, Address(command.path), std::move(parameters), onReply, onError,
                                         command.inSession ? TextMap{{"sessionID", sessionID}} : TextMap(),
                                         command.inSession);
}

// The session.

void StatisticsServerManager::WaitPreLogin(Action callback) {
  // Runs the callback at once when nothing is left to replay. Otherwise Replay calls it when the
  // last record is gone; a second call before then replaces the first.
  if (queue.Empty()) return callback();
  WaitPreLoginCallback = std::move(callback);
}

// Neither callback runs when a queued record makes it return early, so callers wait with
// WaitPreLogin first.
void StatisticsServerManager::PreLogin(const std::string& mobileId, const std::string& mobileInfo, SuccessCall success,
                                       FailCall failure) {
  // The last run's statistics must be sent first.
  if (!queue.Empty()) return Log::Warning("上次登录未上报完数据，请先上报完再登录！");

  mobileID = mobileId;
  // EndPreLogin comes before the caller's callback, so that preLoginOk is already set and the
  // caller can go straight on to Login.
  const SuccessCall succeed = [this, success](const Json& data) {
    EndPreLogin(true);
    CallBack(success, data);
  };
  const FailCall fail = [this, failure](int code, const std::string& text) {
    if (code == kClientFailure) Log::Warning("StatisticsServerManager::PreLogin, error = [{}]", text);
    EndPreLogin(false);
    CallBack(failure, code, text);
  };
  const TextMap parameters = {{"mobileID", mobileID},
                              {"mobileInfo", mobileInfo},
                              {"clientVersion", ClientVersion()},
                              {"channelID", ChannelId()},
                              {"clientPublicKeyStr", clientPublicKeyStr}};
  Post({"PreLogin", ServerSetting::statisticsPreLoginURL, false}, parameters,
       ReadThen([this](const Json& data) { BeginSession(data); }, succeed, fail), fail);
}

void StatisticsServerManager::BeginSession(const Json& data) {
  // The secret is derived from the server's public key and the pair in eCC, whose public half went
  // out with PreLogin. Stored records take a copy of the resulting keys.
  Link().sharedKeys = KeyTexts::FromShareKey(eCC.GetShareKey(readString(data, "serverPublicKey")));
  sessionID = readString(data, "sessionID");
  staticsticsPK = readString(data, "staticsticsPK");
  gameTimeManager()->InitData(ParseInt64(readString(data, "serverTime")));
}

void StatisticsServerManager::EndPreLogin(bool ok) {
  // Set before the listeners run, so one that calls Login is let through and one that calls
  // OnAfterPreLogin is answered immediately.
  preLoginOk = ok;
  preLoginFailed = !ok;
  if (ok) SpecialRecordData::GetIpInfo();
  // Empties the list before calling it, so a listener runs once for each time it was added.
  std::exchange(OnAfterPreLoginCallback, {}).Invoke(ok);
}

void StatisticsServerManager::OnAfterPreLogin(const std::function<void(bool)>& callback) {
  // Both flags are false until a pre-login ends; afterwards exactly one is true.
  if (preLoginOk || preLoginFailed) return callback(preLoginOk);
  OnAfterPreLoginCallback.Add(callback);
}

void StatisticsServerManager::Login(const std::string& account, const std::string& player, SuccessCall success,
                                    FailCall failure) {
  if (!preLoginOk) return CallBack(failure, kClientFailure, "preLoginOk not ok");
  // Set before the reply, so records made from now on carry these ids even if the login fails.
  accountID = account;
  playerID = player;
  const auto read = [](const Json& data) {
    Log::Info("StatisticsServerManager::Login resultJsonData = {}", JsonText(data));
    StatisticsCollector::Instance()->SetDataWithServer(data);
  };
  Post({"Login", ServerSetting::statisticsLoginURL, true}, WithSession({{"channelID", ChannelId()}}),
       ReadThen(read, std::move(success), failure), failure);
}

void StatisticsServerManager::LoginAndLog(const std::string& account, const std::string& player) {
  Login(
      account, player, [](const Json&) { Log::Info("Statistics Server Login Success"); },
      [](int code, const std::string& text) {
        Log::Warning("Statistics Server Login Failed err: {} msg: {}", code, text);
      });
}

void StatisticsServerManager::GetServerTime(SuccessCall success, FailCall failure) {
  const auto read = [this](const Json& data) {
    gameTimeManager()->SetServerTime(ParseInt64(readString(data, "serverTime")));
    Log::Info("StatisticsServerManager::GetServerTime resultJsonData = {}", JsonText(data));
  };
  Post({"GetServerTime", ServerSetting::statisticsGetServerTimeURL, false}, {},
       ReadThen(read, std::move(success), failure), failure);
}

// Uploads.

void StatisticsServerManager::PostData(const std::string& statisticsData, TextMap parameters, SuccessCall success,
                                       FailCall failure) {
  // Goes before SavePostData; otherwise the new record would be replayed as well as posted below.
  TryPostOffLineData();
  parameters = WithSession(std::move(parameters));
  parameters.Set("statisticsData", statisticsData);
  // Message number 4 in session abc gives "abc#4". It is taken before Post, as is the number in
  // the stored record, so the two agree.
  const std::string key = fmt::format("{}#{}", sessionID, Link().msgKey);
  SavePostData(key, parameters);
  const auto accepted = [this, key, success](const Json& resultData) {
    RemovePostData(key);
    CallBack(success, resultData);
  };
  Post({"CommonPost", ServerSetting::statisticsCommonPostDataURL, true, "resultData"}, parameters, accepted,
       std::move(failure));
}

void StatisticsServerManager::CommonPostData(SuccessCall success, FailCall failure) {
  const Json data = {{"type", "CommonData"}, {"accountID", accountID}, {"playerID", playerID},
                     {"mobileID", mobileID}, {"sessionID", sessionID}, {"staticsticsPK", staticsticsPK}};
  PostData(JsonText(data), {}, std::move(success), std::move(failure));
}

void StatisticsServerManager::SaveBuildingData(const Json& statisticsData) {
  if (!CanStore("统计构建数据")) return;  // "The gathered statistics".
  // Replaces the previous building record. The keys and the session are stored with it because a
  // replay after a restart runs before any new pre-login.
  queue.buildingData = MakeRecord(WithSession({{"statisticsData", JsonText(statisticsData)}}));
  queue.Save();
}

void StatisticsServerManager::SendBuildingData(SuccessCall success, FailCall failure) {
  if (!preLoginOk) return Log::Info("preLogin not ok, skip SendBuildingData");
  if (!queue.buildingData) return;
  // Only the text is reused: PostData adds the current session and stores it under a key of its
  // own.
  PostData(queue.buildingData->paramsDict.GetOr("statisticsData"), {}, std::move(success), std::move(failure));
}

// The queue.

bool StatisticsServerManager::CanStore(const char* what) const {
  const char* lack = nullptr;
  // Checked first, as InitData leaves the shared keys and session id of an earlier session in
  // place, and the checks below would accept them.
  if (!preLoginOk) {
    lack = "没有执行PreLogin";  // No pre-login.
  } else if (Link().sharedKeys.key.empty() || Link().sharedKeys.iv.empty()) {
    lack = "没有设置共享密钥";  // No shared key.
  } else if (sessionID.empty() || staticsticsPK.empty()) {
    lack = "sessionID 或 staticsticsPK 为空";  // No session.
  }
  if (lack) Breadcrumb("{}，无法保存{}", lack, what);  // "…, so … cannot be stored".
  return !lack;
}

TextMap StatisticsServerManager::WithSession(TextMap parameters) const {
  parameters.Set("sessionID", sessionID);
  parameters.Set("staticsticsPK", staticsticsPK);
  return parameters;
}

OfflineRecord StatisticsServerManager::MakeRecord(TextMap parameters) {
  return {
      .url = Address(ServerSetting::statisticsCommonPostDataURL),
      .sharedKeys = Link().sharedKeys,
      .statisticsMsgKey = Link().msgKey,
      .paramsDict = std::move(parameters),
      .requestHeader = {{"sessionID", sessionID}},
      .identity = WithSession({{"accountID", accountID},
                               {"playerID", playerID},
                               {"msgTime", std::to_string(gameTimeManager()->GetCurTime())}}),
  };
}

void StatisticsServerManager::SavePostData(const std::string& key, TextMap parameters) {
  if (!CanStore("离线统计数据")) return;                                          // "Offline statistics".
  if (queue.offlineDataDict.Contains(key)) return Log::Info("该数据已经缓存！");  // Already stored.
  queue.offlineDataDict.Set(key, MakeRecord(std::move(parameters)));
  queue.Save();
}

void StatisticsServerManager::RemovePostData(const std::string& key) {
  if (queue.offlineDataDict.Remove(key)) queue.Save();
}

void StatisticsServerManager::TryPostOffLineData() {
  for (const std::string& key : queue.offlineDataDict.Keys()) {
    // A key stays in postingKeys while its replay is under way, so PostData calls in quick
    // succession do not replay it twice.
    if (!postingKeys.AddUnique(key)) continue;
    Replay(queue.offlineDataDict[key], [this, key] {
      RemovePostData(key);
      postingKeys.Remove(key);
    });
  }
}

void StatisticsServerManager::TryPostBuildingData() {
  if (!queue.buildingData) return;
  Replay(*queue.buildingData, [this] {
    // Drops only the record that was replayed: until it is gone PreLogin is refused, and without a
    // pre-login SaveBuildingData cannot put a new one in its place.
    queue.buildingData.reset();
    queue.Save();
  });
}

/// A record gets this one more try, and is dropped whatever comes of it.
void StatisticsServerManager::Replay(const OfflineRecord& record, const Action& drop) {
  const auto end = [this, drop, sentIn = cycle](const std::string&) {
    if (sentIn != cycle) return;
    // Before the Empty check, or the last record would still be counted and WaitPreLoginCallback
    // would not run.
    drop();
    if (queue.Empty()) Invoke(std::exchange(WaitPreLoginCallback, nullptr));
  };
  HttpUtils::StartStatisticsHttpReq_post_offLine(this, record, end, end);
}

}  // namespace quennet
