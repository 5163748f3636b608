// Calls to the host application by method name, and the messages by which it answers.
#pragma once

#include <string>

namespace quennet {

/// A component that takes the host's messages. The host finds it by the path of its node.
class HostListener {
 public:
  virtual ~HostListener() = default;
  virtual void OnHostMessage(const std::string& method, const std::string& argument) = 0;
};

namespace PlatformCall {

inline constexpr const char* INIT_METHOD = "InitSDK";
inline constexpr const char* SIGNIN_METHOD = "SignIn";
inline constexpr const char* LOGIN_METHOD = "PlayLogin";
inline constexpr const char* SIGNOUT_METHOD = "SignOut";
inline constexpr const char* ACHIEVE_UNLOCK_METHOD = "Unlock";
inline constexpr const char* ACHIEVE_INCRE_METHOD = "Increment";
inline constexpr const char* ACHIEVE_SHOW_METHOD = "ShowAchievement";
inline constexpr const char* LINK_GOOGLE_PAGE = "LinkToGooglePlay";

void Call(const std::string& method, const std::string& param = {});

/// `gameObjName` is the node that takes the answers.
void InitSDK(const std::string& gameObjName);
void Login();
void PlayLogin();
void Logout();
/// These two need a signed-in account.
void Unlock(const std::string& aid);
void Increment(const std::string& aid);
void ShowAchievement();
void LinkToGooglePage();

}  // namespace PlatformCall
}  // namespace quennet
