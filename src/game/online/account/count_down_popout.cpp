/*
 * Asks a question that can be cancelled at once but confirmed only later: the confirming button
 * stays hidden until RevealButton puts it in place of the count-down image. Open and Cancel share
 * one tween handle, so each stops what the other began. Confirming runs the caller's action and
 * leaves the pop-up showing; only Cancel hides it here.
 */
#include "game/online/account/count_down_popout.h"

#include "engine/scene/properties.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/ui_helpers.h"

namespace quennet {

using namespace DoTweenConfig;

void CountDownPopout::Describe(Properties& properties) {
  properties.Add("questionTmp", questionTmp);
  properties.Add("countDown", countDown);
  properties.Add("confirmBtn", confirmBtn);
  properties.Add("cancelBtn", cancelBtn);
  properties.Add("seconds", seconds);
  properties.Add("reveal", reveal, "fade grow");
}

void CountDownPopout::Open(const std::string& question, Action onConfirm) {
  questionTmp->text = question;
  OnTap(confirmBtn, "", std::move(onConfirm));
  OnTap(cancelBtn, "", [this] { Cancel(); });
  confirmBtn->SetActive(false);
  countDown->node->SetActive(true);
  countDown->fillAmount = 1;
  node->SetActive(true);

  // A shrink begun by Cancel may still be running, and its end would switch off the node that was
  // just opened.
  Stop(motion);
  motion = DoScale(node, Vec2(0), Vec2(1), kTime, kEaseOut, [self = Ref(this)] { self->RevealButton(); });
  SwitchRealTimeUpdate(DoFillAmount(motion, 1, 0, seconds, EaseType::Linear, countDown->node));
}

void CountDownPopout::RevealButton() {
  countDown->node->SetActive(false);
  confirmBtn->SetActive(true);
  SwitchRealTimeUpdate(reveal == Reveal::Fade ? DoCanvasAlpha(confirmBtn->GetOrAdd<CanvasGroup>(), 0, 1)
                                              : DoScale(confirmBtn, Vec2(0), Vec2(1)));
}

void CountDownPopout::Cancel() {
  Stop(motion);
  motion = SwitchRealTimeUpdate(DoHide(node, kTime, kEaseOut, [popout = node] { popout->SetActive(false); }));
}

}  // namespace quennet
