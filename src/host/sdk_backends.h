// What carries the SDK's requests: the host, or a back end that answers them itself.
#pragma once

#include <string>

#include "base/json_fwd.h"
#include "host/sdk_constants.h"

namespace quennet::Ornevo {

/// A message as text for the log, without the fields that identify the player.
std::string LogText(const Json& message);

/// A missing field is an error, except where noted.
namespace MyJsonUtils {

std::string readString(const Json& object, const std::string& name);
int readInt(const Json& object, const std::string& name);
float readFloat(const Json& object, const std::string& name);
/// From 0 or 1.
bool readBool(const Json& object, const std::string& name);
/// Null when the field is missing or of another kind.
const Json* readJsonArray(const Json& object, const std::string& name);
const Json* readJsonObject(const Json& object, const std::string& name);

}  // namespace MyJsonUtils

/// Answers each request before it returns.
class BaseSDK {
 public:
  BaseSDK();
  virtual ~BaseSDK() = default;

  virtual void doSDKAPI(const Json& json);
  virtual void doInit(const Json& json);
  virtual void doLogin(const Json& json);
  virtual void doLogout(const Json& json);
  virtual void doShare(const Json& json);
  virtual bool doIsHasVideoAds(const std::string& refId);
  virtual void doShowVideoAds(const Json& json);
  virtual void doShowBannerAds(const Json& json);
  virtual void doCloseBannerAds(const Json& json);
  virtual void doRealName(const Json& json);
  virtual bool doIsInstallApp(AppType app);
};

/// Forwards to the host.
class AndroidSDK : public BaseSDK {
 public:
  AndroidSDK();

  void doSDKAPI(const Json& json) override;
  void doInit(const Json& json) override { Forward("doInit", json); }
  void doLogin(const Json& json) override { Forward("doLogin", json); }
  void doLogout(const Json& json) override { Forward("doLogout", json); }
  void doShare(const Json& json) override { Forward("doShare", json); }
  bool doIsHasVideoAds(const std::string& refId) override;
  void doShowVideoAds(const Json& json) override { Forward("doShowVideoAds", json); }
  void doCloseBannerAds(const Json& json) override { Forward("doCloseBannerAds", json); }
  void doRealName(const Json& json) override { Forward("doRealName", json); }

 private:
  void Forward(const char* operation, const Json& json);
};

}  // namespace quennet::Ornevo
