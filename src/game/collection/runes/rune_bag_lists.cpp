// The rune bag's grid and its row of chosen runes.
#include "engine/services/resources.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rune_bag_detail.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/scene_roots.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/runes/rune_data.h"
#include "game/runes/rune_views.h"

namespace quennet {
namespace {

/// Up to this many runes, the grid starts at the left.
constexpr int kFewRunes = 3;
constexpr float kHighlightScale = 1.1f;
constexpr float kHighlightSeconds = 0.1f;

/// Shows that many buttons in their own order, making more as copies of the first.
void UseButtons(List<Ref<Node>>& buttons, int count, std::string_view nameFormat) {
  // New buttons are copies of the first, so the scene must hold at least one. The name takes the
  // count before the button is added: with four there already, the next is numbered 4.
  while (buttons.Count() < count) {
    const Ref<Node> button = Instantiate(buttons[0], buttons[0]->Parent());
    button->name = Format(nameFormat, buttons.Count());
    buttons.Add(button);
  }
  // An earlier fill may have moved buttons to the front or left one enlarged and framed, so order,
  // scale and frame are reset on each call. Buttons beyond the count are hidden and kept for a
  // longer list.
  for (int i = 0; i < buttons.Count(); ++i) {
    buttons[i]->SetActive(i < count);
    buttons[i]->SetSiblingIndex(i);
    buttons[i]->SetScale(1);
    Show(buttons[i], "frame", false);
  }
}

}  // namespace

bool RuneBagPanel::isSelectionMax() const {
  return selectedRunes.Count() >= game.runeInventory->ChoiceLimit(rareType == Tab::Rare);
}

void RuneBagPanel::switchCallback() {
  const RuneInventory& inventory = *game.runeInventory;
  const bool isRare = rareType == Tab::Rare;
  selectedRunes = ReadyStage ? inventory.Chosen(isRare) : List<int>();
  // While browsing, nothing counts as selected and the grid holds the whole class. For a team, a
  // chosen rune stands in the row alone.
  shownRunes = inventory.Listed(isRare).Where([this](int id) { return !selectedRunes.Contains(id); });
  // UseButtons takes the frame and the scale off the buttons. If the old node stayed here,
  // Highlight would return early for it and the button would stay unmarked.
  highlighted = nullptr;

  UseButtons(runeBtns, shownRunes.Count(), "rune_btn_item_{0}");
  for (int i = 0; i < shownRunes.Count(); ++i) RefreshPanel(i);
  runeItemShowPanel->Get<LayoutGroup>()->align = {shownRunes.Count() > kFewRunes ? 0.5f : 0, 1};
  Show(root_runeBag, "item_scrollView/ScrollRect/empty_hint", isRare && shownRunes.Empty());

  // The row shows the next free slot alone; the count beside the heading tells how many there are.
  SetText(Show(root_runeBag, "item_scrollView/rank_type/count", ReadyStage), "",
          Fraction(selectedRunes.Count(), inventory.ChoiceLimit(isRare)));
  // With a limit of 5 and 2 runes chosen this uses 3 buttons, the last of them empty. With 5
  // chosen it uses 5, and no empty slot follows.
  UseButtons(selectedRuneBtns, selectedRunes.Count() + (isSelectionMax() ? 0 : 1), "rune_selected_item_{0}");
  for (int i = 0; i < selectedRunes.Count(); ++i) RefreshSelections(i);
  if (!isSelectionMax()) ShowEmptySlot(selectedRuneBtns[selectedRunes.Count()]);

  // DefaultItem goes first because it may open the first child of the grid, and opening a rune
  // takes away its new mark. In the other order a new rune would be moved there and lose its mark
  // at once.
  DefaultItem();
  makeNewRunesFirst();
}

void RuneBagPanel::RefreshPanel(int idx) {
  RuneInventory& inventory = *game.runeInventory;
  const int id = shownRunes[idx];
  const RuneData& data = *game.data->id2RuneDataDic[id];
  const Ref<Node> button = runeBtns[idx];

  SetSprite(button, "", RarityFrame(data.rare));
  SetSprite(button, "icon", data.img);
  WriteLevel(idx);
  Show(button, "new", false);
  // makeNewRunesFirst finds the button by this index, which counts in runeBtns and so stays right
  // when siblings change places in the scene.
  if (int* place = inventory.newRuneId2BtnIdxDic.Find(id)) *place = idx;
  // Each move goes ahead of the moves before it, so among these two rarities the rune listed last
  // stands first.
  if (data.rare == RuneRare::传说 || data.rare == RuneRare::高级) button->SetAsFirstSibling();
  OnClick(button, "", [this, button, id] { Select(button, id); })->StandFor(id);
}

void RuneBagPanel::WriteLevel(int idx) {
  const int id = shownRunes[idx];
  const std::string level = LevelText(game.runeInventory->playerOwnedRuneLevel[id]);
  // MAX marks a rune whose top level is 1, one that cannot grow. A rune that has climbed to a
  // higher top level still shows its level text.
  SetText(runeBtns[idx], "level", RuneInventory::MaxLevel(id) == 1 ? "MAX" : level);
}

void RuneBagPanel::RefreshSelections(int idx) {
  const int id = selectedRunes[idx];
  const RuneData& data = *game.data->id2RuneDataDic[id];
  const Ref<Node> slot = selectedRuneBtns[idx];

  SetSprite(slot, "circleMask", RarityFrame(data.rare));
  SetSprite(Show(slot, "circleMask/icon"), "", data.img);
  Show(slot, "circleMask/add", false);
  Show(slot, "circleMask/hint", false);
  Show(slot, "circleMask/tag", rareType == Tab::Normal);
  OnClick(slot, "", [this, slot, id] { Select(slot, id); })->StandFor(id);
}

void RuneBagPanel::ShowEmptySlot(Ref<Node> slot) {
  Resources& resources = Resources::Get();
  SetSprite(slot, "circleMask", resources.LoadSprite("UI/frame_empty"));
  SetSprite(Show(slot, "circleMask/add"), "",
            resources.LoadSprite(rareType == Tab::Rare ? "UI/icon_plus" : "UI/icon_ban"));
  Show(slot, "circleMask/hint");
  Show(slot, "circleMask/icon", false);
  Show(slot, "circleMask/tag", false);
  OnClick(slot, "", [this, slot] {
    PressBounce(slot);
    Show(slot, "circleMask/hint");
    Highlight({});
    detail->Hide();
    ShowHintPop();
  })->StandFor(kNoRune);
}

// Picks the rune in nextRuneID from whichever list holds it, so a rune stays selected when a
// choice moves it from the grid to the row. With -1, or an id in neither list, it falls back to
// the first child.
void RuneBagPanel::DefaultItem() {
  if (const int index = shownRunes.IndexOf(nextRuneID); index >= 0) return Select(runeBtns[index], nextRuneID);
  if (const int index = selectedRunes.IndexOf(nextRuneID); index >= 0)
    return Select(selectedRuneBtns[index], nextRuneID);
  // First in the scene's order, not in runeBtns. For a team this may be the empty slot, whose
  // click shows the hint; an inactive child means that there is nothing to pick.
  const Ref<Node> first = (ReadyStage ? runeItemSelectedPanel : runeItemShowPanel)->Child(0);
  if (first->IsActiveSelf()) first->Get<Button>()->onClick.Invoke();
}

void RuneBagPanel::makeNewRunesFirst() {
  for (const auto& [id, place] : game.runeInventory->newRuneId2BtnIdxDic) {
    // RefreshPanel has just set the place of the runes in the grid. Others may still hold -1 or an
    // index from an earlier fill, so they must not be used.
    if (!shownRunes.Contains(id)) continue;
    runeBtns[place]->SetAsFirstSibling();
    Show(runeBtns[place], "new");
  }
}

void RuneBagPanel::Select(Ref<Node> button, int runeId) {
  if (game.roots->s_blockInput) return;
  nextRuneID = runeId;
  Highlight(button);
  // The empty slot beckons while the rune on show could go there.
  if (!isSelectionMax()) Show(selectedRuneBtns[selectedRunes.Count()], "circleMask/hint", shownRunes.Contains(runeId));
  RuneInfo();
}

void RuneBagPanel::Highlight(Ref<Node> button) {
  if (button == highlighted) return;
  // Either node may be null: the old one after a rebuild, the new one when the empty slot is
  // tapped.
  for (const auto& [node, on] : {std::pair{highlighted, false}, {button, true}}) {
    if (!node) continue;
    DoScale(node, node->localScale, Vec2(on ? kHighlightScale : 1), kHighlightSeconds);
    Show(node, "frame", on);
  }
  highlighted = button;
}

}  // namespace quennet
