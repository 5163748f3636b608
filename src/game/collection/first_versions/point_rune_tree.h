// The first version of the rune tree: nodes that cost a point each, with as many points as the player has levels.
// Nothing in the game opens it, and what it unlocks is neither saved nor used in runs.
#pragma once

#include "engine/scene/node.h"
#include "game/core/topic.h"

namespace quennet {

/// One node, as the panel's template sets it.
class RuneTreeItemUi : public Component {
 public:
  void Describe(Properties& properties) override;

  int itemId = 1;
  int runeId = 1;
  /// The free points that it asks for; it uses up only one.
  int pointReq = 1;
  /// Any one of these nodes opens it; with none it is open from the start.
  List<int> unlockReq_itemId;
};

class PointRuneTree : public Topic {
 public:
  using Topic::Topic;

  /// Builds and shows the panel.
  void InitRuneTree();

  Ref<Node> root_runeTree;
  List<int> UnlockedTreeRuneItemList;

 private:
  List<Ref<RuneTreeItemUi>> Nodes() const;
  int FreePoints() const;
  bool RuneTreeIsUnlockAble(const RuneTreeItemUi& ui) const;
  void RefreshRuneTree();
  void RuneTreeRuneDesc(Ref<RuneTreeItemUi> ui);
  void OnClickRuneTreeAdd();
  void OnClickRuneTreeMinus();
  void OnClickRuneTreeReset();

  Ref<Node> tempHint;
  Ref<RuneTreeItemUi> nowRuneTreeItem;
};

}  // namespace quennet
