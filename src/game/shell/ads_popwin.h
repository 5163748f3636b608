// The window that offers a reward for watching an ad.
#pragma once

#include <string>

#include "engine/scene/node.h"

namespace quennet {

class DoTweenTask;
enum class AdResult;

class AdsPopwin : public Component {
 public:
  enum class AdType {
    奖励,  // a reward
    复活,  // a revival
  };

  void Describe(Properties& properties) override;

  void OnInit();
  void OpenAdsWin(bool open, const std::string& desc = {}, int duration = 0, AdType adType = AdType::奖励);
  void RegisterBtnCallback(const std::string& noAdTxt, Action onDecline, const std::string& adTxt, Action onReward);

  /// Plays the revival's animation over the whole screen.
  static void PopAdRebirthPanel(Action onEnd);

 private:
  void Close();
  void PopIn();
  void PlayAds();
  void playAdsFailedCallback(AdResult code);
  void ResetLoading() { loadingAd = false; }
  Routine CountDownCoolDown(int seconds, std::string originalDesc);
  Routine CountDownToDecline(int seconds);

  Ref<Text> descTmp;
  Ref<Text> countDownTmp;
  Ref<Button> cancelBtn1;
  Ref<Button> confirmBtn2;

  /// Another ad has been asked for since the window opened.
  bool loadingAd = false;
  bool playingAds = false;
  Action noAdCallback;
  Action rewardCallback;
  std::shared_ptr<DoTweenTask> closing;
};

}  // namespace quennet
