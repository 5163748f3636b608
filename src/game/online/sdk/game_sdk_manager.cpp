/*
 * Sends requests to the SDK and hands the replies to the callbacks that wait for them. Login,
 * logout and the real-name check first file a callback in callDic under their event type; the
 * reply comes in as an event at ReceveMsg, which runs the callback and frees the type. InitData
 * has to run first, because it subscribes to these events. Requests through DoSDKAPI bring their
 * own callback and bypass callDic. The last login reply is kept as JSON, which the getters and
 * setters at the end read and change.
 */
#include "game/online/sdk/game_sdk_manager.h"

#include "base/breadcrumb.h"
#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/application.h"
#include "framework/event_system.h"
#include "game/data/json_fields.h"
#include "game/online/game_time_manager.h"
#include "host/sdk_manager.h"

namespace quennet {
namespace {

using Ornevo::LogText;
using Type = SDKEventConstant;

// Subscribing and unsubscribing walk this same list. A type used with RegistEvent must be in it,
// or its reply never arrives and the waiting callback blocks later requests of that type.
constexpr Type kHeardTypes[] = {Type::ONSDKEvent, Type::Init,  Type::Login,   Type::Logout,
                                Type::VideoAds,   Type::Share, Type::RealName};
constexpr int kPhoneLogin = 1;

Ref<Ornevo::SDKManager> Sdk() { return Ornevo::SDKManager::GetInstance(); }

}  // namespace

void GameSDKManager::InitData() {
  Log::Info("GameSDKManager::InitData");
  // The subscription comes before the SDK is started, so that its reply can't be missed.
  installEvent();
  loginJsonMessage.reset();
  // A refused callback means that an earlier start still waits for its reply. Together with isInit
  // this keeps the SDK from being started twice.
  if (!RegistEvent(Type::Init, [this](const Json& json) { OnInit(json); }) || isInit) return;
  try {
    Sdk()->InitData(GameSDKConstant::channelConfig_iOS.GetJsonConfig());
  } catch (const std::exception& error) {
    Log::Error("GameSDKManager::InitData err:{}", error.what());
  }
}

void GameSDKManager::OnInit(const Json& json) {
  Log::Info("GameSDKManager::onInit，jsonObj = {}", LogText(json));
  isInit = true;
}

// Replies.

void GameSDKManager::installEvent() {
  for (const Type type : kHeardTypes)
    QEventSystem::GetInstance().Register(Number(type), {this, &GameSDKManager::ReceveMsg});
}

void GameSDKManager::unInstallEvent() {
  for (const Type type : kHeardTypes) {
    QEventSystem::GetInstance().UnRegister(Number(type), {this, &GameSDKManager::ReceveMsg});
  }
}

// Holds one callback per type. A second one is refused and the first stays, so callers send their
// request only on true. The counter eventId serves the log alone; it starts at -1, so the first
// listener is number 0.
bool GameSDKManager::RegistEvent(Type type, ReplyCall callback) {
  if (callDic.Contains(type)) return false;
  callDic.Set(type, std::move(callback));
  Log::Info("注册一个新的监听 i:{} type:{}", ++eventId, NameOf(type));  // A new listener.
  return true;
}

void GameSDKManager::ReceveMsg(int key, const Json& message) {
  Breadcrumb("GameManager::ReceiveMsg , key = {}, message = {}", key, LogText(message));
  const auto type = static_cast<Type>(key);
  if (type == Type::Audio) return Breadcrumb("GameManager::onAudio , key = {}, message = {}", key, LogText(message));
  // General SDK events end here with the breadcrumb; they have no callback to look up.
  if (type != Type::ONSDKEvent) CheckRegistEvent(type, message);
}

void GameSDKManager::CheckRegistEvent(Type type, const Json& message) {
  Log::Info("检测一个新的监听 i:{} type:{}", eventId, NameOf(type));  // Looking for a listener.
  // The entry is removed only after the callback has returned, so a new request of the same type
  // made inside the callback is refused. A reply that nobody waits for is just logged.
  if (const ReplyCall callback = callDic.GetOr(type)) callback(message);
  callDic.Remove(type);
}

// Requests.

void GameSDKManager::LoginSDK(LoginType type) {
  loginStartTime = GameTimeManager::DeviceNow_Local();
  Log::Info("测试登录时间！ startTime:{} type：{}", loginStartTime.ToText(), NameOf(type));  // Timing the login.
  // A visitor login never reaches the SDK, so no callback may be filed for it: no reply would come
  // to remove it.
  if (type == LoginType::Vistor) return;
  // While one login waits for its reply, further calls send nothing.
  if (RegistEvent(Type::Login, [this](const Json& json) { OnLogin(json); })) Sdk()->Login(type, Json::object());
}

void GameSDKManager::OnLogin(const Json& json) {
  using namespace Ornevo::MyJsonUtils;
  const DateTime loginEndTime = GameTimeManager::DeviceNow_Local();
  Log::Info("测试登录时间！  endTime:{} delTime:{}", loginEndTime.ToText(),
            (loginEndTime - loginStartTime).TotalSeconds());
  // Must come before LoginMessage() is used below, which throws without a message. A failed login
  // replaces the stored message too.
  loginJsonMessage = std::make_shared<Json>(json);
  s_userId = readString(json, "userId");
  s_displayName = readString(json, "userName");
  const bool succeeded = readBool(json, "result");
  Breadcrumb("GameSDKManager::OnLogin, jsonObj = {}", LogText(json));
  // The message gets the filtered name, while s_displayName keeps the name as the SDK sent it.
  LoginMessage()["userName"] = FilterEmoji(s_displayName);
  curLoginType = static_cast<LoginType>(readInt(json, "loginType"));
  // Listeners already see the new message, user id and login type, but isLoad becomes true only
  // after they have run.
  clientLoginCall.Invoke(succeeded ? LoginT::loginSuccess : LoginT::loginFail);
  if (succeeded) isLoad = true;
}

void GameSDKManager::LoginOut(ReplyCall callback) {
  // If a logout is already waiting, this callback is dropped and never runs. The stored login
  // message is not cleared here.
  if (RegistEvent(Type::Logout, std::move(callback))) Sdk()->Logout();
}

void GameSDKManager::SetRole(const std::string& playerID, const std::string& playerName, int isNewPlayer,
                             int currentLevel) const {
  Json role = {{"type", Type::Type_NotifyZone}, {"firstLogin", isNewPlayer},
               {"server_id", curSDKChannel},    {"role_id", playerID},
               {"role_name", playerName},       {"hotel_level", std::to_string(currentLevel)}};
  // For this channel update overwrites the server_id set above and adds server_name; other
  // channels send curSDKChannel as the id.
  if (curSDKChannel == SDKChannel::Android_Bili) role.update({{"server_id", "9601"}, {"server_name", "bilibili区"}});
  Log::Info("GameSdkManager::SetRole {}", LogText(role));
  Sdk()->DoSDKAPI(role, [](const Json& reply) { Log::Info("GameSdkManager::SetRole Success{}", LogText(reply)); });
}

void GameSDKManager::TapMomentDriectlyOpen(const std::string& scene_id) {
  static constexpr const char* kName = "GameSdkManager::TapMomentDriectlyOpen";
  Log::Info("{} {}", kName, scene_id);
  // The callback uses kName without capturing it. That works because kName is static and outlives
  // this call, however late the reply comes. The returned flag tells about the call, not about the
  // reply.
  const bool sent = Sdk()->DoSDKAPI({{"type", Type::TapMoment_DirectlyOpen}, {"scene_id", scene_id}},
                                    [](const Json& reply) { Log::Info("{} Success{}", kName, LogText(reply)); });
  Log::Info("{} call {}", kName, sent ? "Success" : "faile");
}

void GameSDKManager::EndGame(ReplyCall callback) { Sdk()->DoSDKAPI({{"type", Type::EndGame}}, std::move(callback)); }

void GameSDKManager::ReqRealName(const std::string& userId, const std::string& name, const std::string& idNum,
                                 ReplyCall callback) {
  // The check is sent only if no other one is waiting. Otherwise the new callback is discarded and
  // the caller gets nothing but the warning in the log.
  if (RegistEvent(Type::RealName, std::move(callback))) return Sdk()->RealName(userId, name, idNum);
  Log::Warning("GameSDKManager::ReqRealName, 实名认证中 !");  // A check is under way.
}

void GameSDKManager::ReqShare(const std::string& refID, const std::string& title, const std::string& content,
                              const std::string& filePath, const std::string& downPath) {
  Sdk()->Share(refID, title, content, filePath, downPath);
}

void GameSDKManager::Quit() { Application::Get().Quit(); }

// The login message.

Json& GameSDKManager::LoginMessage() const {
  if (!loginJsonMessage) Fail("the SDK has answered no login");
  return *loginJsonMessage;
}

// Without a login reply this throws rather than answering false, so it is no test for whether a
// login has happened.
bool GameSDKManager::HasSession() const { return !StaticConfig::readString(LoginMessage(), "session").empty(); }

void GameSDKManager::SetSession(const std::string& session) {
  if (!loginJsonMessage) return Log::Warning("G_SDK_M::SetSession: loginJsonMessage none");
  LoginMessage()["session"] = session;
}

std::string GameSDKManager::getUserName() const { return StaticConfig::readString(LoginMessage(), "userName"); }

int GameSDKManager::getLoginType() const { return StaticConfig::readInt(LoginMessage(), "loginType"); }

// Changes the stored message only. IsVistor goes by curLoginType, which this leaves as it was.
void GameSDKManager::setLoginType(LoginType type) { LoginMessage()["loginType"] = type; }

int GameSDKManager::getLoginMethod() const { return StaticConfig::readInt(LoginMessage(), "loginMethod"); }

void GameSDKManager::setLoginMethod(int method) { LoginMessage()["loginMethod"] = method; }

void GameSDKManager::SetPhone(const std::string&) {
  setLoginMethod(kPhoneLogin);
  setLoginType(LoginType::Default);
}

// The names end in a space, so other text can follow directly. Channels without a case, such as
// Android_Bili, give an empty string.
std::string GameSDKManager::GetChannelName() const {
  switch (curSDKChannel) {
    case SDKChannel::Default: return "官方 ";
    case SDKChannel::Android_Taptap: return "TapTap ";
    case SDKChannel::Android_Google: return "谷歌 ";
    case SDKChannel::IOS: return "苹果 ";
    default: return "";
  }
}

std::string GameSDKManager::FilterEmoji(const std::string& text) {
  std::u32string characters = DecodeUtf8(text);
  // The text is decoded first so that whole characters are compared, not bytes. U+1F600 is removed
  // and U+4E2D stays; symbols below the limit, such as U+2764, stay too, while rare Chinese
  // characters from U+20000 on are lost.
  std::erase_if(characters, [](char32_t character) { return character > 0xFFFF; });
  return EncodeUtf8(characters);
}

}  // namespace quennet
