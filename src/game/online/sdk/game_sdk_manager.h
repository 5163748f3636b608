// The game's client of the SDK. Only the developer's panel uses it; the account logs in through the direct bridge.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "framework/singleton.h"
#include "host/login_result.h"
#include "host/sdk_constants.h"

namespace quennet {

class GameSDKManager : public ComponentSingleton<GameSDKManager> {
 public:
  using ReplyCall = std::function<void(const Json&)>;

  static Ref<GameSDKManager> GetInstance() { return Instance(); }

  void InitData();
  void installEvent();
  void unInstallEvent();
  /// Has the callback run once, with the next reply of that type. False when one is waiting already.
  bool RegistEvent(SDKEventConstant type, ReplyCall callback);

  void LoginSDK(LoginType type);
  void LoginOut(ReplyCall callback);
  void SetRole(const std::string& playerID, const std::string& playerName, int isNewPlayer, int currentLevel) const;
  static void TapMomentDriectlyOpen(const std::string& scene_id);
  void EndGame(ReplyCall callback);
  void ReqRealName(const std::string& userId, const std::string& name, const std::string& idNum, ReplyCall callback);
  void ReqShare(const std::string& refID, const std::string& title, const std::string& content,
                const std::string& filePath, const std::string& downPath);
  void Quit();

  // The last login reply. Without one, all but the first and `SetSession` throw.

  std::shared_ptr<Json> getSDKLoginMessage() const { return loginJsonMessage; }
  bool HasSession() const;
  void SetSession(const std::string& session);
  std::string getUserName() const;
  int getLoginType() const;
  void setLoginType(LoginType type);
  int getLoginMethod() const;
  void setLoginMethod(int method);
  /// The number itself is not kept.
  void SetPhone(const std::string& phone);

  bool IsVistor() const { return curLoginType == LoginType::Vistor; }
  SDKChannel getCurSDKChannel() const { return curSDKChannel; }
  bool IsSDKChannel(SDKChannel channel) const { return curSDKChannel == channel; }
  std::string GetChannelName() const;
  /// Without the characters beyond the basic multilingual plane.
  static std::string FilterEmoji(const std::string& text);

  Event<LoginT> clientLoginCall;
  SDKChannel curSDKChannel = SDKChannel::Default;
  bool isInit = false;
  /// A login has succeeded.
  bool isLoad = false;
  std::string s_userId;
  std::string s_displayName;

 private:
  void ReceveMsg(int key, const Json& message);
  void CheckRegistEvent(SDKEventConstant type, const Json& message);
  void OnInit(const Json& json);
  void OnLogin(const Json& json);
  Json& LoginMessage() const;

  LoginType curLoginType = LoginType::Default;
  std::shared_ptr<Json> loginJsonMessage;
  DateTime loginStartTime;
  Dictionary<SDKEventConstant, ReplyCall> callDic;
  int eventId = -1;
};

}  // namespace quennet
