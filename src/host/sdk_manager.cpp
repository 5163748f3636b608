/*
 * Turns calls into JSON requests marked with a "type" number, hands them to the back end, and
 * sorts the host's replies by that same number. InitData comes first, since it creates the back
 * end that requests go through. Replies enter at OnHostMessage and reach onSDKAPI, which passes
 * them to the event bus and to a waiting callback. DoSDKAPI puts those callbacks in
 * dic_EventRegister and onSDKAPI takes them out, at most one for a type.
 */
#include "host/sdk_manager.h"

#include "base/breadcrumb.h"
#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "framework/event_system.h"

namespace quennet::Ornevo {
namespace {

using Type = SDKEventConstant;

constexpr float kScreenshotSeconds = 0.4f;

/// The replies that go out on the bus under their own type, with their names in the log.
constexpr std::pair<Type, const char*> kAnnounced[] = {
    {Type::Init, "onInit"},   {Type::Login, "onLogin"}, {Type::Logout, "onLogout"},     {Type::VideoAds, "onVideoAds"},
    {Type::Share, "onShare"}, {Type::Audio, "onAudio"}, {Type::RealName, "onRealName"},
};

// Writes into the object it is given. A JSON null turns into an object at the first field, which
// lets Login take null.
template <class Value>
void AddField(Json& json, const char* name, Value value) {
  // Replacing a "type" would send the request, and its reply, down another route, so a clash stops
  // it.
  if (json.contains(name)) Fail("the request already has {}", name);
  json[name] = value;
}

}  // namespace

Ref<SDKManager> SDKManager::GetInstance() {
  const Ref<Node> node = Scene::Get().TryFind(Tag);
  return (node ? node : Node::Create(Tag))->GetOrAdd<SDKManager>();
}

void SDKManager::InitData(const Json& json) {
  Breadcrumb("SDKManager::InitData,这是安卓设备,new AndroidSDK ");  // The back end that talks to a host.
  // Must precede Init, which reaches the back end through GetBaseSDK. A second InitData drops the
  // earlier back end.
  baseSDK = std::make_unique<AndroidSDK>();
  Init(json);
}

// Works on its own copy, so the caller's object does not gain the "type".
void SDKManager::Init(Json json) {
  Log::Info("SDKManager::Init,jsonObj = {}", LogText(json));
  AddField(json, "type", Type::Init);
  GetBaseSDK().doInit(json);
}

BaseSDK& SDKManager::GetBaseSDK() {
  if (!baseSDK) Fail("the SDK has no back end yet");
  return *baseSDK;
}

void SDKManager::Login(LoginType loginType, const Json& loginJsonObj) {
  Log::Info("SDKManager::Login，loginType = {}, loginJsonObj {}", NameOf(loginType),
            loginJsonObj.is_null() ? "is null " : "= " + LogText(loginJsonObj));
  Json request = loginJsonObj;
  AddField(request, "type", Type::Login);
  AddField(request, "loginType", loginType);
  GetBaseSDK().doLogin(request);
}

void SDKManager::Logout() { GetBaseSDK().doLogout({{"type", Type::Logout}}); }

void SDKManager::RealName(const std::string& userId, const std::string& name, const std::string& idNum) {
  GetBaseSDK().doRealName({{"type", Type::RealName}, {"userId", userId}, {"name", name}, {"idNum", idNum}});
}

void SDKManager::Statistics(Json json) {
  AddField(json, "type", Type::Statistics);
  GetBaseSDK().doSDKAPI(json);
}

void SDKManager::Share(const std::string& refId, const std::string& title, const std::string& content,
                       const std::string& imagePath, const std::string& url) {
  GetBaseSDK().doShare({{"type", Type::Share},
                        {"refId", refId},
                        {"title", title},
                        {"content", content},
                        {"imagePath", imagePath},
                        {"url", url}});
}

// The texts come by value because the coroutine still needs them after the pause, when a caller's
// temporaries would be gone.
Routine SDKManager::ShareFullScreen(std::string refId, std::string title, std::string content,
                                    std::string downloadUrl) {
  const Path picture = Application::Get().dataFolder / "ornevo.png";
  WriteFile(picture, Application::Get().Screenshot());
  co_yield WaitSeconds(kScreenshotSeconds);
  Share(refId, title, content, picture.string(), downloadUrl);
}

void SDKManager::ChatQQ(const std::string& qqNum) { GetBaseSDK().doSDKAPI({{"type", Type::ChatQQ}, {"qqNum", qqNum}}); }

void SDKManager::JoinQQGroup(const std::string& key, const std::string& groupUin) {
  GetBaseSDK().doSDKAPI({{"type", Type::JoinQQGroup}, {"key", key}, {"groupUin", groupUin}});
}

void SDKManager::Download() { GetBaseSDK().doSDKAPI({{"type", Type::Download}}); }

void SDKManager::Review() { GetBaseSDK().doSDKAPI({{"type", Type::Review}}); }

void SDKManager::Forum() { GetBaseSDK().doSDKAPI({{"type", Type::Forum}}); }

void SDKManager::ShowVideoAds(const std::string& refId) {
  GetBaseSDK().doShowVideoAds({{"type", Type::VideoAds}, {"refId", refId}});
}

void SDKManager::ShowBannerAds(const std::string& refId) {
  GetBaseSDK().doShowBannerAds({{"type", Type::BannerAds}, {"refId", refId}});
}

void SDKManager::CloseBannerAds(const std::string& refId) {
  GetBaseSDK().doCloseBannerAds({{"type", Type::CloseBannerAds}, {"refId", refId}});
}

bool SDKManager::DoSDKAPI(const Json& json, ReplyCall callback) {
  if (!json.contains("type")) {
    Log::Warning("DoSDKAPI Message without type");
    return false;
  }
  const int type = MyJsonUtils::readInt(json, "type");
  // Replies are matched by type alone, so two waiting callbacks of one type could not be told
  // apart. While a request of type 61 waits, another is refused.
  if (dic_EventRegister.Contains(type)) {
    Log::Warning("DoSDKAPI has same type register");
    return false;
  }
  // Fetched before the callback is stored: without a back end this throws, and no entry stays
  // behind to block the type.
  BaseSDK& backEnd = GetBaseSDK();
  // Stored before the request goes out, so that a reply arriving during the call already finds it.
  dic_EventRegister.Set(type, std::move(callback));
  backEnd.doSDKAPI(json);
  return true;
}

void SDKManager::onSDKAPI(const std::string& jsonStr) {
  const Json reply = ParseJson(jsonStr);
  const std::string text = LogText(reply);
  Log::Info("SDKManager::onSDKAPI，jsonStr = {}", text);
  const int type = MyJsonUtils::readInt(reply, "type");

  for (const auto& [announced, name] : kAnnounced) {
    // A Login reply, type 11, goes out here as event 11 and again at the end as ONSDKEvent, which
    // is 0.
    if (Number(announced) != type) continue;
    Log::Info("SDKManager::{}，jsonObj = {}", name, text);
    QEventSystem::GetInstance().Send(type, reply);
  }
  if (dic_EventRegister.Contains(type)) {
    // The entry goes only after the callback returns, so a DoSDKAPI of the same type from inside
    // it gets false. An empty callback is skipped, but its entry goes too.
    if (const ReplyCall callback = dic_EventRegister[type]) callback(reply);
    dic_EventRegister.Remove(type);
    Log::Info("SDKManager::onSDKAPI do register event, jsonObj = {}", text);
  }
  Log::Info("SDKManager::onSDKAPI send qevent, jsonObj = {}", text);
  QEventSystem::GetInstance().Send(Number(Type::ONSDKEvent), reply);
}

void SDKManager::OnHostMessage(const std::string& method, const std::string& argument) {
  if (method == "onSDKAPI") onSDKAPI(argument);
}

}  // namespace quennet::Ornevo
