#include "host/ad_host.h"

#include "engine/services/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"

namespace quennet {
namespace {

constexpr const char* kCard = "Host/AdCard";

Routine Later(Action action) {
  co_yield NextFrame();
  Invoke(action);
}

/// Ads are drawn over everything else on it.
Ref<Node> TopCanvas() {
  const List<Ref<Canvas>> canvases = Scene::Get().FindAll<Canvas>(Search::ActiveOnly);
  return canvases.Empty() ? Ref<Node>() : canvases.Last()->node;
}

}  // namespace

void AdHost::Initialize(Action onComplete) { StartRoutine(Later(std::move(onComplete))); }

void AdHost::Load(const std::string& unitId, LoadCallback onLoaded) {
  StartRoutine(Later([unitId, onLoaded] {
    if (!Resources::Get().FindTemplate(kCard)) return onLoaded(nullptr, "there is no card to show");
    const auto ad = std::make_shared<RewardedAd>();
    ad->responseInfo = "a stand-in card for " + unitId;
    onLoaded(ad, "");
  }));
}

// The card answers the press that asked for it in the same frame, as a network's own screen takes over at once; what
// the ad says of itself comes in later frames. One on the screen already keeps it: another is refused.
void AdHost::Show(std::shared_ptr<RewardedAd> ad, RewardCallback onReward) {
  const bool usedBefore = std::exchange(ad->used, true);
  std::string refusal = usedBefore ? "the ad has been shown" : card || !TopCanvas() ? "the screen is not free" : "";
  if (refusal.empty()) OpenCard(ad);
  StartRoutine(Play(std::move(ad), std::move(onReward), std::move(refusal)));
}

Routine AdHost::Play(std::shared_ptr<RewardedAd> ad, RewardCallback onReward, std::string refusal) {
  co_yield NextFrame();
  if (!refusal.empty()) {
    ad->onFailedToOpen.Invoke(refusal);
    co_return;
  }

  ad->onOpened.Invoke();
  ad->onImpression.Invoke();
  ad->onPaid.Invoke(0, "none");
  for (float seconds = 0; seconds < kAdSeconds && !skipped; seconds += Time::Get().unscaledDeltaTime) {
    card->Get<Image>("card/progress/val")->fillAmount = seconds / kAdSeconds;
    co_yield NextFrame();
  }
  DestroyNow(card);
  if (!skipped) onReward({"reward", 1});
  ad->onClosed.Invoke();
}

void AdHost::OpenCard(const std::shared_ptr<RewardedAd>& ad) {
  skipped = false;
  card = Instantiate(Resources::Get().LoadTemplate(kCard), TopCanvas());
  card->Get<Button>("btn_skip")->onClick.Set([self = Ref(this)] { self->skipped = true; });
  card->Get<Button>("card")->onClick.Set([ad] { ad->onClicked.Invoke(); });
}

void AdHost::ShowBanner() {
  if (!banner) banner = Instantiate(Resources::Get().LoadTemplate("Host/AdBanner"), TopCanvas());
}

}  // namespace quennet
