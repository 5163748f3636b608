/*
 * Raises the level of a rune through two stacked popups. The first compares this level with the
 * next, and its confirm button opens the second, which asks for the material. Paying there raises
 * the level in the inventory and closes the second popup, while the first is rewritten for the
 * following level, so several can be bought in a row. At the highest level both go away. The
 * rune's id and the two popups are kept between these steps.
 */
#include "game/collection/first_versions/rune_upgrade_dialog.h"

#include "game/collection/items.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/runes/rune.h"

namespace quennet {
namespace {

// The popup is switched off when its detail has shrunk to nothing, so until then it can still
// receive taps.
void ShrinkAway(Ref<Node> popup, float seconds) {
  const Ref<Node> detail = popup->Find("detail");
  DoScale(detail, detail->localScale, Vec2(0), seconds, kEaseInOut,
          WhileAlive(popup, [popup] { popup->SetActive(false); }));
}

}  // namespace

RuneUpgradeDialog::RuneUpgradeDialog(GameMain& game, Action onLevel, Action onDone)
    : Topic(game), onLevel(std::move(onLevel)), onDone(std::move(onDone)) {}

int RuneUpgradeDialog::Level() const { return game.runeInventory->playerOwnedRuneLevel[runeId]; }

// At level 2 of 5 this gives "2 > 3 (5)".
std::string RuneUpgradeDialog::Title() const {
  return Format("{0} > {1} ({2})", Level(), Level() + 1, RuneInventory::MaxLevel(runeId));
}

void RuneUpgradeDialog::callUpgradeCallback(int id) {
  const Rune rune(id, RuneType::通用饰品);
  // This comes before the next test, because a rune with a single level would pass that one too
  // and get the text for a finished rune.
  if (rune.maxLevel == 1) return Inform(Tr("ui_popwin_help"), Tr("ui_noLevel_rune_hint"));
  if (rune.level >= rune.maxLevel) return Inform(Tr("ui_popwin_help"), Tr("ui_maxLevel_rune_hint"));

  runeId = id;
  lvTmp = Level();
  curLevelupPopwin = game.popups->CallHintPopwindow({.title = Title(),
                                                     .descBefore = rune.Desc_Ori(),
                                                     .descAfter = rune.Desc_NextLevel(1),
                                                     .confirmTxt = Tr("ui_rune_upgrade"),
                                                     .confirmCallback = [this] { AskForMaterial(); },
                                                     .closeOnConfirm = false});
  curLevelupPopwin->Get<Button>("BlackImg")->onClick.Add([this] {
    // Opened at 2 and left at 4, the exchange yields 2, stores 4 and reports once. A further tap
    // compares 4 with 4 and reports nothing.
    if (std::exchange(lvTmp, Level()) != Level()) onDone();
  });
}

void RuneUpgradeDialog::AskForMaterial() {
  // After the last level the first popup takes 0.3 seconds to shrink, and its button can still be
  // pressed in that time.
  if (game.runeInventory->IsAtMaxLevel(runeId)) return;
  const int have = game.playerData->GetItemNum(Item::kRuneMaterial);
  const int need = game.runeInventory->GetMatCount(runeId, Level(), Level() + 1);
  const std::string text =
      Tr("ui_item_use_statement", game.runeInventory->Requirement(runeId, Level()), Tr("ui_item_name1"), have, need);
  if (have < need) return Inform(Tr("ui_less_item"), text);

  curPopwin = game.popups->CallHintPopwindow({.title = Format("{0} > {1}", Level(), Level() + 1),
                                              .descBefore = text,
                                              .confirmTxt = Tr("ui_confirm"),
                                              // It stays on the screen for a moment, and must not be paid twice.
                                              .confirmCallback =
                                                  [this, need, level = Level()] {
                                                    // The level is captured when the question is asked.
                                                    // Asked at 2, the first press raises it to 3, and a
                                                    // second press finds 3 instead of 2 and does
                                                    // nothing.
                                                    if (Level() == level) Upgrade(need);
                                                  },
                                              .closeOnConfirm = false});
}

void RuneUpgradeDialog::Upgrade(int need) {
  game.playerData->AddItem(Item::kRuneMaterial, -need);
  ++game.runeInventory->playerOwnedRuneLevel[runeId];
  game.runeInventory->playerOwnedRuneExpDict[runeId] = 0;
  onLevel();
  ShrinkAway(curPopwin, 0.2f);
  if (game.runeInventory->IsAtMaxLevel(runeId)) {
    ShrinkAway(curLevelupPopwin, 0.3f);
    return onDone();
  }

  // The rune is built after the level has gone up, so that both descriptions start from the new
  // level.
  const Rune rune(runeId, RuneType::通用饰品);
  SetText(curLevelupPopwin, "detail/Title/title", Title());
  SetText(curLevelupPopwin, "detail/statement/Text", rune.Desc_Ori());
  SetText(curLevelupPopwin, "detail/statement_levelup/Text", rune.Desc_NextLevel(1));
}

}  // namespace quennet
