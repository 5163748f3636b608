// One row of the list of pair types in the configuration window.
#pragma once

#include "engine/fwd.h"
#include "game/battle/battle_types.h"

namespace quennet {

class PairInfoItemUI {
 public:
  explicit PairInfoItemUI(Ref<Node> row);

  /// Shows the row, and returns its height.
  float SetInfo(PairsType type);

  Ref<Node> transform;

 private:
  Ref<Node> upBar, downBar;
  Ref<Text> title, lv, desc, dmg_num, combo_num;
};

}  // namespace quennet
