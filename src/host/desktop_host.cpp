#include "host/desktop_host.h"

#include "base/crypto.h"
#include "base/json.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "host/platform_call.h"
#include "host/sdk_manager.h"

namespace quennet {
namespace {

constexpr size_t kSecretLength = 48;
constexpr std::string_view kMadeNameWord = "Wanderer ";
constexpr size_t kMadeNameDigits = 4;

Routine Deliver(std::string receiver, std::string method, std::string argument) {
  co_yield NextFrame();
  const Ref<Node> node = Scene::Get().TryFind(receiver);
  if (!node) co_return;
  for (const Ref<Component>& component : node->AllInTree<Component>()) {
    if (auto* listener = dynamic_cast<HostListener*>(component.Get())) listener->OnHostMessage(method, argument);
  }
}

/// What the preferences keep of the account to know it again: ten thousand public names are too few for that, and the
/// id itself is the account's whole credential.
std::string MarkOf(const std::string& secret) { return crypto::ToHex(crypto::Sha256("known:" + secret)).substr(0, 32); }

}  // namespace

std::string DesktopHost::NameFor(const std::string& secret) {
  const std::string digest = crypto::Sha256("name:" + secret);
  return fmt::format("{}{:04}", kMadeNameWord,
                     (static_cast<uint8_t>(digest[0]) << 8 | static_cast<uint8_t>(digest[1])) % 10000);
}

std::optional<std::string> DesktopHost::MadeNameNumber(std::string_view name) {
  if (!name.starts_with(kMadeNameWord)) return std::nullopt;
  const std::string_view number = name.substr(kMadeNameWord.size());
  if (number.size() != kMadeNameDigits || number.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(number);
}

void DesktopHost::Call(const std::string& method, const std::string& param) {
  if (method == PlatformCall::INIT_METHOD) {
    signInReceiver = param;
  } else if (method == PlatformCall::SIGNIN_METHOD) {
    const std::optional<Account> account = LocalAccount();
    SendNotice();
    if (!account) return Send(signInReceiver, "loginFailedCallBack");
    Send(signInReceiver, "loginSuccessCallBack", account->userId + "&" + account->displayName);
  } else if (method == PlatformCall::LOGIN_METHOD) {
    Send(signInReceiver, "loginFailedCallBack");
  } else if (method == PlatformCall::SIGNOUT_METHOD) {
    Send(signInReceiver, "signOutCallback");
  } else if (method == "doSDKAPI") {
    doSDKAPI(param);
  }
}

std::optional<DesktopHost::Account> DesktopHost::LocalAccount() {
  const Path file = Application::Get().dataFolder / kAccountFile;
  Prefs& prefs = Prefs::Get();
  try {
    if (!std::filesystem::exists(file)) {
      // Said only of an account that was made: on a full disk none is, until a start with room.
      WriteFile(file, crypto::RandomHex(kSecretLength) + "\n", FileAccess::OwnerOnly);
      if (prefs.HasKey(kKnownAccountKey)) {
        Log::Warning("{} has gone missing: a new account is made", file.string());
        notice = "account_remade";
      }
    }
    KeepToOwner(file);
    const std::string secret = Trim(ReadFile(file));
    if (secret.size() != kSecretLength || secret.find_first_not_of("0123456789abcdef") != std::string::npos) {
      // Left as it is: a copy that the player still has may be put back.
      notice = "account_damaged";
      Fail("{} is damaged", file.string());
    }
    const Account account{secret + "_xspace", NameFor(secret)};
    // A copy brought from another computer looks just like a damaged one that still reads as an id: neither is
    // refused, but the player hears that the account is not the one of last time.
    // A folder from before the mark remembers the public name.
    const std::string known = prefs.GetString(kKnownAccountKey, "");
    if (!known.empty() && known != MarkOf(secret) && known != account.displayName && notice.empty()) {
      Log::Warning("{} names another account than before, {}", file.string(), account.displayName);
      notice = "account_changed";
    }
    prefs.SetString(kKnownAccountKey, MarkOf(secret));
    return account;
  } catch (const std::exception& error) {
    Log::Warning("no local account: {}", error.what());
    return std::nullopt;
  }
}

void DesktopHost::SendNotice() {
  if (!notice.empty()) Send(signInReceiver, "accountNotice", std::exchange(notice, {}));
}

void DesktopHost::doSDKAPI(const std::string& requestText) {
  using enum SDKEventConstant;
  const Json request = ParseJson(requestText);
  Json reply = {{"type", request.at("type")}};
  switch (request.at("type").get<SDKEventConstant>()) {
    case Login: {
      const std::optional<Account> account = LocalAccount();
      SendNotice();
      reply.update({{"userId", account ? account->userId : ""},
                    {"userName", account ? account->displayName : ""},
                    {"result", account ? 1 : 0},
                    {"avatarUrl", ""},
                    {"loginType", request.value("loginType", 0)}});
      break;
    }
    case VideoAds:
    case Share: reply["refId"] = request.value("refId", ""); [[fallthrough]];
    case RealName: reply["result"] = 0; break;
    case Init:
    case Logout:
    case Type_NotifyZone:
    case EndGame:
    case TapMoment_DirectlyOpen: break;
    default: return;
  }
  Send(Ornevo::SDKManager::Tag, "onSDKAPI", JsonText(reply));
}

void DesktopHost::Send(std::string receiver, std::string method, std::string argument) {
  StartRoutine(Deliver(std::move(receiver), std::move(method), std::move(argument)));
}

}  // namespace quennet
