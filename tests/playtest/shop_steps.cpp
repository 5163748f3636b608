/*
 * Drives the shop screens by taps, counting a shop as open while any of four shop objects holds
 * its root. Entering waits for that state and leaving waits for its end, so a scenario starts
 * beside a shop, enters it and then leaves.
 */
#include "playtest/shop_steps.h"

#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/shops/card_select.h"
#include "game/shops/potion_shop.h"
#include "game/shops/rune_shop_panel.h"
#include "game/shops/stone_shop.h"
#include "game/shops/weapon_shop.h"
#include "playtest/map_steps.h"

namespace quennet {
namespace {

// The answer follows the stone shop's root at the moment of the call, so EnterShop asks again at
// each try of its wait.
const char* ExitButton() { return Game().stoneShop->root_shop_stone ? "Shop_stone/btn_exit" : "Btn_ExitShop"; }

}  // namespace

void StartBesideShop(Driver& driver, const std::string& tileText, int money) {
  StartRunOn(driver, "0_0_8_0_2#0_1_8_31_6_" + tileText);
  // Only the difference is added: a run that holds 50 and should hold 200 gets 150, and a richer
  // one gets a negative sum.
  Game().run->AddMoney(money - Game().run->dungeonMoney);
}

void EnterShop(Driver& driver) {
  driver.WaitUntil("the screen to clear", [&] { return !driver.TryFind("sceneSwitch"); });
  TapTile(driver, {0, 1});
  driver.WaitUntil("the shop to open", [&] { return InShop() && driver.CanTap(ExitButton()); });
  driver.Wait(0.5f);
}

bool InShop() {
  const GameMain& game = Game();
  return game.runeShopPanel->root_shop || game.weaponShop->root_shop_weapon || game.potionShop->root_shop_potion ||
         game.stoneShop->root_shop_stone;
}

void LeaveShop(Driver& driver) {
  driver.Tap(ExitButton());
  driver.WaitUntil("the shop to close", [] { return !InShop(); });
}

void ChooseCard(Driver& driver, int option) {
  const Ref<Node> options = driver.WaitFor("CardSelect/cardGroup");
  driver.WaitUntil("the options to appear", [&] { return driver.CanTap("Btn_skip/btn"); });
  driver.Tap(options->Child(option));
  driver.Wait(0.4f);
  driver.Shot("card-chosen");
  driver.Tap("CardSelect/sides/Btn_confirm");
  // The reference taken before the taps turns empty once the panel's node is destroyed.
  driver.WaitUntil("the card select to close", [&] { return !options; });
}

}  // namespace quennet
