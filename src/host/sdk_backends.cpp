#include "host/sdk_backends.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "host/desktop_host.h"
#include "host/sdk_manager.h"

namespace quennet::Ornevo {
namespace {

void Trace(const char* operation, const Json& json) { Log::Info("{}，jsonObj = {}", operation, LogText(json)); }

void Reply(const Json& reply) { SDKManager::GetInstance()->onSDKAPI(JsonText(reply)); }

void ReplyDone(const Json& request) {
  Json reply = {{"type", request.at("type")}};
  if (request.contains("refId")) reply["refId"] = request["refId"];
  reply["result"] = 1;
  Reply(reply);
}

}  // namespace

std::string LogText(const Json& message) {
  Json shown = message;
  for (const char* field : {"userId", "session", "idNum"}) {
    if (shown.contains(field)) shown[field] = "…";
  }
  return JsonText(shown);
}

std::string MyJsonUtils::readString(const Json& object, const std::string& name) {
  const Json& value = object.at(name);
  return value.is_string() ? value.get<std::string>() : JsonText(value);
}

int MyJsonUtils::readInt(const Json& object, const std::string& name) { return ParseInt(readString(object, name)); }

float MyJsonUtils::readFloat(const Json& object, const std::string& name) {
  return ParseFloat(readString(object, name));
}

bool MyJsonUtils::readBool(const Json& object, const std::string& name) {
  const int value = readInt(object, name);
  if (value != 0 && value != 1) Log::Error("bool型数值错误，错误的 值 = {}", value);  // Not a boolean.
  return value == 1;
}

const Json* MyJsonUtils::readJsonArray(const Json& object, const std::string& name) {
  return object.contains(name) && object[name].is_array() ? &object[name] : nullptr;
}

const Json* MyJsonUtils::readJsonObject(const Json& object, const std::string& name) {
  return object.contains(name) && object[name].is_object() ? &object[name] : nullptr;
}

BaseSDK::BaseSDK() { Log::Info("BaseSDK::BaseSDK, 自身构造方法"); }

void BaseSDK::doSDKAPI(const Json& json) {
  Trace("BaseSDK::doSDKAPI", json);
  Reply(json);
}

void BaseSDK::doInit(const Json& json) {
  Log::Info("BaseSDK::doInit,jsonObj = {}", LogText(json));
  doSDKAPI(json);
}

void BaseSDK::doLogin(const Json& json) {
  Trace("BaseSDK::doLogin", json);
  doSDKAPI({{"type", SDKEventConstant::Login},
            {"loginType", json.at("loginType")},
            {"userId", json.value("userId", "")},
            {"userName", json.value("userName", "")},
            {"avatarUrl", json.value("avatarUrl", "")},
            {"result", json.value("result", 0)}});
}

void BaseSDK::doLogout(const Json& json) {
  Trace("BaseSDK::doLogout", json);
  doSDKAPI({{"type", SDKEventConstant::Logout}});
}

void BaseSDK::doShare(const Json& json) {
  Log::Info("BaseSDK::doShare，doShare = {}", LogText(json));
  ReplyDone(json);
}

bool BaseSDK::doIsHasVideoAds(const std::string& refId) {
  Log::Info("BaseSDK::doIsHasVideoAds，refId = {}", refId);
  return true;
}

void BaseSDK::doShowVideoAds(const Json& json) {
  Trace("BaseSDK::doShowVideoAds", json);
  ReplyDone(json);
}

void BaseSDK::doShowBannerAds(const Json& json) { Trace("BaseSDK::doShowBannerAds", json); }

void BaseSDK::doCloseBannerAds(const Json& json) { Trace("BaseSDK::doCloseBannerAds", json); }

void BaseSDK::doRealName(const Json& json) {
  Trace("BaseSDK::doRealName", json);
  ReplyDone(json);
}

bool BaseSDK::doIsInstallApp(AppType app) {
  Log::Info("BaseSDK::doIsInstallApp,app = {}", NameOf(app));
  return true;
}

AndroidSDK::AndroidSDK() { Log::Info("AndroidSDK::AndroidSDK, 自身构造方法"); }

void AndroidSDK::doSDKAPI(const Json& json) {
  Trace("AndroidSDK::doSDKAPI", json);
  DesktopHost::Instance()->Call("doSDKAPI", JsonText(json));
}

bool AndroidSDK::doIsHasVideoAds(const std::string& refId) {
  Log::Info("AndroidSDK::doIsHasVideoAds，refId = {}", refId);
  return DesktopHost::Instance()->doIsHasVideoAds(refId);
}

void AndroidSDK::Forward(const char* operation, const Json& json) {
  Log::Info("AndroidSDK::{}，jsonObj = {}", operation, LogText(json));
  doSDKAPI(json);
}

}  // namespace quennet::Ornevo
