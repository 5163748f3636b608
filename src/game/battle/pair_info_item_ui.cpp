/*
 * Fills one row with a pair type's name, level, description and base values, fits its height to
 * the description and returns that height.
 */
#include "game/battle/pair_info_item_ui.h"

#include <algorithm>

#include "base/format.h"
#include "engine/text/text.h"
#include "game/battle/pair_rules.h"
#include "game/battle/pairs.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/ui_helpers.h"
#include "game/data/local_string.h"
#include "game/data/static_config.h"

namespace quennet {

// Members are initialised in the order of their declaration, so both bars must be declared before
// the texts looked up in them.
PairInfoItemUI::PairInfoItemUI(Ref<Node> row)
    : transform(row),
      upBar(row->Find("upBar")),
      downBar(row->Find("downBar")),
      title(upBar->Get<Text>("tmp")),
      lv(upBar->Get<Text>("tmp_lv")),
      desc(downBar->Get<Text>("desc")),
      dmg_num(downBar->Get<Text>("desc_dmg")),
      combo_num(downBar->Get<Text>("desc_combo")) {}

float PairInfoItemUI::SetInfo(PairsType type) {
  constexpr float kMargin = 0.2f;
  constexpr float kMinDescHeight = 1.2f;
  constexpr float kRoomUnderLines = 0.35f;

  transform->SetActive(true);
  title->text = StaticConfig::GetNameStr(type);
  // The run must already hold a build for this type, as its level is read without a check.
  lv->text = LevelText(Game().run->pairTypeBuildDic[type]->lv);
  desc->text = StaticConfig::GetDescStr(type);
  dmg_num->text = std::to_string(Game().pairRules->BaseDamage(type));
  combo_num->text = ToText(Game().pairRules->BaseCombo(type));

  // Measured only once the text is set. A preferred height of 2 gives a box of 2.2 and a lower bar
  // of 2.55; one of 0.5 falls back to 1.2 and 1.4.
  desc->node->sizeDelta.y = std::max(desc->PreferredHeight() + kMargin, kMinDescHeight);
  // The marks under a line of Hindi reach below its box: lines that fill their box keep more room under it.
  downBar->sizeDelta.y = std::max(desc->PreferredHeight() + kMargin + kRoomUnderLines, kMinDescHeight + kMargin);
  transform->sizeDelta.y = upBar->sizeDelta.y + downBar->sizeDelta.y;
  return transform->sizeDelta.y;
}

}  // namespace quennet
