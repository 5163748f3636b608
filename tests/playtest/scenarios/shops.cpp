// Does business in each of the four shops.
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/runes/rune.h"
#include "game/shops/card_select.h"
#include "game/shops/rune_shop.h"
#include "playtest/map_steps.h"
#include "playtest/scenario.h"
#include "playtest/shop_steps.h"
#include "playtest/start.h"

namespace quennet {
namespace {

int FirstRune(RuneRare rare, Korund::RuneType type) {
  const auto fits = [=](const std::shared_ptr<RuneData>& rune) {
    return rune->id > 0 && rune->rare == rare && rune->equipType == type;
  };
  return Game().data->id2RuneDataDic.Values().Find(fits)->id;
}

void VisitRuneShop(Driver& driver) {
  RunState& run = *Game().run;
  StartBesideShop(driver, kRuneShop, 20);
  EnterShop(driver);
  driver.Shot("rune-shop");

  // The next refresh brings one of each look.
  Game().data->id2ShopDataDic[kRuneShop]->pool = {FirstRune(RuneRare::神话, Korund::RuneType::Artifact),
                                                  FirstRune(RuneRare::稀有, Korund::RuneType::Artifact),
                                                  FirstRune(RuneRare::高级, Korund::RuneType::Talisman)};
  driver.Tap("Btn_RefreshShop");
  driver.Wait(1);
  driver.Shot("rune-reveal");
  driver.Wait(2.6f);
  driver.Shot("rare-offers");

  run.AddMoney(20);
  for (const Ref<Node>& offer : driver.WaitFor("shopRune/Runes")->Children()) {
    driver.Tap(offer->Find("btn_buy"));
    driver.Wait(0.9f);
    driver.Shot("rune-bought");
  }
  Expect(run.nowRuneList.Count() == 2 && run.nowRuneList_Tali.Count() == 1, "two accessories and a talisman");

  driver.Tap(driver.WaitFor("playerRune/runes")->Child(0));
  driver.Wait(0.5f);
  driver.Shot("rune-for-sale");
  driver.Tap("btn_sell");
  driver.WaitUntil("the sale", [&] { return run.nowRuneList.Count() == 1; });
  LeaveShop(driver);
}

void VisitWeaponShop(Driver& driver, int service) {
  StartBesideShop(driver, kWeaponShop, 10);
  EnterShop(driver);
  if (service == 0) driver.Shot("weapon-shop");
  driver.Tap(driver.WaitFor("Shop_Weapon/ItemGroup")->Child(service));
  driver.WaitFor("CardSelect");
  driver.Wait(1);
  driver.Shot("card-select");
  if (service == 0) {
    driver.Tap("Btn_checkDeck/btn");
    driver.Wait(0.6f);
    driver.Shot("deck");
    driver.Tap("btn_leave");
    driver.Tap("CardSelect/Btn_refresh");
    driver.Wait(0.6f);
  }
  ChooseCard(driver, 1);
  driver.WaitUntil("the smithy to close", [] { return !InShop(); });
  // A training says on the map what it did.
  if (service == 2) driver.Shot("trained");
}

void VisitPotionShop(Driver& driver) {
  StartBesideShop(driver, kPotionShop, 30);
  EnterShop(driver);
  driver.Shot("potion-shop");
  driver.Tap("ItemGroup/item/btn");
  driver.Wait(1);
  driver.Shot("potion-bought");
  driver.Wait(2);
  if (Game().cardSelect->root_cardSelect) ChooseCard(driver, 0);
  Expect(Game().run->dungeonMoney < 30, "the potion to cost money");
  LeaveShop(driver);
}

void VisitStoneShop(Driver& driver) {
  StartBesideShop(driver, kStoneShop, 10);
  const int cards = Game().run->card_all.Count();
  EnterShop(driver);
  driver.Tap("Btn_RefreshShop");
  driver.Wait(0.5f);
  driver.Shot("stone-shop");
  driver.Tap("ItemGroup/item2");
  driver.Wait(1.2f);
  driver.Shot("stone-taken");
  driver.WaitUntil("the stone shop to close", [] { return !InShop(); });
  Expect(Game().run->card_all.Count() == cards + 1, "the stone to join the deck");
}

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver);
  VisitRuneShop(driver);
  for (int service = 0; service < 3; ++service) VisitWeaponShop(driver, service);
  VisitPotionShop(driver);
  VisitStoneShop(driver);
  WaitForMap(driver);
  return "bought, sold, enchanted, forged and trained";
}

const Scenario kShops("shops", "Does business in the four shops and the card select", &Play);

}  // namespace
}  // namespace quennet
