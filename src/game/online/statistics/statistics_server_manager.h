// The client of the statistics server, which also sets the game's clock.
#pragma once

#include <string>

#include "framework/singleton.h"
#include "game/online/net/calls.h"
#include "game/online/statistics/offline_queue.h"

namespace quennet {

class GameTimeManager;

class StatisticsServerManager : public ComponentSingleton<StatisticsServerManager> {
 public:
  /// Starts afresh and sends what earlier runs left in the queue. Requests still under way are forgotten.
  void InitData();
  /// Runs the callback as soon as the queue is empty, which `PreLogin` needs.
  void WaitPreLogin(Action callback);
  void PreLogin(const std::string& mobileId, const std::string& mobileInfo, SuccessCall success, FailCall failure);
  /// Tells the callback whether the pre-login succeeded, once that is known.
  void OnAfterPreLogin(const std::function<void(bool)>& callback);
  void Login(const std::string& account, const std::string& player, SuccessCall success, FailCall failure);
  void LoginAndLog(const std::string& account, const std::string& player);
  void GetServerTime(SuccessCall success, FailCall failure);

  /// The upload stays queued until the server has accepted it.
  void PostData(const std::string& statisticsData, TextMap parameters, SuccessCall success, FailCall failure);
  void CommonPostData(SuccessCall success, FailCall failure);
  /// Keeps the collector's JSON as the pending record, which `SendBuildingData` uploads.
  void SaveBuildingData(const Json& statisticsData);
  void SendBuildingData(SuccessCall success, FailCall failure);

  Ref<GameTimeManager> gameTimeManager();

  bool preLoginOk = false;
  bool preLoginFailed = false;

 private:
  struct Command;

  void Post(const Command& command, TextMap parameters, SuccessCall success, FailCall failure);
  void BeginSession(const Json& data);
  void EndPreLogin(bool ok);

  bool CanStore(const char* what) const;
  TextMap WithSession(TextMap parameters) const;
  OfflineRecord MakeRecord(TextMap parameters);
  void SavePostData(const std::string& key, TextMap parameters);
  void RemovePostData(const std::string& key);
  void TryPostOffLineData();
  void TryPostBuildingData();
  void Replay(const OfflineRecord& record, const Action& drop);

  std::string accountID;
  std::string playerID;
  std::string mobileID;
  std::string clientPublicKeyStr;
  ECC eCC;
  std::string sessionID;
  std::string staticsticsPK;

  OfflineQueue queue;
  /// Of the queued records that are being sent again.
  List<std::string> postingKeys;
  Action WaitPreLoginCallback;
  Event<bool> OnAfterPreLoginCallback;
  Ref<GameTimeManager> _gameTimeManager;
  /// Counts the calls of `InitData`.
  int cycle = 0;
};

}  // namespace quennet
