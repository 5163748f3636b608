// What stands in for an ad network on the desktop: a short card that says there is no ad, and rewards the wait.
#pragma once

#include <memory>
#include <string>

#include "framework/singleton.h"

namespace quennet {

struct AdReward {
  std::string type;
  int amount = 0;
};

/// A loaded ad, which can be shown once. Its events come in this order, with the reward before `onClosed`.
class RewardedAd {
 public:
  bool CanShowAd() const { return !used; }

  std::string responseInfo;
  /// In place of all the others.
  Event<const std::string&> onFailedToOpen;
  Event<> onOpened;
  Event<> onImpression;
  Event<int, const std::string&> onPaid;
  Event<> onClicked;
  Event<> onClosed;

 private:
  friend class AdHost;

  bool used = false;
};

/// Every answer comes on the main thread, in a later frame.
class AdHost : public ComponentSingleton<AdHost> {
 public:
  /// With an ad, or else with the reason why there is none.
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const std::string& error)>;
  using RewardCallback = std::function<void(const AdReward&)>;

  static constexpr float kAdSeconds = 3;

  void Initialize(Action onComplete);
  void Load(const std::string& unitId, LoadCallback onLoaded);
  /// A skipped ad gives no reward.
  void Show(std::shared_ptr<RewardedAd> ad, RewardCallback onReward);
  void ShowBanner();

 private:
  /// With a refusal, only reports it.
  Routine Play(std::shared_ptr<RewardedAd> ad, RewardCallback onReward, std::string refusal);
  void OpenCard(const std::shared_ptr<RewardedAd>& ad);

  Ref<Node> card;
  Ref<Node> banner;
  bool skipped = false;
};

}  // namespace quennet
