// Selecting the runes of the bar, and dragging accessories into a new order.
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/services/random.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/damage_performance.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/local_string.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_dispatch.h"
#include "game/runes/rune_views.h"
#include "game/shell/shared_popups.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

// Tweens the body from wherever it stands now to its parent's origin. Local zero is therefore the
// rest position of a slot's body, and the parent itself stays put.
void SlideHome(Ref<Node> body, Action onEnd = {}) {
  DoMove(body, body->LocalPosition(), Vec3(0), kTime, kEaseOut, std::move(onEnd));
}

/// The body jumps to another slot, and slides back to its own.
void ComeFrom(Ref<Node> body, Ref<Node> otherBody) {
  // The other slot is taken from the parent, not from the other body, which may be under the
  // pointer or halfway through a slide.
  body->SetPosition(otherBody->Parent()->Position());
  SlideHome(body);
}

}  // namespace

// Gives the bar's own handle first and, while a shop is open, that of the same slot in the shop's
// row. Callers loop over the list so that both copies move and take presses alike. A slot without
// a child in the shop's row yields the bar's handle only.
List<RuneBar::Handle> RuneBar::HandlesOf(int index) const {
  const RuneItemUI& view = *runeItemList[index];
  List<Handle> handles{{view.bgRoot, view.icon->node, view.btnArea}};
  const Ref<Node> shop = game.runeShopPanel->root_shop;
  if (const Ref<Node> row = shop ? shop->Find("playerRune/runes") : nullptr; row && index < row->ChildCount()) {
    const Ref<Node> slot = row->Child(index);
    handles.Add({slot->Find("bg"), slot->Find("bg/icon"), slot->Get<Graphic>("clickArea")});
  }
  return handles;
}

void RuneBar::UpdateUpBarRune(float dt) {
  for (const auto& view : runeItemList) view->Update();
  // A running damage performance comes first: it ends the edit mode, and a press is not timed
  // meanwhile.
  if (game.performance->inDmgPerformProgress) {
    if (runeEditMode) OpenRuneEditMode(false);
  } else if (runeEditMode) {
    FollowPointer();
    Jitter(dt);
  } else if (runePointDownCountingTime >= 0) {
    // A negative time means that no press is being timed; a press sets it to 0, and at
    // RuneEditModeTime the hold turns into the edit mode.
    runePointDownCountingTime += dt;
    if (runePointDownCountingTime >= RuneEditModeTime) OpenRuneEditMode(true);
  }
}

void RuneBar::FollowPointer() {
  // In edit mode this index is the slot whose rune is being dragged, and -1 means none.
  if (nowShowingRuneIndex < 0) return;
  const Input& input = Input::Get();
  const Vec3 pointer = game.roots->uiCam->ScreenToWorldPoint(Vec3(input.pointerPosition, 0));
  for (const Handle& handle : HandlesOf(nowShowingRuneIndex)) {
    if (input.IsHeld()) {
      // Only x and y follow the pointer; the body keeps its own depth.
      handle.body->SetPosition({pointer.x, pointer.y, handle.body->Position().z});
    } else {
      // The slot takes presses again only when its rune has arrived, not while it is still
      // sliding.
      SlideHome(handle.body, [area = handle.area] {
        if (area) area->raycastTarget = true;
      });
    }
  }
  // Cleared after the loop, so each copy starts its slide once and the next frame returns at the
  // top.
  if (!input.IsHeld()) nowShowingRuneIndex = -1;
}

void RuneBar::Jitter(float dt) {
  runeShakeCountingTime -= dt;
  if (runeShakeCountingTime > 0) return;
  runeShakeCountingTime = RuneEditModeShakeFreq;
  for (int i = 0; i < runeItemList.Count(); ++i) {
    for (const Handle& handle : HandlesOf(i)) {
      // The shake moves the icon inside the body, so it does not disturb the body's dragging or
      // sliding.
      handle.icon->SetLocalPosition(Vec3(Random::Get().InsideUnitCircle() * RuneEditModeShakeStrengh, 0));
    }
  }
}

void RuneBar::OpenRuneEditMode(bool open) {
  runeEditMode = open;
  btn_runeEditMask->node->SetActive(open);
  if (const Ref<Node> shop = game.runeShopPanel->root_shop) {
    Show(shop, "RuneEditMask", open)->GetOrAdd<Button>()->onClick.Set([this] { OpenRuneEditMode(false); });
  }
  PlaySfx(open ? "event:/sfx/rune_sort/active" : "event:/sfx/rune_sort/end");
  runeSwitchList.Clear();
  // Ends the timing of the press, so that leaving the mode with the pointer still down does not
  // open it again.
  runePointDownCountingTime = -1;
  // Must come before the index is set below: here it still names the selected rune, whose
  // highlight has to go out, and from then on it names the dragged one.
  if (open) ClearSelection();
  // The slot that the pointer last entered is the one under the long press, so its rune is in hand
  // at once, without a second press.
  nowShowingRuneIndex = open ? preShowingRuneIndex : -1;

  for (int i = 0; i < runeItemList.Count(); ++i) {
    if (open) runeItemList[i]->ForceEditMode();
    for (const Handle& handle : HandlesOf(i)) {
      // The dragged rune lets the pointer through, so that the slots beneath it receive the enter
      // events that cause a swap. On closing, the index is -1 and every area takes presses again.
      handle.area->raycastTarget = i != nowShowingRuneIndex;
      // Empty slots are hidden while sorting and come back when it ends.
      handle.body->SetActive(!open || game.run->nowRuneList.HasIndex(i));
      handle.body->SetLocalPosition(Vec3(0));
      handle.icon->SetLocalPosition(Vec3(0));
    }
  }
  if (open) {
    game.runeDetail->OpenRuneDesc(false);
  } else {
    game.runes->TriRuneEvent(RuneEvent::改变饰品位置时);
  }
}

// During a damage performance the press itself selects, since the release does nothing then. In
// edit mode it picks the rune up. Otherwise it only starts the timer, and the release or the
// elapsed time decides between a tap and a hold.
void RuneBar::OnClickRuneItemDown(int index) {
  if (!game.run->nowRuneList.HasIndex(index)) return;
  if (game.performance->inDmgPerformProgress) {
    SwitchRuneDesc(index);
  } else if (runeEditMode) {
    PlaySfx("event:/sfx/rune_sort/drag");
    nowShowingRuneIndex = index;
  } else {
    runePointDownCountingTime = 0;
  }
}

void RuneBar::OnClickRuneItemUp(int index) {
  runePointDownCountingTime = -1;
  // A hold that has already opened the edit mode is not a tap, so its release selects nothing;
  // FollowPointer lets the dragged rune go.
  if (!game.performance->inDmgPerformProgress && !runeEditMode && game.run->nowRuneList.HasIndex(index))
    SwitchRuneDesc(index);
}

void RuneBar::OnClickRuneItemEnter(int index) {
  List<RunePtr>& accessories = game.run->nowRuneList;
  if (!accessories.HasIndex(index)) return;
  if (!runeEditMode) {
    preShowingRuneIndex = index;
    return;
  }
  const int held = nowShowingRuneIndex;
  // With nothing in hand, held is -1 and fails the index check too.
  if (held == index || !accessories.HasIndex(held)) return;

  PlaySfx("event:/sfx/rune_sort/insert");
  // The dragged rune now belongs to the entered slot, whose body FollowPointer moves from the next
  // frame on.
  nowShowingRuneIndex = index;
  const List<Handle> left = HandlesOf(held), entered = HandlesOf(index);
  // The two lists can differ in length when the shop's row has a child for only one of the slots.
  for (int i = 0; i < std::min(left.Count(), entered.Count()); ++i) {
    left[i].area->raycastTarget = true;
    entered[i].area->raycastTarget = false;
    // Only the displaced rune slides: it appears in the slot just left, starting from the one
    // entered.
    ComeFrom(left[i].body, entered[i].body);
  }
  std::swap(accessories[held], accessories[index]);
  // Packs both slots into one number: a move from 2 to 3 is 2003. This stays unambiguous while
  // indices are below 1000.
  runeSwitchList.Add(held * 1000 + index);
  RefreshRuneItem();
}

void RuneBar::SwitchRunePos(int from, int to) {
  List<RunePtr>& accessories = game.run->nowRuneList;
  // A swap may have been scheduled before one of the accessories broke.
  if (!accessories.HasIndex(from) || !accessories.HasIndex(to)) return;
  // Runs once in each direction. The first pass does not upset the second, because ComeFrom
  // measures from the slots, not from the bodies it has moved.
  for (const auto& [slot, other] : {std::pair(from, to), std::pair(to, from)}) {
    const RuneItemUI& view = *runeItemList[slot];
    ComeFrom(view.bgRoot, runeItemList[other]->bgRoot);
    for (const Ref<Image>& part : {view.icon, view.bg, view.reflectImg}) {
      // These parts move inside the body while the body slides, so the two motions add up.
      DoMove(part->node, Vec3(0), Vec3(0, -2, 0), kTime, EaseType::Parabolic);
    }
  }
  std::swap(accessories[from], accessories[to]);
  RefreshRuneItem();
}

// One field holds both kinds of selection: from 0 a slot of the bar, from kGiftSelection a
// blessing, so kGiftSelection + 2 is blessing 2. The box is left as it is; closing or refilling it
// is up to the caller.
void RuneBar::ClearSelection() {
  const int selection = std::exchange(nowShowingRuneIndex, -1);
  if (selection >= kGiftSelection) {
    giftRuneItemList[selection - kGiftSelection]->ShowSelect(false);
  } else if (selection >= 0) {
    runeItemList[selection]->ShowSelect(false);
  }
}

void RuneBar::SwitchRuneDesc(int index) {
  // Kept because ClearSelection resets the field, and a second tap on the same rune must close the
  // box.
  const int before = nowShowingRuneIndex;
  ClearSelection();
  if (before == index) return game.runeDetail->OpenRuneDesc(false);
  nowShowingRuneIndex = index;
  runeItemList[index]->ShowSelect(true);
  // The box fades in only if nothing was selected before; from one rune to another it just moves.
  game.runeDetail->OpenRuneDesc(true, game.run->nowRuneList[index], before < 0, runeItemList[index]->transform);
}

void RuneBar::OnClickRuneItemDown_Tali(int index) {
  const List<RunePtr>& talismans = game.run->nowRuneList_Tali;
  const Ref<Node> slot = runeItemList_tali[index]->transform;
  if (talismans.HasIndex(index)) return game.runeDetail->OpenRuneDesc(true, talismans[index], true, slot);
  // An empty talisman slot has no note under it, as the runes' row has: a tap on it says what it is for. It puts away
  // the box that was open, and the light of the rune that it told of, as a tap beside the box does.
  ClearSelection();
  game.runeDetail->OpenRuneDesc(false);
  game.sharedPopups->CallHintPopText(Tr("tali_slotsNote"), slot);
}

void RuneBar::OnClickGiftRune(int index) {
  // A broken blessing's view lingers for a moment.
  if (runeEditMode || !game.run->nowGiftRuneList.HasIndex(index)) return;
  const int before = nowShowingRuneIndex;
  ClearSelection();
  if (before == kGiftSelection + index) return game.runeDetail->OpenRuneDesc(false);
  nowShowingRuneIndex = kGiftSelection + index;
  game.runeDetail->OpenRuneDesc(game.run->nowGiftRuneList[index]);
  giftRuneItemList[index]->ShowSelect(true);
}

}  // namespace quennet
