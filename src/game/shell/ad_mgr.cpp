/*
 * Loads a rewarded ad ahead of time, shows it on request and enforces a waiting time after each
 * reward. InitData must finish before an ad can load, and LoadServerData restores the waiting time
 * from the server. ShowRewardedAd reports through two callbacks, one for the reward and one for a
 * refusal or the end of the showing. When a showing ends, the next ad is requested.
 */
#include "game/shell/ad_mgr.h"

#include "base/json.h"
#include "base/numbers.h"
#include "game/data/json_fields.h"
#include "game/online/game_time_manager.h"
#include "game/online/net/server_manager.h"
#include "host/ad_host.h"

namespace quennet {
namespace {

constexpr const char* adUnitId = "rewarded";
constexpr const char* kBannerUnitId = "banner";

int64_t Now() { return GameTimeManager::Get().GetCurMillisecondTime(); }

}  // namespace

void AdMgr::InitData() {
  Log::Info("AdMgr InitData");
  Log::Info("AdMgr Initialize");
  AdHost::Instance()->Initialize([self = Ref(this)] {
    // Set before the first load, since LoadRewardedAd refuses to run without it.
    self->isInited = true;
    self->LoadRewardedAd();
  });
}

void AdMgr::LoadServerData() {
  Log::Info("LoadServerData");
  const auto onReply = [self = Ref(this)](const Json& reply) {
    Log::Info("LoadServerData success job:{}", JsonText(reply));
    const auto start = TryParseInt64(StaticConfig::tryReadStringOrEmpty(reply, "commonData"));
    // A reply that holds no number means that no waiting time is running.
    self->canPlay = !start;
    // A saved start ahead of the current time would make the elapsed time negative and the wait
    // longer than the interval, so it is cut back to now.
    if (start) self->AdColdStartTime = std::clamp<int64_t>(*start, 0, Now());
  };
  const auto onFailure = [self = Ref(this)](int, const std::string&) {
    Log::Info("LoadServerData fail ");
    self->canPlay = true;
  };
  ServerManager::Instance()->GetCommonPlayerData(saveLocalADColdTimeKey, ReadThen(onReply, {}, onFailure), onFailure);
}

void AdMgr::LoadRewardedAd() {
  if (!isInited) return Log::Warning("AdMgr not initialized");
  ClearAD();
  Log::Info("Loading the rewarded ad.");
  AdHost::Instance()->Load(adUnitId, [self = Ref(this)](std::shared_ptr<RewardedAd> ad, const std::string& error) {
    if (!ad) return Log::Warning("Rewarded ad failed to load an ad with error : {}", error);
    Log::Info("Rewarded ad loaded with response : {}", ad->responseInfo);
    self->_rewardedAd = ad;
    // Handlers belong to one ad object, so each newly loaded ad needs its own.
    self->RegisterEventHandlers(*ad);
  });
}

void AdMgr::RegisterEventHandlers(RewardedAd& ad) {
  ad.onPaid.Add([](int value, const std::string& currency) { Log::Info("Rewarded ad paid {} {}.", value, currency); });
  ad.onImpression.Add([] { Log::Info("Rewarded ad recorded an impression."); });
  ad.onClicked.Add([] { Log::Info("Rewarded ad was clicked."); });
  ad.onOpened.Add([] { Log::Info("Rewarded ad full screen content opened."); });
  ad.onClosed.Add([self = Ref(this)] {
    Log::Info("Rewarded ad full screen content closed.");
    self->EndShowing(AdResult::Closed);
  });
  ad.onFailedToOpen.Add([self = Ref(this)](const std::string& error) {
    Log::Warning("Rewarded ad failed to open full screen content with error : {}", error);
    self->EndShowing(AdResult::CannotShow);
  });
}

void AdMgr::EndShowing(AdResult result) {
  // The callback is taken out before it is called, so it reports once per showing. Closing reports
  // Closed even when the reward was earned, so a caller can receive both callbacks.
  if (const FailureCallback report = std::exchange(failureCallback, nullptr)) report(result);
  LoadRewardedAd();
}

// This only reads canPlay and does not notice that the wait has run out; GetAdColdLeftTime does
// that. The null check must stay ahead of CanShowAd.
AdResult AdMgr::CheckCanPlayADS() const {
  if (!isInited) return AdResult::NotInitialized;
  if (!canPlay) return AdResult::CoolingDown;
  if (!_rewardedAd) return AdResult::NotLoaded;
  return _rewardedAd->CanShowAd() ? AdResult::Ready : AdResult::CannotShow;
}

void AdMgr::ShowRewardedAd(Action successCallback, FailureCallback onFailure) {
  // Called for its side effect: it sets canPlay again once the waiting time is over, and the check
  // below depends on that.
  GetAdColdLeftTime();
  if (const AdResult code = CheckCanPlayADS(); code != AdResult::Ready) {
    if (onFailure) onFailure(code);
    return;
  }
  failureCallback = std::move(onFailure);
  AdHost::Instance()->Show(_rewardedAd, [self = Ref(this), successCallback](const AdReward& reward) {
    Log::Info("Rewarded ad rewarded the user. Type: {}, amount: {}.", reward.type, reward.amount);
    self->StartCoolDown();
    Invoke(successCallback);
  });
}

// Runs when the reward is given, so an ad closed without one starts no wait. The start is saved on
// the server so that LoadServerData can restore it.
void AdMgr::StartCoolDown() {
  canPlay = false;
  AdColdStartTime = Now();
  ServerManager::Instance()->SaveCommonPlayerData(saveLocalADColdTimeKey, std::to_string(AdColdStartTime));
}

float AdMgr::GetAdColdLeftTime() {
  if (canPlay) return 0;
  // The subtraction is done on 64-bit integers and only the difference becomes a float, whose 24
  // bits of precision would round large time values coarsely.
  const float left = adsPlayInterval - static_cast<float>(Now() - AdColdStartTime);
  if (left <= 0) {
    canPlay = true;
    ServerManager::Instance()->SaveCommonPlayerData(saveLocalADColdTimeKey, "");
  }
  return left;
}

void AdMgr::RequestBanner() {
  Log::Info("AdMgr RequestBanner adUnitId:{}", kBannerUnitId);
  AdHost::Instance()->ShowBanner();
}

}  // namespace quennet
