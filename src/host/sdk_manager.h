// The SDK's face: calls become JSON requests to the host, and its replies become events.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "host/platform_call.h"
#include "host/sdk_backends.h"

namespace quennet::Ornevo {

/// A reply reaches the event bus under its type (for the types that have listeners), then the callback that waits for
/// that type, then the bus under `ONSDKEvent`. Requests before `InitData` throw.
class SDKManager : public Component, public HostListener {
 public:
  using ReplyCall = std::function<void(const Json&)>;

  /// The name of its node, by which the host finds it.
  static constexpr const char* Tag = "SDKManager";
  static Ref<SDKManager> GetInstance();

  void InitData(const Json& json);
  void Init(Json json);
  BaseSDK& GetBaseSDK();

  /// `loginJsonObj` may be JSON null.
  void Login(LoginType loginType, const Json& loginJsonObj);
  void Logout();
  void RealName(const std::string& userId, const std::string& name, const std::string& idNum);
  void Statistics(Json json);

  void Share(const std::string& refId, const std::string& title, const std::string& content,
             const std::string& imagePath, const std::string& url);
  Routine ShareFullScreen(std::string refId, std::string title, std::string content, std::string downloadUrl);
  void ChatQQ(const std::string& qqNum);
  void JoinQQGroup(const std::string& key, const std::string& groupUin);
  void Download();
  void Review();
  void Forum();
  bool IsInstallApp(AppType app) { return GetBaseSDK().doIsInstallApp(app); }

  bool isHasVideoAds(const std::string& refId) { return GetBaseSDK().doIsHasVideoAds(refId); }
  void ShowVideoAds(const std::string& refId);
  void ShowBannerAds(const std::string& refId);
  void CloseBannerAds(const std::string& refId);

  /// False, and nothing is sent, when the request has no type or a callback already waits for that type.
  bool DoSDKAPI(const Json& json, ReplyCall callback);
  void onSDKAPI(const std::string& jsonStr);
  void OnHostMessage(const std::string& method, const std::string& argument) override;

  std::unique_ptr<BaseSDK> baseSDK;

 private:
  Dictionary<int, ReplyCall> dic_EventRegister;
};

}  // namespace quennet::Ornevo
