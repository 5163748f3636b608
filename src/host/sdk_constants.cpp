#include "host/sdk_constants.h"

#include "base/json.h"
#include "base/numbers.h"
#include "engine/services/application.h"

namespace quennet {

std::string NameOf(SDKEventConstant type) {
  switch (type) {
    case SDKEventConstant::Init: return "Init";
    case SDKEventConstant::Login: return "Login";
    case SDKEventConstant::Logout: return "Logout";
    case SDKEventConstant::RealName: return "RealName";
    default: return std::to_string(Number(type));
  }
}

std::string NameOf(LoginType type) {
  switch (type) {
    case LoginType::Default: return "Default";
    case LoginType::QQ: return "QQ";
    case LoginType::Wechat: return "Wechat";
    case LoginType::GameCenter: return "GameCenter";
    case LoginType::AppleID: return "AppleID";
    case LoginType::Taptap: return "Taptap";
    case LoginType::Huawei: return "Huawei";
    case LoginType::Google: return "Google";
    case LoginType::Facebook: return "Facebook";
    case LoginType::Vistor: return "Vistor";
  }
  return std::to_string(Number(type));
}

std::string NameOf(AppType app) { return std::array{"QQ", "Wechat", "Taptap"}.at(Number(app) - 1); }

Json ChannelConfig::GetJsonConfig() const {
  return {{"printState", isPrint},
          {"appId", Apple_App_Id},
          {"deviceUUID", Application::Get().DeviceId()},
          {"channel", channel}};
}

}  // namespace quennet
