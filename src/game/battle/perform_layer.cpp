/*
 * Fades a dark backdrop in and out for sequences that may overlap, and counts its users to know
 * when to hide. Each Enter needs one Leave, and both fade from the backdrop's present alpha.
 */
#include "game/battle/perform_layer.h"

#include "engine/effects/particles.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr float kFadeSeconds = 0.5f;

}  // namespace

PerformLayer::PerformLayer(GameMain& game) : Topic(game) {
  Bind(root, "performLayer");
  bg = root->Get<Image>("bg");
}

void PerformLayer::Enter(float alpha, Action onDark) {
  // A second user skips this reset, which would hide what the first has on show.
  if (!root->IsActiveSelf()) {
    for (const char* part : {"img", "vfx_cardRef", "vfx_cardBreak", "vfx_breakCenter", "vfx_breakCenter/vfx_de"})
      Show(root, part, false);
    bg->SetAlpha(0);
    root->SetActive(true);
  }
  ++users;
  SwitchRealTimeUpdate(DoGraphicAlpha(bg, bg->color.a, alpha, kFadeSeconds, kEaseOut, std::move(onDark)));
}

void PerformLayer::Leave(Action onGone) {
  const float alpha = bg->color.a;
  // While other users remain, the fade keeps the same alpha and serves to call onGone on time.
  SwitchRealTimeUpdate(
      DoGraphicAlpha(bg, alpha, --users > 0 ? alpha : 0, kFadeSeconds, kEaseOut, [this, onGone = std::move(onGone)] {
        // Checked again, because a new user may have entered during the fade.
        if (users == 0) root->SetActive(false);
        Invoke(onGone);
      }));
}

void PerformLayer::Shatter(Vec2 at) {
  const Ref<Node> burst = Show(root, "vfx_cardBreak");
  burst->SetLocalPosition({at, 0});
  burst->Get<ParticleSystem>()->Play();
  PlaySfx("event:/sfx/sfx_ui_rune_destroy");
}

}  // namespace quennet
