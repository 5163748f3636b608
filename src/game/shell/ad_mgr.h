// Rewarded ads, and the cool-down after each, whose start the game server keeps.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/singleton.h"

namespace quennet {

class RewardedAd;

enum class AdResult {
  Ready = 1,
  NotInitialized = -1,
  CoolingDown = -2,
  NotLoaded = -3,
  CannotShow = -4,
  /// The ad has gone from the screen, with or without its reward.
  Closed = -5,
};

class AdMgr : public ComponentSingleton<AdMgr> {
 public:
  using FailureCallback = std::function<void(AdResult)>;

  static constexpr const char* saveLocalADColdTimeKey = "saveLocalADColdTimeKey";
  /// In milliseconds.
  static constexpr float adsPlayInterval = 300000;

  void InitData();
  /// After a login: takes over the cool-down that the server knows of.
  void LoadServerData();
  void LoadRewardedAd();
  void ShowRewardedAd(Action successCallback, FailureCallback onFailure);
  /// In milliseconds; 0 or less when there is no cool-down. Asking ends one that has run out.
  float GetAdColdLeftTime();
  AdResult CheckCanPlayADS() const;

  void RequestBanner();
  void ClearAD() { _rewardedAd.reset(); }

  bool isInited = false;
  bool canPlay = true;

 private:
  void RegisterEventHandlers(RewardedAd& ad);
  void EndShowing(AdResult result);
  void StartCoolDown();

  std::shared_ptr<RewardedAd> _rewardedAd;
  FailureCallback failureCallback;
  int64_t AdColdStartTime = 0;
};

}  // namespace quennet
