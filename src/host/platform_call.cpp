#include "host/platform_call.h"

#include "base/log.h"
#include "host/android_sdk_manager.h"
#include "host/desktop_host.h"

namespace quennet::PlatformCall {
namespace {

void SignIn(const char* method) {
  AndroidSdkManager::Instance()->Logining = true;
  Log::Info("Sdk - Login");
  Call(method);
}

void ReportAchievement(const char* method, const std::string& aid) {
  if (AndroidSdkManager::Instance()->s_loginType == LoginMethod::Guest) {
    return Log::Warning("Sdk - {} Failed. Player not Login...", method);
  }
  Log::Info("Sdk - {} Achi_{}", method, aid);
  Call(method, aid);
}

}  // namespace

void Call(const std::string& method, const std::string& param) { DesktopHost::Instance()->Call(method, param); }

void InitSDK(const std::string& gameObjName) {
  Log::Info("sdk初始化");  // The SDK starts.
  Call(INIT_METHOD, gameObjName);
}

void Login() { SignIn(SIGNIN_METHOD); }

void PlayLogin() { SignIn(LOGIN_METHOD); }

void Logout() {
  Log::Info("Sdk - Logout");
  Call(SIGNOUT_METHOD);
}

void Unlock(const std::string& aid) { ReportAchievement(ACHIEVE_UNLOCK_METHOD, aid); }

void Increment(const std::string& aid) { ReportAchievement(ACHIEVE_INCRE_METHOD, aid); }

void ShowAchievement() {
  Log::Info("Sdk - Show Achievement through Play Games");
  Call(ACHIEVE_SHOW_METHOD);
}

void LinkToGooglePage() { Call(LINK_GOOGLE_PAGE); }

}  // namespace quennet::PlatformCall
