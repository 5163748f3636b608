/*
 * Runs the rune tree's panel, on which nodes are taken and given back. The list of taken nodes
 * holds the progress; free points, masks and the buttons of the hint are worked out from it anew.
 * A tap on a node remembers it and opens the hint, whose add and minus buttons then act on the
 * remembered node. Each change of the list is followed by a refresh of the whole tree. The panel
 * has to be built first, since the other steps look up their nodes below its root.
 */
#include "game/collection/first_versions/point_rune_tree.h"

#include "engine/scene/properties.h"
#include "game/collection/panel_kit.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/runes/rune.h"

namespace quennet {

void RuneTreeItemUi::Describe(Properties& properties) {
  properties.Add("itemId", itemId);
  properties.Add("runeId", runeId);
  properties.Add("pointReq", pointReq);
  properties.Add("unlockReq_itemId", unlockReq_itemId);
}

void PointRuneTree::InitRuneTree() {
  const Ref<Node> root = root_runeTree = BuildPanel("RuneTree");
  tempHint = root->Find("tempHint");
  OnTap(root, "btn_close", [this, root] {
    FadeOutAndDestroy(root);
    game.navigation->OpenRuneTree(false);
  });
  OnClick(root, "btn_reset", [this] { OnClickRuneTreeReset(); });
  OnClick(tempHint, "btn_add", [this] { OnClickRuneTreeAdd(); });
  OnTap(tempHint, "btn_minus", [this] { OnClickRuneTreeMinus(); });
  OnClick(tempHint, "bgMask", [this] {
    PlaySfx("event:/sfx/Info_off");
    FadeOut(tempHint);
  });
  for (const Ref<RuneTreeItemUi>& ui : Nodes()) {
    SetSprite(ui->node, "icon", game.data->id2RuneTreeDic[ui->runeId]->img);
    OnClick(ui->node, "", [this, ui] { RuneTreeRuneDesc(ui); });
  }
  RefreshRuneTree();
}

// The search takes active nodes alone, so a node that the template switches off gets no tap
// handler and no refresh.
List<Ref<RuneTreeItemUi>> PointRuneTree::Nodes() const {
  return root_runeTree->Find("ctn/scroll")->AllInTree<RuneTreeItemUi>(Search::ActiveOnly);
}

// A taken node counts as one point whatever its pointReq: level 10 with 3 nodes taken leaves 7.
int PointRuneTree::FreePoints() const { return game.playerData->PlayerLv() - UnlockedTreeRuneItemList.Count(); }

bool PointRuneTree::RuneTreeIsUnlockAble(const RuneTreeItemUi& ui) const {
  return ui.unlockReq_itemId.Empty() ||
         ui.unlockReq_itemId.Any([this](int id) { return UnlockedTreeRuneItemList.Contains(id); });
}

void PointRuneTree::RefreshRuneTree() {
  SetText(root_runeTree, "nowLv/tmp", LevelText(game.playerData->PlayerLv()));
  SetText(root_runeTree, "point/tmp", std::to_string(FreePoints()));
  for (const Ref<RuneTreeItemUi>& ui : Nodes()) {
    Show(ui->node, "mask", !UnlockedTreeRuneItemList.Contains(ui->itemId));
    // The icon lies within the mask, so it marks a node that is not yet taken but could be.
    Show(ui->node, "mask/icon", RuneTreeIsUnlockAble(*ui));
  }
}

void PointRuneTree::RuneTreeRuneDesc(Ref<RuneTreeItemUi> ui) {
  PlaySfx("event:/sfx/Info_on");
  // The add and minus handlers were wired once for the whole panel and learn from this field which
  // node they are for.
  nowRuneTreeItem = ui;
  const bool unlocked = UnlockedTreeRuneItemList.Contains(ui->itemId);
  FadeIn(tempHint);
  Show(tempHint, "btn_add", !unlocked && RuneTreeIsUnlockAble(*ui));
  Show(tempHint, "btn_minus", unlocked);
  SetSprite(tempHint, "icon", ui->node->Get<Image>("icon")->sprite);
  SetSprite(tempHint, "iconbg", ui->node->Get<Image>("bg")->sprite);
  SetText(tempHint, "ctn/tmp", Rune(ui->runeId, RuneType::天赋树).Desc());
}

void PointRuneTree::OnClickRuneTreeAdd() {
  const Ref<Node> button = tempHint->Find("btn_add");
  // A pointReq of 3 is refused with 2 free points; with 3 it is met, and 2 are left afterwards.
  // The requirement on other nodes was checked when the hint decided whether to show this button.
  if (FreePoints() < nowRuneTreeItem->pointReq) {
    PlaySfx("event:/sfx/stage/inventory/runeInvt_upgrade_failed");
    ShakeRefusal(button, button, 0.1f);
    return ShakeRefusal(button, root_runeTree->Find("point"), 0.1f);
  }
  PlaySfx("event:/sfx/stage/talent_active");
  UnlockedTreeRuneItemList.AddUnique(nowRuneTreeItem->itemId);
  RefreshRuneTree();
  PressBounce(button);
  FadeOut(tempHint);
}

// Each node is visited once, so requirements may form a cycle.
void PointRuneTree::OnClickRuneTreeMinus() {
  // The list grows while the loop walks it, which is why it goes by index. If 2 requires 1 and 3
  // requires 2, giving back 1 adds 2 and then 3.
  List<int> takenBack{nowRuneTreeItem->itemId};
  for (int i = 0; i < takenBack.Count(); ++i) {
    UnlockedTreeRuneItemList.Remove(takenBack[i]);
    for (const Ref<RuneTreeItemUi>& ui : Nodes()) {
      if (ui->unlockReq_itemId.Contains(takenBack[i])) takenBack.AddUnique(ui->itemId);
    }
  }
  RefreshRuneTree();
  FadeOut(tempHint);
}

void PointRuneTree::OnClickRuneTreeReset() {
  PressBounce(root_runeTree->Find("btn_reset"));
  if (UnlockedTreeRuneItemList.Empty()) return;
  UnlockedTreeRuneItemList.Clear();
  game.sound->PlayClick();
  RefreshRuneTree();
}

}  // namespace quennet
