/*
 * Runs the rune bag from opening to closing and carries the player's taps to the inventory.
 * OpenRuneBag fixes the mode in ReadyStage, sets the heights and picks a tab; ShowTab then has
 * switchCallback rebuild the lists, which selects a rune by way of nextRuneID. RuneInfo turns that
 * request into currentRuneID and opens the detail, whose button leads back to SetUse, where the
 * choice is stored, saved and the lists rebuilt. RuneInfo passes over a rune that the detail
 * already shows, so a detail with outdated contents has to be hidden before it is asked for again.
 * The input block in the scene roots is shared with other code, so choiceBlocks records whether
 * this panel set it.
 */
#include "game/collection/runes/rune_bag_panel.h"

#include <algorithm>
#include <array>

#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/services/resources.h"
#include "engine/ui/scroll_view.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rune_bag_detail.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/collection/runes/rune_upgrade_hint.h"
#include "game/collection/team_select_panel.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/data/game_data.h"
#include "game/data/local_tmp.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/rune_data.h"
#include "game/shell/shared_popups.h"

namespace quennet {
namespace {

constexpr const char* kRareSwitch = "bottom_rect/guide_2/bg";
constexpr const char* kNormalSwitch = "bottom_rect/guide_3/bg";
constexpr const char* kLvUpButton = "bottom_rect/guide_4/lvup_btn";
constexpr const char* kLists = "item_scrollView";
constexpr const char* kGridWindow = "item_scrollView/ScrollRect";

// The heights of the two nodes above.
constexpr float kListsBrowsing = 14.75f, kListsForTeam = 15.75f;
// Close sets the third height in either mode, and the next opening puts back one of the first two.
constexpr float kGridBrowsing = 11, kGridForTeam = 10, kGridClosing = 9;

// After a choice changes, the old detail stays this long before it is opened anew with the
// opposite button.
constexpr float kDetailRefreshDelay = 0.1f;
/// The bag's width, with a margin beside the buttons under its lists.
constexpr float kContentWidth = 11.8f;

/// What stands in the place of a rune's detail, where the scene puts them: their centres this far under the top.
constexpr std::array kDetailPlaces = {"confirm_popout_window", "Popwin", "placeholder"};
constexpr float kDetailTop = 4;
/// Between the detail and the heading of the lists under it.
constexpr float kDetailGap = 0.4f;
constexpr Color kDisabledTint{0.76f, 0.78f, 0.86f};

}  // namespace

RuneBagPanel::RuneBagPanel(GameMain& game) : Topic(game) { Bind(root_runeBag, "RuneBagPanel"); }

// Defaulted here because the header only declares RuneBagDetail and RuneUpgradeHint, and a
// unique_ptr needs the complete type to delete what it owns.
RuneBagPanel::~RuneBagPanel() = default;

void RuneBagPanel::OnInit() {
  const Ref<Node> root = root_runeBag;
  runeItemShowPanel = root->Find("item_scrollView/ScrollRect/ViewPort/itemSet");
  runeItemSelectedPanel = root->Find("item_scrollView/scroll_mask/Panel/selectionsSet");
  // The buttons placed in the scene are the first stock of both lists. UseButtons adds to them by
  // copying, so neither list may start empty.
  runeBtns = runeItemShowPanel->Children();
  selectedRuneBtns = runeItemSelectedPanel->Children();
  detail = std::make_unique<RuneBagDetail>(game, root->Find("confirm_popout_window"));
  upgradeHint = std::make_unique<RuneUpgradeHint>(game, root->Find("upgrade_hint"));

  OnClick(root, "bottom_rect/guide_1/btn_close", [this] { OpenRuneBag(false); });
  OnClick(root->Find(kRareSwitch), "btn", [this] { SwitchTab(Tab::Rare); });
  OnClick(root->Find(kNormalSwitch), "btn", [this] { SwitchTab(Tab::Normal); });
  OnClick(root->Find(kNormalSwitch), "lock", [] { ShowToast(Tr("hint_banCount")); });
  OnClick(root, kLvUpButton, [this] { LvUpOnceTouch(); });

  game.runeInventory->FixRuneExp();
  root->SetActive(false);
}

void RuneBagPanel::OpenRuneBag(bool open, int fromRuneId, bool isReady) {
  // A choice made just before may still hold the block. Clearing both flags here also tells a
  // waiting EndChoiceBlock that there is nothing left for it to release.
  game.roots->s_blockInput = choiceBlocks = false;
  if (!open) return Close();

  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::runeBag);
  PlaySfx("event:/sfx/stage/inventory/runeInvt_open");
  // Must come before the lists are built, since they show the choices as they stand. It saves only
  // if a choice was really taken back.
  if (game.runeInventory->DropSurplusChoices()) game.playerData->SaveAllToLocal();
  ReadyStage = isReady;
  // OpenForTeam may replace this with the rune of the tapped slot. Otherwise -1 matches no rune,
  // and DefaultItem takes the first one.
  nextRuneID = -1;
  FitPanel(root_runeBag, kContentWidth);
  FadeIn(root_runeBag, [this] {
    if (!ReadyStage) PlayTutorialOnce("Tutorial_MainCut_0_4", "MainCut_0_4");
  });

  const bool bansLocked = isReady && game.runeInventory->NormBanCount() < 1;
  Show(root_runeBag->Find(kNormalSwitch), "lock", bansLocked);
  root_runeBag->Find(kNormalSwitch)->Get<Image>("btn")->SetEnabled(!bansLocked);
  Show(root_runeBag, "item_scrollView/scroll_mask", isReady);
  root_runeBag->Find(kLists)->sizeDelta.y = isReady ? kListsForTeam : kListsBrowsing;
  root_runeBag->Find(kGridWindow)->sizeDelta.y = isReady ? kGridForTeam : kGridBrowsing;
  // PlaceDetail reads the height of the lists, so it has to follow the change of size above.
  PlaceDetail();
  isReady ? OpenForTeam(fromRuneId) : ShowTab(Tab::Rare);
  RefreshLvUpButton();
}

// The lists stand on the bottom edge: a window taller than the scene brings the detail down to them, so that no gap
// parts a rune from what is said of it. A shorter one keeps the detail at the top, where the lists' heading clears it.
void RuneBagPanel::PlaceDetail() {
  const Ref<Node> root = root_runeBag;
  const Ref<Node> lists = root->Find(kLists);
  const Ref<Node> heading = lists->Find("rank_type/subtitle");
  // Measured upwards from the bottom edge: the foot of the lists, their height, the offset of the
  // heading's parent, and half of the heading.
  const float headingTop = lists->anchoredPosition.y + lists->sizeDelta.y + heading->Parent()->anchoredPosition.y +
                           heading->sizeDelta.y * 0.5f;
  for (const char* path : kDetailPlaces) {
    const Ref<Node> place = root->Find(path);
    // With the heading's top at 16 and a window 4 high, the centre is 16 + 0.4 + 2 = 18.4 above
    // the bottom. In a root 25 high that is 6.6 under the top, and y becomes -6.6; in one 21 high
    // it would be 2.6, so kDetailTop wins and y is -4.
    const float centre = headingTop + kDetailGap + place->sizeDelta.y * 0.5f;
    place->anchoredPosition.y = -std::max(kDetailTop, root->Size().y - centre);
  }
}

void RuneBagPanel::RefreshWords() {
  if (!root_runeBag->IsActiveInHierarchy()) return;
  // Only the texts are written again. A full rebuild through switchCallback would also run the
  // default selection.
  for (int i = 0; i < shownRunes.Count() && i < runeBtns.Count(); ++i) WriteLevel(i);
  detail->RefreshWords();
  if (const Ref<Node> bubble = root_runeBag->Find("Popwin"); bubble->IsActiveSelf())
    SetText(bubble, "text", Tr(rareType == Tab::Rare ? "ui_rareRune_use_hint" : "ui_rareRune_ban_hint"));
}

// The slot decides the tab: -1 leads to the rare class, -2 to the normal one, and an owned rune to
// its own class, where it is also selected. With kNoRune, -3, the tab shown last is kept.
void RuneBagPanel::OpenForTeam(int fromRuneId) {
  const RuneInventory& inventory = *game.runeInventory;
  Tab tab = rareType;
  if (fromRuneId == RuneInventory::kEmptyBanSlot) tab = Tab::Normal;
  if (fromRuneId == RuneInventory::kEmptyUseSlot) tab = Tab::Rare;
  if (inventory.Owns(fromRuneId)) {
    tab = inventory.IsRareClass(fromRuneId) ? Tab::Rare : Tab::Normal;
    nextRuneID = fromRuneId;
  }
  // Without a ban slot the normal tab is locked for a team. The rune asked for is forgotten too,
  // as it would not be in the rare lists.
  if (tab == Tab::Normal && inventory.NormBanCount() < 1) {
    tab = Tab::Rare;
    nextRuneID = -1;
  }
  ShowTab(tab);
}

// Relies on ReadyStage from the last opening, because the `isReady` of the closing call is not
// looked at. The detail stays up until the fade has ended.
void RuneBagPanel::Close() {
  PlaySfx("event:/sfx/stage/inventory/runeInvt_close");
  root_runeBag->Find(kGridWindow)->sizeDelta.y = kGridClosing;
  FadeOut(root_runeBag, [this] {
    detail->Hide();
    // The team select opens the bag without putting it on the stack.
    if (!ReadyStage) game.navigation->PopUI();
  });
  if (ReadyStage) game.teamSelectPanel->_refresh_rune_configs();
}

void RuneBagPanel::SwitchTab(Tab tab) {
  if (game.roots->s_blockInput || tab == rareType) return;
  // Browsing may visit both tabs whatever the limits; for a team, a class without slots offers
  // nothing to choose.
  if (ReadyStage && game.runeInventory->ChoiceLimit(tab == Tab::Rare) < 1) return;
  nextRuneID = -1;
  ShowTab(tab);
}

void RuneBagPanel::ShowTab(Tab tab) {
  rareType = tab;
  const bool isRare = tab == Tab::Rare;
  for (const auto& [path, on] : {std::pair{kRareSwitch, isRare}, {kNormalSwitch, !isRare}}) {
    root_runeBag->Get<Image>(path)->SetEnabled(on);
    SetSprite(root_runeBag->Find(path), "btn", Resources::Get().LoadSprite(on ? "UI/button_purple" : "UI/button_grey"));
  }
  const Ref<LocalTmp> subTitle = root_runeBag->Get<LocalTmp>("item_scrollView/rank_type/subtitle");
  subTitle->key = isRare ? "ui_runeBag_switch1" : "ui_runeBag_switch2";
  subTitle->UpdateStrWithKey();
  SetSprite(subTitle->node, "type", Resources::Get().LoadSprite(isRare ? "UI/icon_crown" : "UI/icon_bag"));

  // Both go before the rebuild, because switchCallback may open a detail or show the bubble again
  // through DefaultItem. Hiding them afterwards would take away what it has just opened.
  detail->Hide();
  Show(root_runeBag, "Popwin", false);
  switchCallback();
  root_runeBag->Get<ScrollView>(kGridWindow)->ScrollToTop();
}

void RuneBagPanel::RefreshLvUpButton() {
  const Ref<Node> button = Show(root_runeBag, kLvUpButton, !ReadyStage);
  // Grey is only a look: the button still takes taps, and LvUpOnceTouch answers with a hint when
  // there is nothing to spend.
  const bool possible = game.runeInventory->HasLvupableRune();
  Show(button, "togfy", possible);
  SetSprite(button, "", Resources::Get().LoadSprite(possible ? "UI/button_green" : "UI/button_grey"));
  button->Get<Text>("Text")->color = button->Get<Image>("img")->color = possible ? kWhite : kDisabledTint;
}

void RuneBagPanel::LvUpOnceTouch() {
  if (game.roots->s_blockInput) return;
  // Taken before the spending, which raises the levels in the inventory itself; the hint panel is
  // given these old levels beside the list of runes.
  const Dictionary<int, int> levelsBefore = game.runeInventory->playerOwnedRuneLevel;
  const List<int> levelled = game.runeInventory->SpendSpareCopies();
  if (levelled.Empty()) {
    // Just above the button that was tapped, clear of the open rune's own buttons higher up.
    game.sharedPopups->CallHintPopText(Tr("ui_no_lvUpable_rune"), root_runeBag->Find(kLvUpButton));
    return;
  }

  game.playerData->SaveAllToLocal();
  RecordRuneGrowth(currentRuneID);
  upgradeHint->OpenUpgradeHintPanel(levelled, levelsBefore);
  RefreshLvUpButton();
  // The open detail would still tell the old level, and RuneInfo would leave it standing if the
  // rebuild picked the same rune.
  detail->Hide();
  switchCallback();
}

void RuneBagPanel::ShowHintPop() {
  const Ref<Node> bubble = Show(root_runeBag, "Popwin");
  SetText(bubble, "text", Tr(rareType == Tab::Rare ? "ui_rareRune_use_hint" : "ui_rareRune_ban_hint"));
  ReplayAct(bubble);
}

void RuneBagPanel::RuneInfo() {
  RuneInventory& inventory = *game.runeInventory;
  // The second test also stops -1 and the other ids that stand for no rune, before anything looks
  // them up.
  if (detail->IsShowing(nextRuneID) || !inventory.Owns(nextRuneID)) return;
  Show(root_runeBag, "Popwin", false);
  game.sound->PlayClick();
  currentRuneID = nextRuneID;
  const int index = shownRunes.IndexOf(currentRuneID);
  // Remove runs first, so the mark goes even when the rune is in the selection row. Only a rune in
  // the grid has a badge to hide, hence the test of the index.
  if (inventory.newRuneId2BtnIdxDic.Remove(currentRuneID) && index >= 0) Show(runeBtns[index], "new", false);
  OpenDetail();
}

void RuneBagPanel::OpenDetail() {
  if (!ReadyStage) return detail->OpenForBrowsing(currentRuneID);

  const bool isRare = game.runeInventory->IsRareClass(currentRuneID);
  const bool inUse = game.runeInventory->playerUseRuneDict[currentRuneID];
  const char* rareKey = inUse ? "ui_rune_remove" : "ui_rune_use";
  const char* normalKey = inUse ? "ui_rune_ban" : "ui_rune_release";
  // A common rune in use is one that may turn up: to ban it is the choice, and to allow it again takes that back.
  const bool takesBack = isRare == inUse;
  detail->OpenForTeam(currentRuneID, isRare ? rareKey : normalKey, takesBack, [this, inUse] { SetUse(!inUse); });
}

void RuneBagPanel::SetUse(bool use) {
  RuneInventory& inventory = *game.runeInventory;
  // The button's action holds the value that was wanted when the detail opened. A second tap on
  // the same button asks for what is already set and ends here.
  if (game.roots->s_blockInput || inventory.playerUseRuneDict[currentRuneID] == use) return;
  // A full row refuses new choices only. IsChosen is asked instead of `use`, because a normal rune
  // is chosen by setting false; taking a choice back passes at any count.
  if (!inventory.IsChosen(currentRuneID) && isSelectionMax()) {
    return ShowToast(Tr("ui_suit_full_hint", inventory.ChoiceLimit(rareType == Tab::Rare)));
  }

  if (!use) {
    PlaySfx("event:/sfx/stage/inventory/runeInvt_ban");
  } else if (game.data->id2RuneDataDic[currentRuneID]->rare == RuneRare::传说) {
    PlaySfx("event:/sfx/stage/inventory/runeInvt_equip_powerful");
  } else {
    PlaySfx("event:/sfx/stage/inventory/runeInvt_equip_normal");
  }
  inventory.playerUseRuneDict.Set(currentRuneID, use);
  game.playerData->SaveAllToLocal();
  // This has to run before the block is set: Select returns at once while input is blocked, and
  // the rune would not be picked in its new list.
  switchCallback();
  // The rebuild picks the rune again in its new list; from then on, till it stands, the bag takes no tap, so that a
  // second tap in the same moment neither undoes the choice nor opens another rune over it.
  game.roots->s_blockInput = choiceBlocks = true;
  game.StartRoutine(EndChoiceBlock());
  After(root_runeBag, kDetailRefreshDelay, [this, changed = currentRuneID] {
    // The rebuild left the old detail open, since it already showed this rune. Hiding it lets
    // RuneInfo open it again with the button for the new state.
    detail->Hide();
    RuneInfo();
    // Taps work again after one frame, well within the delay in most cases, so another rune may
    // have been asked for by now. Its button is new to the player and needs no hold.
    if (detail->IsShowing(changed)) detail->HoldButtonAfterChange();
  });
}

Routine RuneBagPanel::EndChoiceBlock() {
  co_yield NextFrame();
  // If the bag was opened or closed in the meantime, the block is no longer this panel's, and
  // clearing it could release one that other code has set.
  if (!choiceBlocks) co_return;
  game.roots->s_blockInput = choiceBlocks = false;
}

}  // namespace quennet
