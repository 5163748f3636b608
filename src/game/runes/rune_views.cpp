/*
 * Fills and animates the single slots that show runes. A RuneItemUI starts empty, is filled by
 * SetInfo or cleared by SetNullInfo, and needs Update every frame to blend a copier's icon with
 * that of its target. Both fillers go through RefreshRuneState, which hides the badges and then
 * shows those that the rune's state calls for. The blessing and profile slots are simpler: one
 * picks a skeleton skin by id, the other forwards presses to the rune bar by index.
 */
#include "game/runes/rune_views.h"

#include <cmath>

#include "base/format.h"
#include "engine/services/resources.h"
#include "engine/services/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/rune_effects.h"
#include "game/core/game_main.h"
#include "game/core/tuning.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

/// Past the end of every animation of the badges.
constexpr float kSettled = 2;

// The cycle lasts 75 frames: the marker fades out over frames 0 to 30, stays hidden until 32,
// fades in until 62 and then holds. Frames 15 and 47 both give 0.5. It depends on the global time
// alone, so all copiers blend in step. fmod works on the double, before the narrowing, so
// precision does not suffer as the time grows.
float CopyMarkerAlpha(double time) {
  const auto frame = static_cast<float>(std::fmod(time / AniFrameTime, 75));
  return frame <= 32 ? Clamp01(1 - frame / 30) : Clamp01((frame - 32) / 30);
}

}  // namespace

const Sprite* RarityFrame(RuneRare rare) {
  const auto frame = [](const char* name) { return Resources::Get().LoadSprite(name); };
  switch (rare) {
    case RuneRare::神话: return frame("UI/frame_mythic");
    case RuneRare::传说: return frame("UI/frame_legendary");
    case RuneRare::稀有: return frame("UI/frame_rare");
    case RuneRare::高级: return frame("UI/frame_advanced");
    default: return frame("UI/frame_common");
  }
}

// Members are initialised in the order of their declaration, so bgRoot has to stay declared ahead
// of everything looked up on it. Only hint_active may be missing, and OpenHintActive checks for
// that.
RuneItemUI::RuneItemUI(Ref<Node> transform, int index)
    : transform(transform),
      index(index),
      btn(transform->Get<RuneBtn>()),
      btnArea(transform->Get<Image>("btnArea")),
      bgRoot(transform->Find("bg")),
      hint_active(bgRoot->TryFind("hint_active")),
      bg(bgRoot->Get<Image>("bg")),
      bg_empty(bgRoot->Find("bg_empty")),
      icon(bgRoot->Get<Image>("icon")),
      showBg(bgRoot->Get<Image>("showBg")),
      reflectImg(bgRoot->Get<Image>("reflect")),
      lockMask(bgRoot->Find("lockMask")),
      turnMask(bgRoot->Get<Image>("turnMask")),
      spine_countDisable(bgRoot->Get<Skeleton>("count_disable")),
      tmp_countDisable(bgRoot->Get<Text>("count_disable/tmp")),
      spine_countEnable(bgRoot->Get<Skeleton>("count_enable")),
      tmp_countEnable(bgRoot->Get<Text>("count_enable/tmp")),
      spine_ex(bgRoot->Get<Skeleton>("count_ex")),
      tmp_exDmg(bgRoot->Get<Text>("count_ex/tmp_dmg")),
      tmp_exCombo(bgRoot->Get<Text>("count_ex/tmp_combo")),
      spine_money(bgRoot->Get<Skeleton>("count_money")),
      spine_random(bgRoot->Get<Skeleton>("count_random")) {
  SetNullInfo();
}

void RuneItemUI::Update() {
  // Without a target the marker is 0, which brings the icon back to full alpha after a slot stops
  // showing a copier.
  const float marker = reflectImg->node->IsActiveSelf() ? CopyMarkerAlpha(Time::Get().time) : 0;
  reflectImg->SetAlpha(marker);
  icon->SetAlpha(1 - marker);
}

void RuneItemUI::SetInfo(const RunePtr& rune) {
  bg->node->SetActive(true);
  bg->sprite = RarityFrame(rune->Data().rare);
  bg_empty->SetActive(false);
  RefreshRuneState(rune);
  icon->node->SetActive(true);
  icon->sprite = rune->Data().img;
  SetLock(rune->Locked());
  const RunePtr target = rune->ReflectRune();
  reflectImg->node->SetActive(target != nullptr);
  if (target) reflectImg->sprite = target->Data().img;
}

void RuneItemUI::SetNullInfo() {
  bg->node->SetActive(false);
  bg_empty->SetActive(true);
  icon->node->SetActive(false);
  reflectImg->node->SetActive(false);
  ForceEditMode();
  SetLock(false);
  RefreshRuneState(nullptr);
}

// A slot is reused for different runes, so everything is hidden first and nothing of the previous
// one remains.
void RuneItemUI::RefreshRuneState(const RunePtr& rune) {
  turnMask->node->SetActive(false);
  for (const auto& badge : {spine_countDisable, spine_countEnable, spine_ex, spine_money, spine_random}) {
    badge->node->SetActive(false);
  }
  // The constructor comes through here with null and returns before Game() is used.
  if (!rune) return;

  const RuneState& state = rune->runeState;
  const bool hasCombo = state.ex_combo > 0 || state.ex_comboMul > 0;
  spine_ex->node->SetActive(state.ex_dmg != 0 || hasCombo);
  // Jumping to the end keeps a plain refresh from replaying the badge's entrance. There is no
  // entry while no animation is set.
  if (const auto entry = spine_ex->Current()) entry->time = kSettled;
  tmp_exDmg->node->SetActive(state.ex_dmg > 0);
  tmp_exDmg->text = Format("+{0}", state.ex_dmg);
  tmp_exCombo->node->SetActive(hasCombo);
  // A multiplier hides the flat bonus: with ex_comboMul 1.5 and ex_combo 2 the badge reads "x1.5".
  tmp_exCombo->text =
      state.ex_comboMul > 0 ? Format("x{0:0.#}", state.ex_comboMul) : Format("+{0:0.#}", state.ex_combo);

  // Zero turns still counts as a running counter; only a negative number means there is none.
  if (state.enableTurn >= 0) Game().runeEffects->MakeRuneAni_refreshEnableTurn(rune, false);
  if (state.disableTurn >= 0) Game().runeEffects->MakeRuneAni_refreshDisableTurn(rune, false);
}

void RuneItemUI::SetLock(bool on) { lockMask->SetActive(on); }

// Passing true moves the slot down. It overshoots to -1 in three frames and settles at -0.85 in
// one; passing false rises to 0.1 in seven frames and settles at 0. Both start from fixed
// positions, not from where the slot is.
void RuneItemUI::Show(bool show) {
  const Vec3 home(0), lowered(0, -0.85f, 0);
  if (show) {
    const Vec3 beyond(0, -1, 0);
    SwitchRealTimeUpdate(DoMove(DoMove(bgRoot, home, beyond, 3 * AniFrameTime), beyond, lowered, AniFrameTime));
  } else {
    const Vec3 beyond(0, 0.1f, 0);
    const Tween rise = DoMove(bgRoot, lowered, beyond, 7 * AniFrameTime, EaseType::Accelerate);
    SwitchRealTimeUpdate(DoMove(rise, beyond, home, AniFrameTime, EaseType::Linear));
  }
}

// The running fade is stopped first so that two fades do not drive the same alpha. The highlight
// is enabled before fading in but disabled only once it has faded out, or the fade would not be
// seen.
void RuneItemUI::ShowSelect(bool show) {
  Stop(selectFade);
  if (show) showBg->SetEnabled(true);
  selectFade = DoGraphicAlpha(showBg, show ? 0 : 1, show ? 1 : 0, kTime, kEaseOut, [highlight = showBg, show] {
    if (!show) highlight->SetEnabled(false);
  });
}

void RuneItemUI::ForceEditMode() {
  OpenHintActive(false);
  showBg->SetEnabled(false);
}

void RuneItemUI::OpenHintActive(bool open) {
  if (hint_active) hint_active->SetActive(open);
}

GiftRuneItemUI::GiftRuneItemUI(Ref<Node> transform)
    : transform(transform), icon(transform->Get<Skeleton>("icon")), bg(transform->Get<Image>("bg")) {}

void GiftRuneItemUI::SetInfo(int id) {
  const std::string skin = Format("Buff_{0}", id);
  // An id without a skin of its own falls back to Buff_1 instead of asking the skeleton for a skin
  // it lacks.
  icon->SetSkin(icon->HasSkin(skin) ? skin : "Buff_1");
  icon->Play("Idle-1", true);
  bg->SetAlpha(0);
}

void GiftRuneItemUI::ShowSelect(bool show) { DoGraphicAlpha(bg, show ? 0 : 1, show ? 1 : 0); }

// Talisman slots return early and leave bg_empty and bg_fill null, so SetInfo must be given the
// same isTali as the constructor.
CharaProfileRuneItemUI::CharaProfileRuneItemUI(Ref<Node> transform, int index, bool isTali)
    : transform(transform), icon(transform->Get<Image>("icon")) {
  const Ref<RuneBtn> btn = transform->GetOrAdd<RuneBtn>();
  if (isTali) {
    btn->onPointDown = [index] { Game().runeBar->OnClickRuneItemDown_Tali(index); };
    return;
  }
  bg_empty = transform->Find("bg_empty");
  bg_fill = transform->Find("bg_fill");
  btn->onPointDown = [index] { Game().runeBar->OnClickRuneItemDown(index); };
  btn->onPointUp = [index] { Game().runeBar->OnClickRuneItemUp(index); };
}

void CharaProfileRuneItemUI::SetInfo(const RunePtr& rune, bool isTali) {
  const bool filled = rune != nullptr;
  if (filled) icon->sprite = rune->Data().img;
  // An empty talisman slot disappears whole, whereas an accessory slot stays and shows its empty
  // background.
  if (isTali) return transform->SetActive(filled);
  icon->node->SetActive(filled);
  bg_fill->SetActive(filled);
  bg_empty->SetActive(!filled);
}

}  // namespace quennet
