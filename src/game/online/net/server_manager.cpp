/*
 * Runs the session with the game server: login, the requests that need it, and a new login when
 * the token expires. Requests from here go through Post, which picks the keys, opens the reply's
 * envelope and ignores replies from an earlier cycle. Login uses the client keys, and BeginSession
 * takes the shared keys and the player from its reply; after that CommonPost can send, with an
 * event key naming the operation. InitData has to run before Login, since it sets the public key
 * that Login sends.
 */
#include "game/online/net/server_manager.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/services/application.h"
#include "framework/event_system.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/data/json_fields.h"
#include "game/data/local_string.h"
#include "game/online/account/user_mgr.h"
#include "game/online/data/crystal_data.h"
#include "game/online/data/refresh_data.h"
#include "game/online/game_time_manager.h"
#include "game/online/mail/mail_data.h"
#include "game/online/net/http_utils.h"
#include "game/online/net/server_errors.h"
#include "game/online/net/server_setting.h"
#include "game/online/rank/rank_data.h"
#include "game/shell/ad_mgr.h"
#include "server/protocol.h"

namespace quennet {
namespace {

using StaticConfig::readString;

std::string Address(const char* path) { return ServerSetting::Instance()->serverIP() + "/" + path; }

std::string ChannelId(YorvuUserMgr::Channel channel) { return std::to_string(Number(channel)); }

void AcknowledgeSummons(const Json& results) {
  for (const Json& result : results) {
    Log::Info("ServerManager::Login summonResult: {}", JsonText(result));
    ServerData<CrystalServerPlayerData>()->UseClientDone(readString(result, "doneKey"));
  }
}

}  // namespace

void ServerManager::InitData() {
  // Replies to requests sent before this point no longer match, and Post drops them without
  // running either callback.
  ++cycle;
  ServerSetting::Instance()->game.msgKey = 0;
  accountID.clear();
  playerID.clear();
  clientPublicKeyStr = eCC.GetPublicKeyPem();
  _loggingInIssued = false;
}

void ServerManager::Post(const std::string& url, TextMap parameters, Keys keys, SuccessCall successCall,
                         FailCall failCall) {
  const bool shared = keys == Keys::Shared;
  // The cycle is copied when the request goes out and compared when the answer comes: a reply to a
  // request from cycle 3 is ignored once InitData has made it 4.
  const auto onReply = [=, this, sentIn = cycle](const std::string& reply) {
    if (sentIn == cycle) OpenEnvelope(reply, shared ? "resultData" : "data", successCall, failCall);
  };
  const auto onError = [=, this, sentIn = cycle](const std::string& error) {
    if (sentIn == cycle) CallBack(failCall, kClientFailure, error);
  };
  HttpUtils::StartHttpReq_post(this, url, std::move(parameters), onReply, onError,
                               shared ? TextMap{{"accountID", accountID}} : TextMap(), shared);
}

void ServerManager::CheckVersionUpdate(std::function<void(int)> successCall, FailCall failCall) {
  using enum YorvuUserMgr::Channel;
  const YorvuUserMgr::Channel channel = YorvuUserMgr::Instance()->channel;
  Post(
      Address(ServerSetting::checkVersionURL),
      {{"clientVersion", ClientVersion()}, {"channelID", ChannelId(channel == None ? GooglePlay : channel)}},
      Keys::Client, [successCall](const Json& data) { successCall(StaticConfig::readInt(data, "updateState")); },
      std::move(failCall));
}

void ServerManager::CheckAccount(int serverIndex, const std::string& account, std::function<void(bool)> successCall,
                                 FailCall failCall) {
  // Asks the server at serverIndex, not the current one. In an answer without ExistingAccount,
  // null is compared with true, which counts as no account.
  Post(
      ServerSetting::Instance()->getServerIPWithIndex(serverIndex) + "/" + ServerSetting::checkAccountURL,
      {{"accountID", account}}, Keys::Client,
      [successCall](const Json& data) { successCall(data.value("ExistingAccount", Json()) == true); },
      std::move(failCall));
}

void ServerManager::Login(const std::string& account, SuccessCall successCall, FailCall failCall) {
  // A second call while the flag is set ends here with neither callback. Success leaves the flag
  // set, which is why DoRelogin calls AllowLogin first.
  if (_loggingInIssued) return Log::Warning("ServerManager.Login already issued for this session!!");
  _loggingInIssued = true;

  // Serves both a request that failed and a reply that BeginSession could not use, so either way
  // AllowLogin runs before the caller hears of it.
  const FailCall fail = [this, failCall](int code, const std::string& text) {
    AllowLogin();
    CallBack(failCall, code, text);
  };
  // ReadThen runs this before successCall, which therefore finds accountID, playerID and the
  // shared keys in place.
  const SuccessCall begin = [this, account](const Json& data) { BeginSession(account, data); };
  const TextMap parameters = {{"accountID", account},
                              {"channelID", ChannelId(YorvuUserMgr::Instance()->channel)},
                              {"clientPublicKeyStr", clientPublicKeyStr}};
  Post(Address(ServerSetting::loginURL), parameters, Keys::Client, ReadThen(begin, std::move(successCall), fail), fail);
}

void ServerManager::BeginSession(const std::string& account, const Json& data) {
  // What may be missing is read first, so that a bad reply leaves no half of a session behind.
  const KeyTexts keys = KeyTexts::FromShareKey(eCC.GetShareKey(readString(data, "serverPublicKey")));
  const Json& pendingSummons = StaticConfig::readObjectList(data, "summonResult");
  // CommonPost refuses to send while accountID or playerID is empty, and its requests are sealed
  // with the shared keys, so all three are set before the modules below ask for their data.
  accountID = account;
  playerID = std::to_string(StaticConfig::readInt(data, "playerID"));
  ServerSetting::Instance()->game.sharedKeys = keys;

  // Kept apart from the login's own reading: a bad entry is logged and the entries after it are
  // passed over, but the session still begins.
  TryReadReply([&] { AcknowledgeSummons(pendingSummons); });
  ServerData<MailServerPlayerData>()->GetAllMailID(
      [](const Json& result) { Log::Info("GetAllMailID Success res:{}", JsonText(result)); },
      [](int code, const std::string& text) { Log::Info("GetAllMailID Fail err:{} msg:{}", code, text); });
  ServerData<RankServerPlayerData>()->GetRankInfoData();
  ServerPlayerDataManager::Instance()->SetDataWithServer(data);
  AdMgr::Instance()->LoadServerData();
  Log::Info("ServerManager::Login data = {}", JsonText(data));
}

// InitData is not called, so the cycle and the message number run on, and replies still on their
// way are delivered.
void ServerManager::DoRelogin(SuccessCall successCall, FailCall failCall) {
  AllowLogin();
  Login(accountID, std::move(successCall), std::move(failCall));
}

void ServerManager::CommonPost(int eventKey, TextMap postData, SuccessCall successCall, FailCall failCall) {
  // The fail call runs before this function returns, with nothing sent.
  if (accountID.empty() || playerID.empty()) return CallBack(failCall, kClientFailure, "请先登录");  // Log in first.

  postData.Set("eventKey", std::to_string(eventKey));
  const int server = ServerSetting::Instance()->serverIPIndex;
  const auto onResult = [successCall, server](const Json& resultData) {
    // Goes first, so that the player data manager has seen the reply before successCall runs.
    ServerPlayerDataManager::Instance()->CheckServerData(resultData);
    CallBack(successCall, resultData);
    Log::Info("YorvuServerManager::CommonPost, http [{}] resultData = {}", server, JsonText(resultData));
  };
  const auto onFailure = [this, failCall, server](int code, const std::string& text) {
    // A server error arrives without text, so the table describes it; a client failure has no
    // entry there and falls back on its reason.
    Log::Info("YorvuServerManager::CommonPost, http [{}]请求失败，errCode = {} errDes = {}", server, code,
              ServerErrorSetting::Describe(code).value_or(text));
    // The failed request is not sent again after the new login; its caller hears of the failure as
    // usual.
    if (code == Number(ServerError::TokenExpired)) OfferRelogin();
    CallBack(failCall, code, text);
  };
  Post(Address(ServerSetting::commonPostURL), std::move(postData), Keys::Shared, onResult, onFailure);
}

void ServerManager::OfferRelogin() {
  // Runs as the success call of Login, so BeginSession has finished when the event goes out.
  const auto onLogin = [](const Json& data) {
    Log::Info("重登成功,各个模块执行数据初始化");  // Logged in again; the modules set their data up.
    MyEventSystem::SendEvent(CommonEventKey::ReloginEventKey, data);
  };
  Game().popups->CallHintPopwindow({
      .title = Tr("ui_relogintitle"),
      .descBefore = Tr("ui_relogintip"),
      .confirmTxt = Tr("ui_confirm"),
      .confirmCallback = [this, onLogin] { DoRelogin(onLogin, {}); },
      .isBlock = true,
  });
}

void ServerManager::SavePlayerData(const std::string& saveData, SuccessCall successCall, FailCall failCall) {
  const TextMap parameters = {{"saveData", saveData},
                              {"model", Application::Get().DeviceModel()},
                              {"time", std::to_string(GameTimeManager::Get().GetCurMillisecondTime())}};
  CommonPost(CommonEventKey::SavePlayerDataKey, parameters, std::move(successCall), std::move(failCall));
}

void ServerManager::GetPlayerData(SuccessCall successCall, FailCall failCall) {
  CommonPost(CommonEventKey::GetPlayerDataKey, {}, std::move(successCall), std::move(failCall));
}

void ServerManager::DeleteAccount(SuccessCall successCall, FailCall failCall) {
  CommonPost(CommonEventKey::DeleteAccountDataKey, {}, std::move(successCall), std::move(failCall));
}

void ServerManager::SaveRecodeData(const std::string& recodeData, SuccessCall successCall, FailCall failCall) {
  CommonPost(CommonEventKey::SaveRecodeDataKey, {{"recodeData", recodeData}}, std::move(successCall),
             std::move(failCall));
}

void ServerManager::GetRecodeData(SuccessCall successCall, FailCall failCall) {
  CommonPost(CommonEventKey::GetRecodeDataKey, {}, std::move(successCall), std::move(failCall));
}

void ServerManager::SaveCommonPlayerData(const std::string& commonKey, const std::string& commonData,
                                         SuccessCall successCall, FailCall failCall) {
  CommonPost(CommonEventKey::SavePlayerCommonDataKey, {{"commonKey", commonKey}, {"commonData", commonData}},
             std::move(successCall), std::move(failCall));
}

void ServerManager::GetCommonPlayerData(const std::string& commonKey, SuccessCall successCall, FailCall failCall) {
  // The value is read and thrown away: readString throws when commonData is missing, and ReadThen
  // turns that into a failure before successCall can see the reply.
  const auto check = [](const Json& reply) { readString(reply, "commonData"); };
  // failCall is copied into both places, since moving it into one could leave the other empty.
  CommonPost(CommonEventKey::GetPlayerCommonDataKey, {{"commonKey", commonKey}},
             ReadThen(check, std::move(successCall), failCall), failCall);
}

// A claim is recorded as a daily refresh under StoreEventCard and the gift's number, the same pair
// that GetFreeGiftDailyClaimed looks up.
void ServerManager::TryClaimFreeGift(SuccessCall successCall, FailCall failCall, int giftNID) {
  ServerData<RefreshServerPlayerData>()->AddDailyRefresh(RefreshSubTypeEnum::StoreEventCard, giftNID,
                                                         std::move(successCall), std::move(failCall));
}

// Gives 0 as well when there is no refresh data, so 0 alone does not prove that the gift is
// unclaimed.
int ServerManager::GetFreeGiftDailyClaimed(int giftNID) {
  const auto refresh = ServerData<RefreshServerPlayerData>();
  return refresh ? refresh->GetDailyEventCount(RefreshSubTypeEnum::StoreEventCard, giftNID) : 0;
}

}  // namespace quennet
