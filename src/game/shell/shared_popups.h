// What every screen may show above the rest: a toast, a rune's card, and the offer of an ad.
#pragma once

#include <string>

#include "game/core/topic.h"
#include "game/shell/ads_popwin.h"

namespace quennet {

class SharedPopups : public Topic {
 public:
  using Topic::Topic;

  /// A short notice that goes by itself; just above `near` where one is given, as the answer to a tap on it.
  Ref<Node> CallHintPopText(const std::string& content, Ref<Node> near = {});
  /// Closes on a tap beside it.
  Ref<Node> CallRuneHintPopwindow(int runeID);

  /// With a `duration` the offer declines itself after that many seconds; during the ads' cool-down such an offer is
  /// only a toast, and neither callback runs.
  void RewardedAdPopWindow(const std::string& desc, const std::string& noAdTxt, Action noAdCallback,
                           const std::string& adTxt, Action adCallback, int duration, AdsPopwin::AdType adType);
  Ref<AdsPopwin> AdsPopwinCtn();

 private:
  Ref<Node> TakeFromPool(const std::string& name);
  /// Moves a toast off the hero's figure on the map.
  void KeepOffTheHero(Ref<Node> toast);

  Ref<AdsPopwin> adsPopwinCtn;
};

}  // namespace quennet
