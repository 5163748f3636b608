// Does business in each of the four shops.
#include "base/numbers.h"
#include "base/text.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/text/text.h"
#include "framework/native/korund.h"
#include "game/battle/pair_rules.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/map/map_flow.h"
#include "game/runes/card_rune.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_ids.h"
#include "game/shops/card_select.h"
#include "game/shops/rune_shop.h"
#include "game/shops/rune_shop_panel.h"
#include "game/shops/stone_shop.h"
#include "playtest/fighting.h"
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

/// Waits out the rise of a price figure from the purse, and fails if any part of one leaves the screen on its way.
void WatchPriceRise(Driver& driver, std::string_view what) {
  const Vec2 screen = Screen::Get().Size();
  int seen = 0;
  int frames = 0;
  for (float waited = 0; waited < 1.05f; waited += 1 / 60.f) {
    driver.Step();
    // Near the top of its rise, while it still shows.
    if (++frames == 30 && !driver.options.shots.empty())
      driver.SavePicture(driver.options.shots /
                         fmt::format("price-rising-{}.png", Replace(std::string(what), " ", "-")));
    for (const Ref<Text>& label : Scene::Get().FindAll<Text>(Search::ActiveOnly)) {
      if (!label->node->IsWithin(*Game().roots->vfx_pool) || !label->PlainText().starts_with("-")) continue;
      const Rect box = ScreenRectOf(*label->node, label->ShownRect());
      ++seen;
      Expect(box.min.x >= 0 && box.min.y >= 0 && box.Max().x <= screen.x && box.Max().y <= screen.y,
             fmt::format("the price '{}' of {} to stay on the {}x{} screen as it rises, not at ({}, {}) to ({}, {})",
                         label->PlainText(), what, screen.x, screen.y, box.min.x, box.min.y, box.Max().x, box.Max().y));
    }
  }
  Expect(seen > 0, fmt::format("a price rising from the purse for {}", what));
}

/// A tap on the mark and name of each offer makes the keeper say what kind of rune the mark stands for, for every
/// kind of rune, and the line goes again after a while.
void AskAboutTheMarks(Driver& driver) {
  RunState& run = *Game().run;
  const int purse = run.dungeonMoney;
  const auto ofKind = [](int tag) {
    return Game()
        .data->id2RuneDataDic.Values()
        .Find([=](const std::shared_ptr<RuneData>& rune) {
          return rune->id > 0 && Korund::GetInfo(rune->id).GetTagIdx() == tag;
        })
        ->id;
  };
  const Ref<Node> bubble = Game().runeShopPanel->root_shop->Find("bg/bg_shop/kindLine");
  for (const List<int>& kinds : List<List<int>>{{0, 1, 2}, {3, 4, 5}, {6, 7, 4}}) {
    List<int> pool;
    for (const int kind : kinds) pool.Add(ofKind(kind));
    Game().data->id2ShopDataDic[kRuneShop]->pool = pool;
    run.AddMoney(10);
    driver.Tap("Btn_RefreshShop");
    // Past a rare offer's reveal.
    driver.Wait(3.5f);
    for (const Ref<Node>& offer : driver.WaitFor("shopRune/Runes")->Children()) {
      const RunePtr& rune = Game().runeShop->nowSellingRuneData[offer->SiblingIndex()];
      driver.Tap(offer->Find("ctn_desc/desc/nameBg"));
      driver.Wait(0.3f);
      const int kind = Korund::GetInfo(rune->id).GetTagIdx();
      const std::string line = Tr(fmt::format("runeKind_{}", kind));
      Expect(bubble->IsActiveInHierarchy() && bubble->Get<Text>("tmp")->text == line,
             fmt::format("the keeper to say '{}' of the mark before {}", line, Tr(rune->Data().title)));
      driver.Shot(fmt::format("rune-kind-{}", kind));
    }
  }
  driver.Wait(4);
  Expect(!bubble->IsActiveInHierarchy(), "the keeper's line about a mark to go after a while");
  run.AddMoney(purse - run.dungeonMoney);
}

/// The four lines of a long offer, as Puppet Strings', keep a rim of the paper under them. The first offer shows it for
/// a while, and then what it was.
void ReadALongOffer(Driver& driver) {
  RuneShop& shop = *Game().runeShop;
  const RunePtr offered = shop.nowSellingRuneData[0];
  shop.nowSellingRuneData[0] = std::make_shared<Rune>(Number(Accessory::PuppetStrings), RuneType::通用饰品);
  Game().runeShopPanel->Shop_LocalizationRefresh();
  driver.Wait(0.5f);
  driver.Shot("long-offer");
  const Ref<Node> offer = driver.WaitFor("shopRune/Runes")->Child(0);
  const Ref<Text> text = offer->Find("ctn_desc/desc/desc")->Get<Text>();
  const Ref<Node> paper = offer->Find("ctn_desc/bgCtn");
  const float bottom = text->node->TransformPoint({text->ShownRect().min, 0}).y;
  const float rim = paper->InverseTransformPoint({0, bottom, 0}).y - paper->LocalRect().min.y;
  Expect(rim >= 0.12f, fmt::format("the {} lines of Puppet Strings {:.2f} units above the paper's bottom",
                                   text->LineTexts().size(), rim));
  shop.nowSellingRuneData[0] = offered;
  Game().runeShopPanel->Shop_LocalizationRefresh();
}

void VisitRuneShop(Driver& driver) {
  RunState& run = *Game().run;
  StartBesideShop(driver, kRuneShop, 20);
  EnterShop(driver);
  driver.Shot("rune-shop");
  AskAboutTheMarks(driver);

  // The next refresh brings one of each look.
  Game().data->id2ShopDataDic[kRuneShop]->pool = {FirstRune(RuneRare::神话, Korund::RuneType::Artifact),
                                                  FirstRune(RuneRare::稀有, Korund::RuneType::Artifact),
                                                  FirstRune(RuneRare::高级, Korund::RuneType::Talisman)};
  driver.Tap("Btn_RefreshShop");
  WatchPriceRise(driver, "a refresh");
  driver.Shot("rune-reveal");
  driver.Wait(2.6f);
  driver.Shot("rare-offers");
  ReadALongOffer(driver);

  run.AddMoney(20);
  for (const Ref<Node>& offer : driver.WaitFor("shopRune/Runes")->Children()) {
    driver.Tap(offer->Find("btn_buy"));
    WatchPriceRise(driver, "a rune");
    driver.Shot("rune-bought");
  }
  Expect(run.nowRuneList.Count() == 2 && run.nowRuneList_Tali.Count() == 1, "two accessories and a talisman");

  driver.Tap(driver.WaitFor("playerRune/runes")->Child(0));
  driver.Wait(0.5f);
  driver.Shot("rune-for-sale");
  driver.Tap("btn_sell");
  driver.WaitUntil("the sale", [&] { return run.nowRuneList.Count() == 1; });
  // A rune that counts the cards refined explains the Refine beside its words.
  Game().runeDetail->OpenRuneDesc(true, std::make_shared<Rune>(Number(Accessory::Whetstone), RuneType::通用饰品));
  driver.Wait(0.5f);
  driver.Shot("refine-explained");
  Game().runeDetail->OpenRuneDesc(false);
  driver.Wait(0.5f);

  // With every accessory slot full the shop says so beneath the bar, clear of the offer that it refuses: an accessory,
  // wherever the draw put it among the offers.
  run.AddMoney(50);
  driver.Tap("Btn_RefreshShop");
  driver.Wait(4);
  while (run.nowRuneList.Count() < run.RuneAountMax())
    run.AddRune(std::make_shared<Rune>(Number(Accessory::Whetstone), RuneType::通用饰品), false);
  const RuneShop& shop = *Game().runeShop;
  int refused = 0;
  while (Game().data->id2RuneDataDic[shop.nowShopSelling[refused]]->equipType != Korund::RuneType::Artifact) ++refused;
  const Ref<Node> refusedOffer = driver.WaitFor("shopRune/Runes")->Child(refused);
  driver.Tap(refusedOffer->Find("btn_buy"));
  driver.Wait(0.3f);
  driver.Shot("rune-no-room");
  driver.Wait(1.2f);
  driver.Shot("rune-no-room-later");

  // Without the coins, an offer and the refresh are refused with words beneath the purse, clear of the offers.
  const int purse = run.dungeonMoney;
  run.AddMoney(-purse);
  Game().runeShopPanel->RefreshPrices();
  driver.Tap(refusedOffer->Find("btn_buy"));
  driver.Wait(0.3f);
  driver.Shot("rune-no-coins");
  driver.Wait(1.2f);
  driver.Tap("Btn_RefreshShop");
  driver.Wait(0.3f);
  driver.Shot("refresh-no-coins");
  driver.Wait(1.2f);
  run.AddMoney(purse);
  Game().runeShopPanel->RefreshPrices();
  LeaveShop(driver);
}

/// With a Credit Note, the prices that the credit covers are not shaded, before a purchase into debt and after it.
void BuyOnCredit(Driver& driver) {
  RunState& run = *Game().run;
  const RuneShop& shop = *Game().runeShop;
  StartBesideShop(driver, kRuneShop, 0);
  run.AddRune(std::make_shared<Rune>(Number(Accessory::CreditNote), RuneType::通用饰品), false);
  EnterShop(driver);
  int cheapest = 0;
  for (int slot = 1; slot < RuneShop::kSlots; ++slot) {
    if (shop.nowSellingRunePrice[slot] < shop.nowSellingRunePrice[cheapest]) cheapest = slot;
  }
  // The cheapest offer is one coin beyond the purse.
  run.AddMoney(shop.nowSellingRunePrice[cheapest] - 1);
  Game().runeShopPanel->RefreshPrices();
  const auto expectShades = [&](std::string_view when) {
    const int usable = shop.UsableMoney();
    for (int slot = 0; slot < RuneShop::kSlots; ++slot) {
      if (!shop.HasOffer(slot)) continue;
      const bool shaded = driver.WaitFor("shopRune/Runes")->Child(slot)->Find("btn_buy/moneyBlock")->IsActiveSelf();
      Expect(shaded == (usable < shop.nowSellingRunePrice[slot]),
             fmt::format("{}: the price {} {} with {} to spend", when, shop.nowSellingRunePrice[slot],
                         shaded ? "shaded" : "clear", usable));
    }
  };
  driver.Wait(0.5f);
  driver.Shot("credit-offers");
  expectShades("before the purchase");

  driver.Tap(driver.WaitFor("shopRune/Runes")->Child(cheapest)->Find("btn_buy"));
  driver.Wait(1);
  driver.Shot("credit-bought");
  Expect(run.dungeonMoney == -1, fmt::format("a purse of -1 after buying into debt, not {}", run.dungeonMoney));
  expectShades("after the purchase");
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
  // An enchantment and a training say on the map what they did, in a note that waits for OK, clear of the hero and
  // the smithy beside him.
  if (service != 1) {
    driver.afterFrame = ExpectNotesClearOfTheFigures;
    driver.WaitFor("TempHint/purple/ctn/tmp");
    driver.Wait(0.5f);
    driver.Shot(service == 0 ? "enchanted" : "trained");
    driver.Tap("TempHint/purple/btn");
    driver.afterFrame = nullptr;
  }
}

void VisitPotionShop(Driver& driver) {
  StartBesideShop(driver, kPotionShop, 30);
  EnterShop(driver);
  driver.Shot("potion-shop");
  driver.Tap("ItemGroup/item/btn");
  WatchPriceRise(driver, "a potion");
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

/// Starts a fight on the map's stage with these figures.
void StartFight(const std::string& id, double hp, bool boss) {
  auto& stages = Game().data->id2FightStageDataDic;
  const auto stage = std::make_shared<FightStageData>(*stages["0_1"]);
  stage->id = id;
  stage->hp = hp;
  stage->enemyAtk = 1;
  stage->isBoss = boss;
  stage->runeList.Clear();
  stages.Set(stage->id, stage);
  Game().map->StartFightWithAni(stage->id, 0);
}

/// The Omen Stone rides a card of the deck; played as the winning blow it leaves Doom, which waits on the map and
/// weakens the next boss.
void CarryOmenToTheBoss(Driver& driver) {
  RunState& run = *Game().run;
  StartBesideShop(driver, kStoneShop, 200);
  EnterShop(driver);
  const auto omenAt = [] {
    return Game().stoneShop->sellingStone.FindIndex(
        [](const auto& card) { return card->CardRune_main()->id == Number(Enchantment::OmenStone); });
  };
  for (int rerolls = 0; omenAt() < 0 && rerolls < 40; ++rerolls) {
    driver.Tap("Btn_RefreshShop");
    driver.Wait(0.5f);
  }
  Expect(omenAt() >= 0, "the Omen Stone among the offers");
  driver.Shot("omen-offered");
  driver.Tap(driver.WaitFor("Shop_stone/ItemGroup")->Child(omenAt()));
  driver.WaitUntil("the stone shop to close", [] { return !InShop(); });
  WaitForMap(driver);
  const auto omen = run.cardDic_now.Values().Find(
      [](const auto& card) { return card->CardRune_main()->id == Number(Enchantment::OmenStone); });
  Expect(omen && run.card_all.Contains(omen->id), "the Omen Stone's card in the deck");
  driver.Tap("btn_config");
  driver.Wait(0.5f);
  driver.Tap("btn_deck");
  driver.Wait(1);
  // The newest card comes last.
  Input::Get().Post({.type = InputEvent::Type::Wheel, .position = {270, 540}, .wheel = -30});
  driver.Wait(1);
  driver.Shot("omen-in-deck");
  driver.Tap("content/btn_leave");
  driver.Wait(0.5f);
  driver.TapAt({4, 4});
  WaitForMap(driver);

  StartFight("99_omen", 1e9, false);
  while (WaitForTurn(driver)) {
    if (!run.card_inHand.Contains(omen->id)) {
      TakeTurn(driver);
      continue;
    }
    driver.Shot("omen-in-hand");
    run.enemyHp = 1;
    // It scores nothing itself: the strike beside it deals the blow.
    List<int> play = Game().pairRules->GetMaxPairs(run.card_inHand.Where([&](int id) { return id != omen->id; })).cards;
    while (play.Count() >= run.PreUseCardMax()) play.RemoveLast();
    play.Add(omen->id);
    PlayCards(driver, play);
  }
  Expect(run.enemyHp <= 0, "the Omen Stone's play to win");
  CollectDrops(driver);
  WaitForMap(driver);
  driver.Wait(1);
  driver.Shot("doom-on-map");
  const auto isDoom = [](const auto& gift) { return gift->id == Number(Blessing::Doom); };
  Expect(run.nowGiftRuneList.Any(isDoom), "Doom among the blessings after the fight");
  Expect(Game().runeBar->root_giftRune->IsActiveInHierarchy(), "the blessings' slots on the map");

  StartFight("99_boss", 1000, true);
  driver.WaitUntil(
      "Doom to act", [&] { return !run.nowGiftRuneList.Any(isDoom); }, 30);
  driver.Wait(1);
  driver.Shot("doom-on-boss");
  Expect(run.enemyHp == 700, fmt::format("the boss to start at 700 HP, not {}", run.enemyHp));
  WinWeakenedFight(driver);
}

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver);
  VisitRuneShop(driver);
  BuyOnCredit(driver);
  for (int service = 0; service < 3; ++service) VisitWeaponShop(driver, service);
  VisitPotionShop(driver);
  VisitStoneShop(driver);
  CarryOmenToTheBoss(driver);
  WaitForMap(driver);
  return "bought, sold, enchanted, forged and trained";
}

const Scenario kShops("shops", "Does business in the four shops and the card select", &Play);

}  // namespace
}  // namespace quennet
