/*
 * Draws the held accessories, talismans and blessings, mirrors the first two in the shop, and
 * plays the effects by which runes and potions arrive. The run's lists hold the truth and the slot
 * views match them by index alone, so after a change to a list the bar is right only once it has
 * been refreshed. Rows start with the slots of the scene, grow by cloning the first one, and hide
 * the slots that they do not need. Presses look up the rune by index at that moment, and the
 * shop's accessory slots share the bar's selection, hold timer and reordering mode.
 */
#include "game/runes/rune_bar.h"

#include "base/format.h"
#include "engine/scene/scene.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_views.h"
#include "game/shops/potion_shop.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

/// The counters of a slot of the shop's copy of the bar say what those of the bar itself say: what a rune has gained,
/// and the turns that it counts down.
void ShowShopBadges(const Ref<Node>& slot, const Rune* rune) {
  // An empty text hides the counter, so the calls below pass "" for whatever has nothing to say.
  const auto badge = [&](const char* name, const std::string& text) {
    Show(slot, name, !text.empty());
    SetText(slot, name, text);
  };
  const RuneState* state = rune ? &rune->runeState : nullptr;
  // Shows the turns left, or the full count when none are left: of 3 turns, 2 left reads "2" and 0
  // left reads "3". A negative `left` means that no countdown runs, and the counter is hidden.
  const auto turns = [](int left, int all, bool counting) {
    return counting && all >= 0 ? std::to_string(left > 0 ? left : all) : std::string();
  };
  badge("count_enable", state ? turns(state->enableTurn, state->enableTurnAll, state->enableTurn >= 0) : "");
  badge("count_disable", state ? turns(state->disableTurn, state->disableTurnAll, state->disableTurn >= 0) : "");
  badge("ex_dmg", state && state->ex_dmg > 0 ? Format("+{0}", state->ex_dmg) : "");
  std::string combo;
  // Both gains share one counter and the multiplier wins: a rune with x1.5 and +4 shows only
  // "x1.5".
  if (state && state->ex_comboMul > 0) {
    combo = Format("x{0:0.#}", state->ex_comboMul);
  } else if (state && state->ex_combo > 0) {
    combo = Format("+{0:0.#}", state->ex_combo);
  }
  badge("ex_combo", combo);
}

/// `slot` holds "bg_empty", "bg_fill", "icon" and the counters.
void FillShopSlot(Ref<Node> slot, const List<RunePtr>& runes, int index) {
  const bool filled = runes.HasIndex(index);
  Show(slot, "bg_empty", !filled);
  Show(slot, "bg_fill", filled);
  Show(slot, "icon", filled);
  // Also runs for an empty slot, with null, so that a slot which has lost its rune loses the
  // counters too.
  ShowShopBadges(slot, filled ? runes[index].get() : nullptr);
  if (!filled) return;
  SetSprite(slot, "bg_fill", RarityFrame(runes[index]->Data().rare));
  SetSprite(slot, "icon", runes[index]->Data().img);
}

}  // namespace

// Wraps the slots found in the scene. Each row needs at least one there, as the refreshes clone
// the first when they run short.
RuneBar::RuneBar(GameMain& game) : Topic(game) {
  Bind(root_runeGroupCtn, "root_runeGroupCtn");
  Bind(root_rune, "root_rune");
  Bind(root_talisman, "root_talisman");
  Bind(root_giftRune, "root_giftRune");
  Bind(btn_runeEditMask, "btn_runeEditMask");
  Bind(RuneEditModeShakeFreq, "RuneEditModeShakeFreq");
  Bind(RuneEditModeShakeStrengh, "RuneEditModeShakeStrengh");
  // A run may be reset or loaded, which redraws the bar, before the interface is wired.
  for (const Ref<Node>& slot : root_rune->Children()) AddSlotView(slot, false);
  for (const Ref<Node>& slot : root_talisman->Children()) AddSlotView(slot, true);
  for (const Ref<Node>& slot : root_giftRune->Children()) AddGiftView(slot);
}

void RuneBar::InitRune() {
  btn_runeEditMask->onClick.Set([this] { OpenRuneEditMode(false); });
  // The box and the selection go together, so no slot stays selected once its description has
  // closed.
  game.runeDetail->btn_runeDescMask->onClick.Set([this] {
    ClearSelection();
    game.runeDetail->OpenRuneDesc(false);
  });
}

void RuneBar::AddSlotView(Ref<Node> slot, bool isTali) {
  auto& views = isTali ? runeItemList_tali : runeItemList;
  // The count before adding is the new view's index, so the first view gets 0. Views must be added
  // in the order of their slots.
  views.Add(std::make_shared<RuneItemUI>(slot, views.Count()));
  // A talisman's slot is drawn smaller than a rune's, and its counters with it would be too small to read on a narrow
  // phone: they keep the size of a rune's.
  if (isTali) {
    // In a slot scaled to 0.8 a counter gets 1.25, and 0.8 times 1.25 is 1 again.
    for (const char* counter : {"bg/count_disable", "bg/count_enable", "bg/count_ex"})
      slot->Find(counter)->SetScale(1 / slot->localScale.x);
  }
  // Wraps a handler for one view. The closure keeps a bare pointer, so a view must stay in its
  // list as long as its button can be pressed. `blockBtn` and the index are read at the press, not
  // when the button is wired.
  const auto forward = [this, view = views.Last().get()](void (RuneBar::*handler)(int)) -> Action {
    return [this, view, handler] {
      if (!view->blockBtn) (this->*handler)(view->index);
    };
  };
  RuneBtn& btn = *views.Last()->btn;
  btn.onPointDown = forward(isTali ? &RuneBar::OnClickRuneItemDown_Tali : &RuneBar::OnClickRuneItemDown);
  // Talismans answer the press alone: they get no release or enter handler, which accessories need
  // for holding and reordering.
  if (isTali) return;
  btn.onPointUp = forward(&RuneBar::OnClickRuneItemUp);
  btn.onPointEnter = forward(&RuneBar::OnClickRuneItemEnter);
}

void RuneBar::AddGiftView(Ref<Node> slot) {
  slot->SetActive(false);
  // The index is captured before the view is added, so it equals the view's place in the list. The
  // slot stays hidden until a refresh finds a blessing for it.
  slot->Get<Button>()->onClick.Set([this, index = giftRuneItemList.Count()] { OnClickGiftRune(index); });
  giftRuneItemList.Add(std::make_shared<GiftRuneItemUI>(slot));
}

void RuneBar::RefreshRuneItem() {
  // The shop's copy is redrawn only while the shop has a root node; the bar itself is redrawn
  // either way.
  if (const Ref<Node> shop = game.runeShopPanel->root_shop) RefreshShopCopy(shop);
  RefreshRow(game.run->nowRuneList, game.run->RuneAountMax(), false);
  RefreshRow(game.run->nowRuneList_Tali, RunState::RuneAountMax_Tali(), true);
}

void RuneBar::RefreshRow(const List<RunePtr>& runes, int slots, bool isTali) {
  const auto& views = isTali ? runeItemList_tali : runeItemList;
  // Must come before the loop, so that the new slots are filled in this same pass.
  while (views.Count() < slots)
    AddSlotView(Instantiate(views[0]->transform, isTali ? root_talisman : root_rune), isTali);
  for (const auto& view : views) {
    // Slots past the limit are hidden, not destroyed: with 6 views and 5 slots, the view at index
    // 5 disappears and can return if the limit rises.
    view->transform->SetActive(view->index < slots);
    // A row of empty slots says what it is for under its first one, until a rune comes.
    Show(view->transform, "note", !isTali && view->index == 0 && runes.Empty());
    if (runes.HasIndex(view->index)) {
      view->SetInfo(runes[view->index]);
    } else {
      view->SetNullInfo();
    }
  }
}

void RuneBar::RefreshShopCopy(Ref<Node> shop) {
  // Checks the index when the slot is pressed, since the list may be shorter by then than when the
  // handler was set.
  const auto describe = [this](const List<RunePtr>& runes, int index, Ref<Node> slot) {
    if (runes.HasIndex(index)) game.runeDetail->OpenRuneDesc(true, runes[index], true, slot);
  };
  // Rows of empty slots say what they are for beside them, until something comes: the runes to their right, the
  // talismans, at the screen's right, to their left.
  const int runeSlots = game.run->RuneAountMax();
  FillList(shop->Find("playerRune/runes"), runeSlots, [&](Ref<Node> slot, int i) {
    FillShopSlot(slot->Find("bg"), game.run->nowRuneList, i);
    Show(slot->Find("bg"), "note_left", false);
    // Beside the last slot: with 5 slots, that of index 4.
    Show(slot->Find("bg"), "note_right", game.run->nowRuneList.Empty() && i == runeSlots - 1);
    // The button is reused on later refreshes, and assigning the handlers replaces the old ones,
    // so a press is not handled twice.
    RuneBtn& btn = *slot->GetOrAdd<RuneBtn>();
    btn.onPointDown = [this, i] { OnClickRuneItemDown(i); };
    btn.onPointEnter = [this, i] { OnClickRuneItemEnter(i); };
    btn.onPointUp = [this, describe, slot, i] {
      // Ends the hold that the press began; -1 means that nothing is held down. A release that
      // ends a drag in reordering mode must not open a description.
      runePointDownCountingTime = -1;
      if (!runeEditMode) describe(game.run->nowRuneList, i, slot);
    };
  });
  FillList(shop->Find("playerRune/tali"), RunState::RuneAountMax_Tali(), [&](Ref<Node> slot, int i) {
    FillShopSlot(slot, game.run->nowRuneList_Tali, i);
    Show(slot, "note_left", game.run->nowRuneList_Tali.Empty() && i == 0);
    Show(slot, "note_right", false);
    // With no hold to wait for, a talisman is described as soon as it is pressed.
    slot->GetOrAdd<RuneBtn>()->onPointDown = [this, describe, slot, i] {
      describe(game.run->nowRuneList_Tali, i, slot);
    };
  });
  game.runeShopPanel->FitTalismansNote();
}

void RuneBar::RefreshGiftRuneItem() {
  const List<GiftRunePtr>& gifts = game.run->nowGiftRuneList;
  // Blessings have no fixed number of slots, so this row grows with the list and its unused views
  // are hidden below.
  while (giftRuneItemList.Count() < gifts.Count())
    AddGiftView(Instantiate(giftRuneItemList[0]->transform, root_giftRune));
  for (int i = 0; i < giftRuneItemList.Count(); ++i) {
    giftRuneItemList[i]->transform->SetActive(gifts.HasIndex(i));
    if (gifts.HasIndex(i)) giftRuneItemList[i]->SetInfo(gifts[i]->id);
  }
}

// Looks among the accessories first, then the talismans. A rune in neither list has index -1,
// which no row contains, so the result is null; the same holds for a rune whose slot has not been
// created yet.
std::shared_ptr<RuneItemUI> RuneBar::GetRuneUiItem(const RunePtr& rune) const {
  if (const int slot = game.run->nowRuneList.IndexOf(rune); runeItemList.HasIndex(slot)) return runeItemList[slot];
  const int slot = game.run->nowRuneList_Tali.IndexOf(rune);
  return runeItemList_tali.HasIndex(slot) ? runeItemList_tali[slot] : nullptr;
}

std::shared_ptr<GiftRuneItemUI> RuneBar::GetGiftRuneUiItem(const GiftRunePtr& giftRune) const {
  const int slot = game.run->nowGiftRuneList.IndexOf(giftRune);
  return giftRuneItemList.HasIndex(slot) ? giftRuneItemList[slot] : nullptr;
}

Ref<Node> RuneBar::MakeFlyRuneVfx(Vec3 from, int id, RuneType type, Action landed) {
  constexpr float kStep = 0.5f, kBlownUp = 3;
  const int slot = std::clamp(game.run->nowRuneList.Count() - 1, 0, runeItemList.Count() - 1);
  const Ref<Node> target = runeItemList[slot]->icon->node;
  // Made at the start of the flight, so an accessory rolls its condition now and not on landing.
  // The closure below keeps it alive until then.
  const auto rune = std::make_shared<Rune>(id, type);

  Ref<Node> vfx_tempIconImg;
  Bind(vfx_tempIconImg, "vfx_tempIconImg");
  const Ref<Node> flyer = Instantiate(vfx_tempIconImg, game.roots->vfx_pool);
  flyer->SetActive(true);
  flyer->SetSize(target->Size());
  // Takes only x and y from the start and the depth from the interface root.
  flyer->SetPosition({from.x, from.y, game.roots->uiRoot->Position().z});

  // The picture inside is scaled while the flyer itself moves, so the two animations do not touch
  // the same node.
  const Ref<Node> picture = SetSprite(flyer, "img", rune->Data().img)->node;
  const Tween swell = DoScale(picture, Vec2(0), Vec2(kBlownUp), kStep, EaseType::Overshoot);
  DoScale(DoDelay(swell, kStep), Vec2(kBlownUp), Vec2(1), kStep, EaseType::Overshoot);
  const Tween flight = DoDelay(flyer, 2 * kStep, [this, flyer, rune, landed] {
    Destroy(flyer);
    // The run may refuse the rune; then no description opens, but `landed` still runs, so a caller
    // waiting for it is not left hanging.
    if (game.run->AddRune(rune, false)) game.runeDetail->OpenRuneDesc(true, rune, true);
    Invoke(landed);
  });
  DoMoveWorld(flight, flyer->Position(), target->Position(), kStep, EaseType::Decelerate);
  return flyer;
}

bool RuneBar::AddGiftRune(int id) {
  return game.run->AddGiftRune(std::make_shared<GiftRune>(id, GiftRune::RuneType::祝福));
}

// Takes the pointer by value: the blessing must outlive its removal from the list, because its
// event is raised afterwards. Whatever answers the event finds it already gone from the run.
// Without `refresh` the bar shows the old row until the next redraw.
void RuneBar::DropGiftRune(GiftRunePtr giftRune, bool refresh) {
  game.run->nowGiftRuneList.Remove(giftRune);
  giftRune->TriRuneEvent(RuneEvent::丢弃时);
  if (refresh) RefreshGiftRuneItem();
}

void RuneBar::SwitchGiftRune(const GiftRunePtr& giftRune, bool on) {
  // Does nothing for a blessing without a view. Otherwise the change plays once and the idle
  // animation of the new state loops.
  if (const auto view = GetGiftRuneUiItem(giftRune))
    view->icon->PlayThenLoop(on ? "Switch-1" : "Switch-2", on ? "Idle-2" : "Idle-1");
}

void RuneBar::MakePotionEffect(const GiftRunePtr& potion, Action onEnd) {
  constexpr float kDimmed = 0.7f;
  const Ref<Node> shop = game.potionShop->root_shop_potion;
  // Without the shop there is nothing to show, so `onEnd` runs at once.
  if (!shop) return Invoke(onEnd);

  const Ref<Node> overlay = Show(shop, "Ani_Get");
  const Ref<Image> dim = overlay->Get<Image>("bg");
  // Prepared but kept hidden, like the label, until the background has dimmed.
  const Ref<Skeleton> bottle = Show(overlay, "ani", false)->Get<Skeleton>();
  SetText(overlay, "plate/tmp", potion->Desc());
  const Ref<Node> label = overlay->Find("plate");
  label->SetActive(false);

  // The overlay may be gone by the time this runs; `onEnd` must run all the same.
  const Action close = [overlay, onEnd] {
    if (overlay) overlay->SetActive(false);
    Invoke(onEnd);
  };
  // Dims the shop first and plays the bottle from the callback. The closure copies the id, so it
  // does not need the potion itself any more.
  DoGraphicAlpha(dim, 0, kDimmed, kTime, kEaseOut, [dim, bottle, label, close, id = potion->id] {
    // The potion has been paid for, so it works even when the shop has gone.
    if (!bottle) return close();
    PlaySfx("event:/sfx/stage/potionStore/BuyPotion");
    bottle->node->SetActive(true);
    // The skin is chosen by id, "Item-12" for potion 12, so a new potion needs a skin of that name
    // in the skeleton.
    bottle->SetSkin(Format("Item-{0}", id));
    const float seconds = bottle->Play("Play")->duration;
    label->SetActive(true);
    if (const Ref<BoneFollower> follower = label->TryGet<BoneFollower>()) follower->Initialize();
    // The wait lasts as long as the bottle's animation, so a longer one delays `onEnd` as well.
    DoGraphicAlpha(DoDelay(dim->node, seconds, close), kDimmed, 0);
  });
}

}  // namespace quennet
