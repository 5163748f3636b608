// What the bot does in the four shops and the card select.
#include "game/battle/pairs.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/runes/rune.h"
#include "game/shops/card_select.h"
#include "game/shops/potion_shop.h"
#include "game/shops/rune_shop.h"
#include "game/shops/rune_shop_panel.h"
#include "game/shops/stone_shop.h"
#include "game/shops/weapon_shop.h"
#include "playtest/bot.h"
#include "playtest/tactics.h"

namespace quennet {
namespace {

/// An accessory must raise the usual score by this factor.
constexpr double kWorthBuying = 1.1;
/// A refresh must leave this much to buy with.
constexpr int kKeptForBuying = 6;
// The limit is tested after the buying, so a visit sees at most four sets of offers: the first and
// three refreshed ones.
constexpr int kMostRefreshes = 3;
/// The weapon shop's offer to level up a pair type.
constexpr int kPairOffer = 2;

// Both numbers are positions, in the shop's slots and in the held runes, and hold only until
// either list changes. A slot of -1 means that no deal is worth making.
struct Deal {
  int slot = -1;
  /// The accessory that is sold to make room, or -1.
  int sold = -1;
};

// Tries each artifact on offer by its score in a copy of the bar, and keeps the best. With a usual
// score of 100 the mark to beat is 110: 108 is passed over, 115 is taken and becomes the new mark,
// and a later 115 does not replace it.
Deal BestDeal() {
  const RunState& run = *Game().run;
  const RuneShop& shop = *Game().runeShop;
  const List<RunePtr> held = run.nowRuneList;
  Deal best;
  double bestScore = UsualScore(held) * kWorthBuying;
  const auto consider = [&](Deal deal) {
    List<RunePtr> bar = held;
    // The sale comes before the tests for room and money, since it helps with both. With 5 coins
    // and a refund of 3, a price of 8 is still within reach.
    const int refund = deal.sold < 0 ? 0 : bar.RemoveAt(deal.sold)->Price_sell();
    if (bar.Count() >= run.RuneAountMax() || shop.nowSellingRunePrice[deal.slot] > run.dungeonMoney + refund) return;
    bar.Add(shop.nowSellingRuneData[deal.slot]);
    if (const double score = UsualScore(bar); score > bestScore) best = deal, bestScore = score;
  };
  for (int slot = 0; slot < RuneShop::kSlots; ++slot) {
    if (!shop.HasOffer(slot) || shop.nowSellingRuneData[slot]->Data().equipType != Korund::RuneType::Artifact) continue;
    consider({slot});
    // Selling is weighed only when the bar is full; until then an offer has to earn its place
    // beside all the held runes.
    if (held.Count() < run.RuneAountMax()) continue;
    for (int sold = 0; sold < held.Count(); ++sold) consider({slot, sold});
  }
  return best;
}

bool IsUseful(int potion) {
  using enum Potion;
  return List{HeartTonic, OctopusInk, FickleFizz}.Contains(static_cast<Potion>(potion));
}

}  // namespace

bool Bot::Shop() {
  const GameMain& game = Game();
  // The card select is looked for first because it can be open while a shop still is: the weapon
  // shop's branch below opens one before its own root is gone.
  if (game.cardSelect->root_cardSelect) {
    ChooseCard();
  } else if (game.runeShopPanel->root_shop) {
    ShopForRunes();
  } else if (game.potionShop->root_shop_potion) {
    ShopForPotions();
  } else if (const Ref<Node> smithy = game.weaponShop->root_shop_weapon) {
    driver.WaitUntil("the weapon shop", [&] { return driver.CanTap("Btn_ExitShop"); });
    Meet("weapon-shop");
    driver.Tap(smithy->Find("ItemGroup")->Child(kPairOffer));
    ChooseCard();
    // No exit button is tapped here: the shop closes by itself once the card is chosen.
    driver.WaitUntil("the weapon shop to close", [&] { return !smithy; });
  } else if (const Ref<Node> mine = game.stoneShop->root_shop_stone) {
    driver.WaitUntil("the stone shop", [&] { return driver.CanTap("btn_exit"); });
    Meet("stone-shop");
    driver.Tap(mine->Find("ItemGroup")->Child(0));
    driver.WaitUntil("the stone shop to close", [&] { return !mine; });
  } else {
    return false;
  }
  return true;
}

// The careful bot buys until no deal is left, then pays for new offers and starts again. The plain
// bot and the novice buy one rune at most, and the random bot just leaves.
void Bot::ShopForRunes() {
  const GameMain& game = Game();
  const auto waitForOffers = [&] {
    // Right after a tap the exit may still be tappable and the mask not yet there, so the test
    // below could pass too early.
    driver.Wait(1);
    driver.WaitUntil("the offers", [&] { return driver.CanTap("Btn_ExitShop") && !driver.TryFind("aniMask"); });
  };
  waitForOffers();
  Meet("rune-shop");
  for (int refreshes = 0; style == Style::Careful && buysRunes; ++refreshes) {
    while (BuyBestRune()) waitForOffers();
    // At a refresh price of 4, for example, this takes 10 coins.
    const bool canPay = game.run->dungeonMoney >= game.runeShop->RefreshPrice() + kKeptForBuying;
    if (refreshes == kMostRefreshes || !canPay || !driver.TryFind("Btn_RefreshShop")) break;
    driver.Tap("Btn_RefreshShop");
    waitForOffers();
  }
  if (TakesAtRandom() && buysRunes) BuyAnyRune();
  Leave(game.runeShopPanel->root_shop, "Btn_ExitShop");
}

void Bot::BuyAnyRune() {
  const RunState& run = *Game().run;
  const RuneShop& shop = *Game().runeShop;
  if (run.nowRuneList.Count() >= run.RuneAountMax()) return;
  List<int> affordable;
  for (int slot = 0; slot < RuneShop::kSlots; ++slot) {
    // Any type of rune will do here, unlike in `BestDeal`, and its score plays no part.
    if (shop.HasOffer(slot) && shop.nowSellingRunePrice[slot] <= run.dungeonMoney) affordable.Add(slot);
  }
  if (affordable.Empty()) return;
  const int slot = affordable[dice.Range(0, affordable.Count())];
  driver.Tap(driver.WaitFor("shopRune/Runes")->Child(slot)->Find("btn_buy"));
  driver.WaitUntil("the purchase", [&] { return !Game().runeShop->HasOffer(slot); });
  driver.Wait(1);
}

// Takes one step, a sale or a purchase, and returns true if it did, so that the caller asks again.
// A swap thus needs two calls, and the second may settle on another offer or on none.
bool Bot::BuyBestRune() {
  const RunState& run = *Game().run;
  const Deal deal = BestDeal();
  if (deal.slot < 0) return false;
  if (deal.sold >= 0) {
    // The rune itself is remembered, not its place: once it is sold, the next rune moves up into
    // that place.
    const RunePtr sold = run.nowRuneList[deal.sold];
    driver.Tap(driver.WaitFor("playerRune/runes")->Child(deal.sold));
    driver.Tap("btn_sell");
    driver.WaitUntil("the sale", [&] { return !run.nowRuneList.Contains(sold); });
    // Runes answer to a sale, so the offers are weighed again.
    return true;
  }
  driver.Tap(driver.WaitFor("shopRune/Runes")->Child(deal.slot)->Find("btn_buy"));
  driver.WaitUntil("the purchase", [&] { return !Game().runeShop->HasOffer(deal.slot); });
  return true;
}

void Bot::ShopForPotions() {
  const PotionShop& shop = *Game().potionShop;
  driver.WaitUntil("the potion shop", [&] { return driver.CanTap("Btn_ExitShop"); });
  Meet("potion-shop");
  for (int i = 0; i < shop.sellingPotion.Count() && style == Style::Careful; ++i) {
    const auto [id, price] = shop.sellingPotion[i];
    // The money is read anew for each potion. With 10 coins and two useful potions at 6 each, only
    // the first is bought.
    if (!IsUseful(id) || price > Game().run->dungeonMoney) continue;
    driver.Tap(shop.root_shop_potion->Find("ItemGroup")->Child(i)->Find("btn"));
    driver.Wait(0.5f);
  }
  Leave(shop.root_shop_potion, "Btn_ExitShop");
}

/// The bot only asks for pair types, and takes the one that it has played most; a plain bot takes any.
void Bot::ChooseCard() {
  const Ref<Node> options = driver.WaitFor("CardSelect/cardGroup");
  driver.WaitUntil("the options", [&] { return driver.CanTap("Btn_skip/btn"); });
  driver.Wait(0.5f);
  Meet("card-select");
  const List<CardSelectData>& choices = Game().cardSelect->cardSelectDataList;
  const auto plays = [&](int i) {
    // A pair type without a build yet counts as never played.
    const auto build = Game().run->pairTypeBuildDic.GetOr(choices[i].Pair());
    return build ? build->used_total : 0;
  };
  int best = TakesAtRandom() ? dice.Range(0, choices.Count()) : 0;
  for (int i = 1; i < choices.Count() && !TakesAtRandom(); ++i) {
    // A tie keeps the earlier card: with 3, 5 and 5 plays the second one is chosen, and with no
    // plays at all the first.
    if (plays(i) > plays(best)) best = i;
  }
  driver.Tap(options->Child(best));
  driver.Tap("CardSelect/sides/Btn_confirm");
  driver.WaitUntil("the card select to close", [&] { return !options; });
}

// `shop` is a copy of the reference, so the wait watches the very node that was open, and ends
// when that node is gone.
void Bot::Leave(Ref<Node> shop, std::string_view button) {
  driver.Tap(button);
  driver.WaitUntil("the shop to close", [&] { return !shop; });
}

}  // namespace quennet
