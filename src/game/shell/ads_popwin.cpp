/*
 * Runs the window that offers a reward or a revival for an ad. The caller hands over both outcomes
 * through `RegisterBtnCallback` and opens the window with `OpenAdsWin`, which counts down either
 * the ads' cool-down or the time until the window declines by itself, never both. A press on the
 * confirm button goes to `AdMgr`, which answers through the reward callback, closing the window,
 * or through a result code, which frees the button again. `playingAds` joins these paths: it
 * blocks a second press and ends the countdown to declining.
 */
#include "game/shell/ads_popwin.h"

#include "base/numbers.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/localization.h"
#include "game/shell/ad_mgr.h"
#include "game/shell/shared_popups.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

constexpr float kPopSeconds = 0.2f;
constexpr float kButtonDelay = 0.1f;
constexpr float kRebirthEndSeconds = 0.5f;

void Refuse(const char* logText, const char* toastKey) {
  Log::Info("{}", logText);
  PlaySfx("event:/sfx/sfx_ui_purchase_fail");
  Game().sharedPopups->CallHintPopText(Tr(toastKey));
}

}  // namespace

void AdsPopwin::Describe(Properties& properties) {
  properties.Add("descTmp", descTmp);
  properties.Add("countDownTmp", countDownTmp);
  properties.Add("cancelBtn1", cancelBtn1);
  properties.Add("confirmBtn2", confirmBtn2);
}

void AdsPopwin::OnInit() {
  Game().localization->RefreshLocalization(node);
  node->SetActive(false);
}

void AdsPopwin::OpenAdsWin(bool open, const std::string& desc, int duration, AdType adType) {
  ResetLoading();
  // What the last opening left running must end first: an old countdown could decline the new
  // offer, and a fade-out still under way would switch the window off when it finished.
  StopAllRoutines();
  Stop(closing);
  const Ref<CanvasGroup> group = node->Get<CanvasGroup>();
  group->interactable = open;
  if (!open) return Close();

  playingAds = false;
  Show(node, "ads_win/bg/btm/img", adType == AdType::奖励);
  Show(node, "ads_win/bg/btm/img2", adType == AdType::复活);
  Show(node, "progressMask", false);
  SetText(node, "ads_win/bg/Top/title", Tr("ui_adWin_title"));
  descTmp->text = desc;
  group->alpha = 1;
  node->SetActive(true);
  PopIn();

  const float coolDown = AdMgr::Instance()->GetAdColdLeftTime();
  // A duration of 0 waits for a press. With 90500 ms of cool-down left, the description counts
  // from 90 instead, and nothing is declined.
  const bool declinesItself = coolDown <= 0 && duration != 0;
  countDownTmp->node->Parent()->SetActive(declinesItself);
  if (coolDown > 0) StartRoutine(CountDownCoolDown(TruncateToInt(coolDown / 1000), desc));
  if (declinesItself) StartRoutine(CountDownToDecline(duration));
}

void AdsPopwin::Close() {
  closing = DoCanvasAlpha(node->Get<CanvasGroup>(), 1, 0, kPanelFadeSeconds, kEaseOut,
                          [window = node] { window->SetActive(false); });
}

void AdsPopwin::PopIn() {
  DoScale(node->Find("ads_win"), {0, 0}, {1, 1}, kPopSeconds, EaseType::Bounce);
  for (const Ref<Node>& part : {countDownTmp->node->Parent(), cancelBtn1->node, confirmBtn2->node}) {
    // Scaled to 0 at once because the tween waits 0.1 s; until then the parts would stand at full
    // size.
    part->SetScale(0);
    DoScale(DoDelay(part, kButtonDelay), {0, 0}, {1, 1}, kPopSeconds, EaseType::Bounce);
  }
}

void AdsPopwin::RegisterBtnCallback(const std::string& noAdTxt, Action onDecline, const std::string& adTxt,
                                    Action onReward) {
  const Ref self(this);
  rewardCallback = [self, onReward] {
    Invoke(onReward);
    self->OpenAdsWin(false);
  };
  // Kept in a field as well as on the button, because `CountDownToDecline` invokes it when the
  // time runs out.
  noAdCallback = [self, onDecline] {
    Invoke(onDecline);
    PressBounce(self->cancelBtn1->node);
    self->OpenAdsWin(false);
  };
  SetText(cancelBtn1->node, "text", noAdTxt);
  SetText(confirmBtn2->node, "text", adTxt);
  cancelBtn1->onClick.Set(noAdCallback);
  confirmBtn2->onClick.Set([self] { self->PlayAds(); });
}

void AdsPopwin::PlayAds() {
  // A press that comes while the ad asked for is still on its way, as a second click of the mouse, starts no other: it
  // would be refused as not loaded, and put the window back in play behind the first.
  if (std::exchange(playingAds, true)) return;
  PressBounce(confirmBtn2->node);
  // Raised before the request, so that a failure reported at once can still take it down.
  Show(node, "progressMask");
  AdMgr::Instance()->ShowRewardedAd(rewardCallback,
                                    [self = Ref(this)](AdResult code) { self->playAdsFailedCallback(code); });
}

void AdsPopwin::playAdsFailedCallback(AdResult code) {
  playingAds = false;
  Show(node, "progressMask", false);
  switch (code) {
    case AdResult::NotLoaded:
    case AdResult::CannotShow:
      Refuse("Ad is not loaded", "ui_hint_adloading");
      // `loadingAd` holds one opening of the window to one new request, however often the player
      // presses.
      if (!std::exchange(loadingAd, true)) AdMgr::Instance()->LoadRewardedAd();
      break;
    case AdResult::CoolingDown: Refuse("ad cold time", "ui_hint_coldad"); break;
    case AdResult::NotInitialized: Log::Info("AdMgr init error"); break;
    case AdResult::Closed:
    case AdResult::Ready: break;
  }
}

// Takes the description by value, as the routine outlives the call that starts it. From 3 it shows
// 3, 2 and 1 for a second each.
Routine AdsPopwin::CountDownCoolDown(int seconds, std::string originalDesc) {
  for (int tick = seconds; tick > 0; --tick) {
    descTmp->text = Tr("ui_adWin_coldTime", tick);
    co_yield WaitSeconds(1);
  }
  descTmp->text = originalDesc;
}

Routine AdsPopwin::CountDownToDecline(int seconds) {
  countDownTmp->text = std::to_string(seconds);
  for (int tick = seconds; tick > 0;) {
    co_yield WaitSeconds(1);
    // An ad still awaited when a second ends stops the countdown for good; one refused before then
    // leaves it running. Undisturbed, 3 shows 3, 2, 1, 0 and declines as the 0 appears.
    if (playingAds) co_return;
    countDownTmp->text = std::to_string(--tick);
  }
  Invoke(noAdCallback);
}

void AdsPopwin::PopAdRebirthPanel(Action onEnd) {
  const Ref<Node> panel = Instantiate(LoadResource("UI/Panel/Ani_rebirth"), Game().roots->PopoutWindowLayer);
  const Ref<Skeleton> spine = panel->Find("spine")->FirstInTree<Skeleton>();
  PlaySfx("event:/sfx/sfx_AdsCard_Resurrection");

  // `onEnd` comes last, once the panel has had 0.5 s to fade and is destroyed.
  const auto finish = [panel, spine, onEnd] {
    spine->node->SetActive(false);
    DoCanvasAlpha(panel->Get<CanvasGroup>(), 1, 0);
    DoDelay(panel, kRebirthEndSeconds, [panel, onEnd] {
      Destroy(panel);
      Invoke(onEnd);
    });
  };
  // Hidden during the fade-in, so that the animation is seen from its start; its own duration then
  // times `finish`.
  spine->node->SetActive(false);
  FadeIn(panel, [panel, spine, finish] {
    spine->node->SetActive(true);
    DoDelay(panel, spine->Play("Play")->duration, finish);
  });
}

}  // namespace quennet
