// The game's end of the host's sign-in: it asks, and turns the host's messages into results.
#pragma once

#include <string>

#include "framework/singleton.h"
#include "host/login_result.h"
#include "host/platform_call.h"

namespace quennet {

class AndroidSdkManager : public ComponentSingleton<AndroidSdkManager>, public HostListener {
 public:
  /// Also forgets the listeners.
  void InitSDK();
  void TryLogin();
  void TryLogout();
  void LinkToGooglePlay();
  static void showText(const std::string& text);

  void OnHostMessage(const std::string& method, const std::string& argument) override;

  LoginMethod s_loginType = LoginMethod::Guest;
  bool s_initSuccess = false;
  /// The whole credential of the game's login: never log it.
  std::string s_userId;
  std::string s_displayName;
  Event<LoginT> LoginCallback;
  /// From a sign-in request until its answer.
  bool Logining = false;
  /// The key of a text that the host gave to explain its last answer, until the game takes it to show.
  std::string TakeAccountNotice() { return std::exchange(accountNotice, {}); }

 private:
  void loginSuccessCallBack(const std::string& idAndName);
  void loginFailedCallBack();
  void signOutCallback();

  std::string accountNotice;
};

}  // namespace quennet
