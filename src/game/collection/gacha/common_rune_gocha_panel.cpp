/*
 * Unlocks a rune at once, before the player sees it, and then presents it in a closed chest that
 * the first tap opens and a later one closes together with the panel.
 */
#include "game/collection/gacha/common_rune_gocha_panel.h"

#include "engine/scene/scene.h"
#include "game/collection/gacha/rune_chest.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/data/game_data.h"
#include "game/shell/shared_popups.h"

namespace quennet {

CommonRuneGochaPanel::CommonRuneGochaPanel(GameMain& game) : Topic(game) { Bind(root, "CommonRuneGochaPanel"); }

void CommonRuneGochaPanel::InitData() {
  OnClick(root, "BlackImg", [this] { OnClickSkipBtn(); });
  root->SetActive(false);
}

void CommonRuneGochaPanel::DoShow(int runeID, Action onClose) {
  game.runeInventory->Unlock(runeID);
  closeCall = std::move(onClose);
  isOpenRune = false;
  root->SetActive(true);

  const Ref<Node> slot = root->Find("ResultObj");
  PresentChest(slot, *game.data->id2RuneDataDic[runeID], true);
  OnClick(slot, "", [this, slot, runeID] {
    // Until the chest's animation has come to "Idle-2", a tap on it counts like one on the
    // background; from then on it opens the rune's description.
    if (slot->Get<Skeleton>("ResultSpine")->CurrentName() != "Idle-2") return OnClickSkipBtn();
    game.sharedPopups->CallRuneHintPopwindow(runeID);
  });
}

void CommonRuneGochaPanel::OnClickSkipBtn() {
  // The exchange marks the chest as opened and tells whether it was so before: the first call gets
  // false and opens it, the second gets true and closes the panel.
  if (!std::exchange(isOpenRune, true)) return OpenChest(root->Find("ResultObj"));
  root->SetActive(false);
  Invoke(closeCall);
}

}  // namespace quennet
