/*
 * Shows the player's runes by rarity, with the chosen ones in a row of slots, the others in a
 * scrolling list, and a window to use, ban or upgrade one. Changes to the tab or to a rune's use
 * go through `switchCallback`, which empties both lists and starts two routines that fill them a
 * rune per frame. `rebuilds` numbers these fillings, so that a routine from an earlier one notices
 * that it is outdated and stops. `InitRuneBagPanel` must have run before the bag is opened.
 */
#include "game/collection/first_versions/first_rune_bag.h"

#include "base/numbers.h"
#include "engine/services/resources.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/runes/rune.h"
#include "game/runes/rune_views.h"

namespace quennet {
namespace {

// `TabOf` counts from the first entry, so that entry must have the lowest number of these
// rarities, and the tab nodes must follow the numbering.
constexpr RuneRare kTabs[] = {RuneRare::神话, RuneRare::传说, RuneRare::稀有, RuneRare::高级, RuneRare::普通};
/// How many runes of one rarity can be chosen.
constexpr int kSelectionLimit = 6;
constexpr int kFewRunes = 3;
constexpr float kPopwindowCloseDelay = 0.3f;

void Resize(Ref<Node> node, float scale) { DoScale(node, node->localScale, Vec2(scale), 0.1f); }

/// Shows that child, which is a new copy of the first when the list has grown.
Ref<Node> UseChild(Ref<Node> list, int index) {
  // The list needs at least one child to copy, even when it shows nothing.
  const Ref<Node> child = index < list->ChildCount() ? list->Child(index) : Instantiate(list->Child(0), list);
  child->SetActive(true);
  // A reused button, or a copy of the first, may still have the enlarged scale of a highlighted
  // one.
  child->SetScale(1);
  return child;
}

}  // namespace

FirstRuneBag::FirstRuneBag(GameMain& game)
    : Topic(game),
      upgradeDialog(
          game, [this] { ShowPopwindow(); }, [this] { switchCallback(); }) {}

void FirstRuneBag::InitRuneBagPanel() {
  const Ref<Node> root = root_runeBag = BuildPanel("RunePanel");
  runeItemShowPanel = root->Find("item_scrollView/ScrollRect/ViewPort/itemSet");
  runeItemSelectedPanel = root->Find("item_scrollView/scroll_mask/Panel/selectionsSet");
  runePopWindow = Show(root, "confirm_popout_window", false);
  OnClick(root, "btn_close", [this] { OpenRuneBag(false); });
  for (const RuneRare rare : kTabs) OnClick(TabOf(rare), "", [this, rare] { SwitchTab(rare); });
  // The use is read at the moment of the tap, so the same button switches it either way.
  OnTap(runePopWindow, "confirm", [this] { SetUse(!game.runeInventory->playerUseRuneDict[currentRuneID]); });
  OnTap(runePopWindow, "cancel", [this] { upgradeDialog.callUpgradeCallback(currentRuneID); });
  root->SetActive(false);
}

void FirstRuneBag::OpenRuneBag(bool open) {
  PlaySfx(open ? "event:/sfx/stage/inventory/runeInvt_open" : "event:/sfx/stage/inventory/runeInvt_close");
  if (!open) {
    // Outdates the running fills, so they stop at their next step instead of filling a closed bag
    // or reporting it empty.
    ++rebuilds;
    return FadeOut(root_runeBag);
  }
  for (const RuneRare rare : kTabs) SetText(TabOf(rare), "tmp", Tr(Format("RuneRare_{0}", Number(rare))));
  FadeIn(root_runeBag);
  switchCallback();
}

Ref<Node> FirstRuneBag::TabOf(RuneRare rare) const {
  return root_runeBag->Find("type_selection")->Child(Number(rare) - Number(kTabs[0]));
}

void FirstRuneBag::SwitchTab(RuneRare rare) {
  if (rare == currentRuneRare) return;
  // The old tab is reset before `currentRuneRare` changes, because that field is what finds it.
  Resize(TabOf(currentRuneRare), 1);
  Show(TabOf(currentRuneRare), "bg", false);
  currentRuneRare = rare;
  // The window's buttons go by the limit of the tab, so it must not outlast it.
  runePopWindow->SetActive(false);
  switchCallback();
}

void FirstRuneBag::switchCallback() {
  Resize(TabOf(currentRuneRare), 1.1f);
  Show(TabOf(currentRuneRare), "bg");
  for (const Ref<Node>& list : {runeItemShowPanel, runeItemSelectedPanel}) FillList(list, 0, {});
  shownCount = selectedCount = 0;
  // The buttons are about to be reused for other runes, so none of them counts as highlighted any
  // more.
  highlighted = nullptr;
  // Must follow the reset of the counts: with none selected, the empty slot is the first.
  ShowEmptySlot();

  // Raised once for both routines. They share the new number, so neither stops the other, while
  // those with an older one end.
  ++rebuilds;
  game.StartRoutine(Fill(true, rebuilds));
  game.StartRoutine(Fill(false, rebuilds));
}

// Runs once for the runes in use and once for the rest. Each run sends a rune to the slots or to
// the list, depending on whether it is chosen.
Routine FirstRuneBag::Fill(bool inUse, int rebuild) {
  const RuneInventory& inventory = *game.runeInventory;
  const List<int> ids = inventory.Listed(RunState::isRareClass(currentRuneRare));
  for (const int id : ids) {
    if (game.data->id2RuneDataDic[id]->rare != currentRuneRare || inventory.playerUseRuneDict[id] != inUse) continue;
    inventory.IsChosen(id) ? RefreshSelections(id) : RefreshPanel(id);
    co_yield NextFrame();
    // Checked after each wait, since a newer rebuild may have reset the counts meanwhile and this
    // routine would add its runes a second time.
    if (rebuild != rebuilds) co_return;
  }
  // Only the routine for unused runes asks, so the notice cannot appear twice.
  if (!inUse && shownCount + selectedCount == 0) Inform(Tr("ui_popwin_help"), Tr("ui_none_rune_hint"));
}

// The count starts again with each tab, so the limit of six holds for one rarity and not for the
// whole bag.
bool FirstRuneBag::isSelectionMax() const { return selectedCount >= kSelectionLimit; }

void FirstRuneBag::RefreshPanel(int runeId) {
  const Ref<Node> button = UseChild(runeItemShowPanel, shownCount++);
  // The count already includes this rune: up to three are aligned to the left, and the fourth
  // moves the row to the centre.
  runeItemShowPanel->Get<LayoutGroup>()->align = {shownCount > kFewRunes ? 0.5f : 0, 1};
  SetSprite(button, "icon", game.data->id2RuneDataDic[runeId]->img);
  const Ref<Node> level = Show(button, "level", RuneInventory::MaxLevel(runeId) > 1);
  SetText(level, "", std::to_string(game.runeInventory->playerOwnedRuneLevel[runeId]));
  WireRuneButton(button, runeId);
}

void FirstRuneBag::RefreshSelections(int runeId) {
  // Takes over the slot that `ShowEmptySlot` prepared at this index. With two runes chosen, slots
  // 0 and 1 are filled and slot 2 is the empty one; after the sixth, no empty slot follows.
  const Ref<Node> slot = UseChild(runeItemSelectedPanel, selectedCount++);
  SetSprite(Show(slot, "circleMask/icon"), "", game.data->id2RuneDataDic[runeId]->img);
  Show(slot, "circleMask/add", false);
  Show(slot, "circleMask/tag", !RunState::isRareClass(currentRuneRare));
  WireRuneButton(slot, runeId);
  if (!isSelectionMax()) ShowEmptySlot();
}

// Leaves `selectedCount` as it is, so the next chosen rune lands in this slot.
void FirstRuneBag::ShowEmptySlot() {
  const Ref<Node> slot = UseChild(runeItemSelectedPanel, selectedCount);
  slot->Get<Image>()->SetEnabled(false);
  Show(slot, "circleMask/add");
  Show(slot, "circleMask/icon", false);
  Show(slot, "circleMask/tag", false);
  // A reused slot still has the handler of the rune it showed before, which this replaces.
  OnClick(slot, "", {});
}

void FirstRuneBag::WireRuneButton(Ref<Node> button, int runeId) {
  // The frame is enabled again here because an empty slot has it switched off.
  SetSprite(button, "", RarityFrame(currentRuneRare))->SetEnabled(true);
  OnClick(button, "", [this, button, runeId] {
    if (highlighted && highlighted != button) Resize(highlighted, 1);
    Resize(highlighted = button, 1.2f);
    OnClickRune(runeId);
  });
}

void FirstRuneBag::OnClickRune(int runeId) {
  // A second tap on the rune whose window is open does nothing; once the window has closed, the
  // same tap opens it again.
  if (runeId == currentRuneID && runePopWindow->IsActiveSelf()) return;
  game.sound->PlayClick();
  currentRuneID = runeId;
  ShowPopwindow();
}

void FirstRuneBag::ShowPopwindow() {
  const RuneInventory& inventory = *game.runeInventory;
  const Rune rune(currentRuneID, RuneType::通用饰品);
  const bool isRare = inventory.IsRareClass(rune.id);
  const bool inUse = inventory.playerUseRuneDict[rune.id];
  runePopWindow->SetActive(true);
  SetText(runePopWindow, "detail/title", Tr(rune.Data().title));
  SetText(runePopWindow, "detail/statement/Text", rune.Desc());
  // For the rare class the choice is to use a rune, and for the others it is to ban one. A rare
  // rune in use therefore offers "remove", and a normal one in use offers "ban".
  const char* rareKey = inUse ? "ui_rune_remove" : "ui_rune_use";
  const char* normalKey = inUse ? "ui_rune_ban" : "ui_rune_release";
  SetText(runePopWindow, "confirm/tmp", Tr(isRare ? rareKey : normalKey));
  // Shown again for the rune just chosen or put back, "Use" has turned into "Remove" where the finger was: a quick
  // second tap meant the first task and must not undo it.
  if (rune.id == shownRuneID && inUse != shownInUse) runePopWindow->Get<Button>("confirm")->TakePlaceOfAnother();
  // Stored only after the comparison above, which needs the values of the previous showing.
  shownRuneID = rune.id;
  shownInUse = inUse;
  // Taking a choice back, rather than making one, has the neutral face.
  SetSprite(runePopWindow, "confirm",
            Resources::Get().LoadSprite(isRare == inUse ? "UI/button_blue" : "UI/button_green"));

  const Ref<Node> bar = Show(runePopWindow, "detail/level", rune.maxLevel > 1)->Find("bar");
  bar->Get<Slider>()->SetValue(inventory.ExpRate(rune.id));
  SetText(bar, "tmp",
          Format("{0}({1}/{2})", rune.level, inventory.playerOwnedRuneExpDict[rune.id],
                 inventory.Requirement(rune.id, rune.level)));
  LightStars(Show(runePopWindow, "detail/bar/star_panel", isRare), inventory.playerOwnedRuneStarLevel[rune.id]);
}

void FirstRuneBag::SetUse(bool use) {
  RuneInventory& inventory = *game.runeInventory;
  // The limit stops only a new choice. With six runes banned, a seventh ban is refused, but
  // releasing one of the six goes through.
  if (!inventory.IsChosen(currentRuneID) && isSelectionMax()) {
    return Inform(Tr("ui_popwin_help"), Tr(use ? "ui_rareRune_use_hint" : "ui_rareRune_ban_hint"));
  }
  PlaySfx(use ? "event:/sfx/stage/inventory/runeInvt_equip_normal" : "event:/sfx/stage/inventory/runeInvt_ban");
  inventory.playerUseRuneDict.Set(currentRuneID, use);
  // Rebuilds both lists, because the rune has moved from one to the other.
  switchCallback();

  const Ref<Node> window = runePopWindow;
  // For these 0.3 s the window still shows but takes no taps, so a second one cannot switch the
  // rune back.
  SetInteractable(window, false);
  After(window, kPopwindowCloseDelay, [window] {
    // The same window is used for the next rune, so it has to be unlocked before it is hidden.
    SetInteractable(window, true);
    window->SetActive(false);
  });
}

}  // namespace quennet
