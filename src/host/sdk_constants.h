// The vocabulary of the JSON channel to the host.
#pragma once

#include <string>

#include "base/json_fwd.h"

namespace quennet {

/// The "type" of a message.
enum class SDKEventConstant {
  ONSDKEvent = 0,
  Init = 1,
  Login = 11,
  Logout = 12,
  Type_NotifyZone = 13,
  Type_DeleteAccount = 14,
  Type_FoceLogout = 15,
  Type_ReportLoginResult = 16,
  VideoAds = 31,
  BannerAds = 32,
  CloseBannerAds = 33,
  Share = 41,
  Statistics = 51,
  Push = 61,
  PushWeek = 62,
  Audio = 71,
  Mail = 91,
  EndGame = 92,
  Copy = 93,
  ChatQQ = 94,
  JoinQQGroup = 95,
  RealName = 96,
  Review = 101,
  Download = 102,
  CheckVersion = 103,
  Forum = 201,
  TapSupport_Open = 202,
  TapSupport_Pause = 203,
  TapSupport_Resume = 204,
  TapSupport_RDState = 205,
  TapMoment_DirectlyOpen = 206,
  TapOpenUrl = 207,
  Type_OpenWebView = 301,
  Type_CheckExit = 302,
};

/// Where a build is distributed.
enum class SDKChannel {
  Default = 0,
  Android_Taptap = 201,
  Android_Google = 202,
  IOS = 301,
  Android_LT = 401,
  Android_Bili,
  Android_KS,
  Android_LYS,
  Android_Tencent,
  Android_Douyin,
  Android_Momoyu,
  Android_HYKB,
  Android_Huawei,
  Android_Test_1 = 901,
  Android_Test_2,
  Android_Test_3,
  Android_Test_4,
  Android_Test_5,
  Android_Test_6,
  Android_Test_7,
  Android_Test_8,
  Android_Test_9,
  Android_Test_10,
};

enum class LoginType { Default, QQ, Wechat, GameCenter, AppleID, Taptap, Huawei, Google = 11, Facebook, Vistor = 99 };

/// Apps whose presence can be asked for.
enum class AppType { QQ = 1, Wechat, Taptap };

// For the log. A type that no callback waits for is named by its number.
std::string NameOf(SDKEventConstant type);
std::string NameOf(LoginType type);
std::string NameOf(AppType app);

struct ChannelConfig {
  /// The payload of the Init message.
  Json GetJsonConfig() const;

  SDKChannel channel = SDKChannel::Default;
  int isPrint = 1;
  const char* Apple_App_Id = "";
};

struct GameSDKConstant {
  static constexpr ChannelConfig channelConfig = {};
  static constexpr ChannelConfig channelConfig_iOS = {.channel = SDKChannel::IOS, .Apple_App_Id = "0"};
};

}  // namespace quennet
