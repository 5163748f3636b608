// A row of the leaderboard, and the view of the run behind it.
#pragma once

#include "engine/scene/node.h"

namespace quennet {

class RankPanel;
struct RankServerInfoData;

class RankItem : public Component {
 public:
  void Describe(Properties& properties) override;
  void InitData(Ref<RankPanel> panel, int position);
  /// Shows the row at its position on the panel's board, or hides when there is none.
  void RefreshData();

 private:
  void SetRanking(int place);

  /// The markers of the first three places, and the one behind any other number.
  List<Ref<Node>> rankTips;

  Ref<RankPanel> rankPanel;
  int index = 0;
};

class RankInfoPanel : public Component {
 public:
  void InitData(Ref<RankPanel> panel);
  void SetData(const RankServerInfoData& row);

 private:
  Ref<RankPanel> rankPanel;
  /// It is still opening.
  bool aning = false;
};

}  // namespace quennet
