// The client of the game server.
#pragma once

#include <string>

#include "framework/singleton.h"
#include "game/online/net/calls.h"
#include "server/wire.h"

namespace quennet {

class ServerManager : public ComponentSingleton<ServerManager> {
 public:
  /// Logs out and makes a new key pair. Requests still under way are forgotten.
  void InitData();

  void CheckVersionUpdate(std::function<void(int updateState)> successCall, FailCall failCall);
  void CheckAccount(int serverIndex, const std::string& account, std::function<void(bool exists)> successCall,
                    FailCall failCall);
  /// Ignored while a login is under way or after one has succeeded, until `AllowLogin`.
  void Login(const std::string& account, SuccessCall successCall, FailCall failCall);
  void AllowLogin() { _loggingInIssued = false; }
  void DoRelogin(SuccessCall successCall, FailCall failCall);

  /// Every other request. The server-data modules see the result before the caller does.
  void CommonPost(int eventKey, TextMap postData, SuccessCall successCall = {}, FailCall failCall = {});

  void SavePlayerData(const std::string& saveData, SuccessCall successCall, FailCall failCall);
  void GetPlayerData(SuccessCall successCall, FailCall failCall);
  void DeleteAccount(SuccessCall successCall, FailCall failCall);
  void SaveRecodeData(const std::string& recodeData, SuccessCall successCall = {}, FailCall failCall = {});
  void GetRecodeData(SuccessCall successCall, FailCall failCall);
  void SaveCommonPlayerData(const std::string& commonKey, const std::string& commonData, SuccessCall successCall = {},
                            FailCall failCall = {});
  void GetCommonPlayerData(const std::string& commonKey, SuccessCall successCall, FailCall failCall);

  static void TryClaimFreeGift(SuccessCall successCall, FailCall failCall, int giftNID);
  static int GetFreeGiftDailyClaimed(int giftNID);

  /// Both are empty until a login succeeds. The account id is the login's whole credential: never log it.
  std::string accountID;
  std::string playerID;

 private:
  enum class Keys { Client, Shared };

  void Post(const std::string& url, TextMap parameters, Keys keys, SuccessCall successCall, FailCall failCall);
  void BeginSession(const std::string& account, const Json& data);
  void OfferRelogin();

  std::string clientPublicKeyStr;
  ECC eCC;
  bool _loggingInIssued = false;
  /// Counts the calls of `InitData`.
  int cycle = 0;
};

}  // namespace quennet
