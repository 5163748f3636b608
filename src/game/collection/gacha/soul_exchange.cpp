/*
 * Trades souls for a missing item at a fixed price. OfferSoulExchange only asks; on a yes Exchange
 * checks the souls again, blocks input and requests the spending of the cost. The item is handed
 * over as a treasure only when that succeeds, and both outcomes lift the block.
 */
#include "game/collection/gacha/soul_exchange.h"

#include "base/log.h"
#include "game/collection/items.h"
#include "game/collection/panel_kit.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/scene_roots.h"
#include "game/map/treasure_panel.h"
#include "game/online/data/crystal_data.h"

namespace quennet {
namespace {

int SoulsHeld() { return Game().playerData->GetItemNum(Item::kSoul); }

void Exchange(const std::string& itemId, int count, const Action& onTaken) {
  // The box may have stood open while the souls changed, so the figures of the offer are not
  // relied on.
  if (!SoulsCover(count)) return RefuseSoulExchange();
  const int cost = count * kSoulsPerTicket;

  // Copies are captured, since the reply can arrive after Exchange has returned and its parameters
  // are gone.
  const auto grant = [=] {
    Game().roots->s_blockInput = false;
    Game().treasure->OpenTreasure(true, {Format("{0}#{1}", itemId, count)}, onTaken);
    Game().playerData->SaveAllToLocal();
  };
  const auto fail = [itemId] {
    Game().roots->s_blockInput = false;
    Log::Info("item_{} -> item_{}: Exchange Failed!!!", Item::kSoul, itemId);
    ShowToast(Tr("ui_logins_SyncConflict"));
  };
  Game().roots->s_blockInput = true;
  ServerData<CrystalServerPlayerData>()->SpendCrystals(cost, grant, fail);
}

}  // namespace

// A lack of 2 needs 320 souls; holding exactly 320 is enough.
bool SoulsCover(int lackCount) { return SoulsHeld() >= lackCount * kSoulsPerTicket; }

void RefuseSoulExchange() {
  const int souls = SoulsHeld();
  Game().popups->CallHintPopwindow({.title = Tr("ui_less_item"),
                                    .descBefore = souls > 0 ? Tr("ui_stoneLess_hint", souls) : Tr("ui_stoneLess_none"),
                                    .confirmTxt = Tr("ui_ok"),
                                    .confirmCallback = [] {}});
}

void OfferSoulExchange(const std::string& itemId, int lackCount, const char* offerKey, Action onTaken) {
  // The offer names its cost and the souls held, and can be declined; confirming it without the souls says so.
  Game().popups->CallHintPopwindow({.title = Tr("ui_less_item"),
                                    .descBefore = Tr(offerKey, lackCount * kSoulsPerTicket, lackCount, SoulsHeld()),
                                    .confirmTxt = Tr("ui_confirm"),
                                    .confirmCallback = [=] { Exchange(itemId, lackCount, onTaken); },
                                    .cancelCallback = [] {}});
}

}  // namespace quennet
