#include "host/android_sdk_manager.h"

#include "base/breadcrumb.h"
#include "base/log.h"
#include "base/text.h"

namespace quennet {

void AndroidSdkManager::InitSDK() {
  LoginCallback.Clear();
  PlatformCall::InitSDK(node->FullPath());
  s_initSuccess = true;
}

void AndroidSdkManager::TryLogin() {
  if (!s_initSuccess) return LoginCallback.Invoke(LoginT::loginFail);
  if (s_loginType != LoginMethod::Guest) return LoginCallback.Invoke(LoginT::loginSuccess);
  PlatformCall::Login();
}

void AndroidSdkManager::TryLogout() { PlatformCall::Logout(); }

void AndroidSdkManager::LinkToGooglePlay() { PlatformCall::LinkToGooglePage(); }

void AndroidSdkManager::showText(const std::string& text) { Breadcrumb("{}", text); }

void AndroidSdkManager::OnHostMessage(const std::string& method, const std::string& argument) {
  if (method == "loginSuccessCallBack") return loginSuccessCallBack(argument);
  if (method == "loginFailedCallBack") return loginFailedCallBack();
  if (method == "signOutCallback") return signOutCallback();
  if (method == "accountNotice") {
    accountNotice = argument;
    return;
  }
  if (method == "loginPlayGameSuccessCallBack") return showText("YorvuAndroidSDKMgr.CB : PlayGames登录成功");
  Log::Warning("unknown host message {}", method);
}

void AndroidSdkManager::loginSuccessCallBack(const std::string& idAndName) {
  const List<std::string> fields = Split(idAndName, '&');
  const List<std::string> idPieces = Split(fields[0], '_');
  if (fields.Count() < 2 || idPieces.Count() < 2) return loginFailedCallBack();

  s_userId = fields[0];
  s_displayName = fields[1];
  showText("YorvuAndroidSDKMgr.CB : Google登录成功 " + s_displayName);  // Signed in.
  if (idPieces[1] == "google") s_loginType = LoginMethod::Google;
  if (idPieces[1] == "facebook") s_loginType = LoginMethod::Facebook;
  if (idPieces[1] == "xspace") s_loginType = LoginMethod::Xspace;
  Logining = false;
  LoginCallback.Invoke(LoginT::loginSuccess);
}

void AndroidSdkManager::loginFailedCallBack() {
  showText("YorvuAndroidSDKMgr.CB : 登录失败");  // The sign-in failed.
  Logining = false;
  LoginCallback.Invoke(LoginT::loginFail);
}

void AndroidSdkManager::signOutCallback() {
  s_loginType = LoginMethod::Guest;
  s_userId.clear();
  s_displayName = "Guest";
  LoginCallback.Invoke(LoginT::logout);
}

}  // namespace quennet
