/*
 * Runs a visit to the potion shop, from building its panel to using up the map tile. Entering
 * keeps the panel hidden and unclickable until the scene switch calls back, and only then are the
 * offers rolled and shown. An offer's place in `sellingPotion` is also its slot's place in the
 * panel, and clicks rely on that match. Purchases share the rune shop's view of usable money and
 * its hold on buying. Leaving destroys the panel, whose existence tells whether the shop is open.
 */
#include "game/shops/potion_shop.h"

#include "base/numbers.h"
#include "engine/services/random.h"
#include "engine/skeleton/skeleton.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/effects.h"
#include "game/battle/rune_effects.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/gift_rune.h"
#include "game/shops/rune_shop.h"
#include "game/shops/shop_helpers.h"

namespace quennet {
namespace {

constexpr int kOffers = 2;

// Shows a potion through a temporary GiftRune, which supplies the texts; the one that the player
// receives is made at purchase.
void ShowOffer(Ref<Node> slot, const SellingPotionItem& offer) {
  const GiftRune potion(offer.id, GiftRune::RuneType::药水);
  const std::string hint = potion.Hint();
  SetText(slot, "nameBar/tmp", potion.Name());
  SetSprite(slot, "icon", potion.Data().img);
  SetText(slot, "tmp_desc", potion.Desc());
  // A potion without a hint gives its text key.
  SetText(slot, "tmp_hint", hint.starts_with("potion") ? "" : hint);
  SetText(slot, "btn/tmp", std::to_string(offer.price));
}

}  // namespace

void PotionShop::OpenPotionShop(bool open) {
  if (open) {
    Enter();
  } else if (root_shop_potion) {
    Leave();
  }
}

void PotionShop::FitToScreen() {
  if (root_shop_potion) FitShopParts(root_shop_potion, game.screenFit->CappedScale());
}

void PotionShop::InitShop_Potion() {
  root_shop_potion = MakeShopPanel(game, "UI/Panel/Shop_potion");
  for (const Ref<Node>& slot : root_shop_potion->Find("ItemGroup")->Children()) {
    // The index is fixed when the panel is built and later selects both the offer and the slot, so
    // the slots must keep their order.
    OnClick(slot, "btn", [this, index = slot->SiblingIndex()] { OnClickShopPotionItem(index); });
  }
  FitToScreen();
  OnClick(root_shop_potion, "Btn_ExitShop", [this] {
    PressBounce(root_shop_potion->Find("Btn_ExitShop"));
    OpenPotionShop(false);
  });
}

void PotionShop::Enter() {
  if (!root_shop_potion) InitShop_Potion();
  // Clicks stay off until the switch calls back, since the offers do not exist before that.
  SetClickable(root_shop_potion, false);
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::potionShop, ShopSubStage(game));
  const Ref<Skeleton> keeper = root_shop_potion->Get<Skeleton>("bg/boss");
  // The range is 0 to 99, so 49 values give the first skin and 51 the second.
  keeper->SetSkin(Random::Get().Range(0, 100) > 50 ? "C-1" : "C-2");
  ResetDrawPile(game);

  root_shop_potion->SetActive(false);
  game.popups->MakeSceneSwitch(1, [this, keeper] {
    ShowMoney();
    root_shop_potion->SetActive(true);
    SetClickable(root_shop_potion, true);
    DoTweenConfig::DoGraphicAlpha(keeper, 0, 1);
    RefreshShop_Potion();
  });
}

void PotionShop::Leave() {
  SetClickable(root_shop_potion, false);
  StatisticsCollector::RecordExitMenu(VT_GlobalStage::potionShop, ShopSubStage(game));
  game.popups->MakeSceneSwitch(1, [this] {
    DestroyNow(root_shop_potion);
    sellingPotion.Clear();
    ConsumeShopTile(game);
  });
}

void PotionShop::ShowMoney() const { SetText(root_shop_potion, "Money/tmp", std::to_string(game.run->dungeonMoney)); }

void PotionShop::RollOffers() {
  const Table<int, GiftRuneData>& potions = game.data->id2PotionDic;
  // A rate of 0 keeps a potion out of the draw. Above 0 its size does not matter: rates of 1 and
  // 50 are equally likely.
  List<int> pool = potions.Keys().Where([&](int id) { return potions[id]->rate > 0; });
  List<int> ids;
  while (ids.Count() < kOffers && !pool.Empty()) ids.Add(pool.RemoveAt(game.run->GetRandomValue(0, pool.Count())));

  const RunePtr recipe = game.run->TryGetRuneWithId(Number(Accessory::RecipeCard));
  if (recipe && ids.Count() == kOffers && !ids.Contains(Number(Potion::ShiftingDraught))) {
    // The recipe replaces the last draw, whatever the rate of the ShiftingDraught. If that was
    // already drawn, the offers stay and the recipe shows no effect.
    ids.Last() = Number(Potion::ShiftingDraught);
    game.runeEffects->MakeRuneGetEffectedVfx(recipe);
  }

  sellingPotion.Clear();
  for (const int id : ids) sellingPotion.Add({id, potions[id]->price});
  if (game.run->TryGetRuneWithId(Number(Accessory::PotionCoupon)) && !ids.Empty()) {
    // One offer at random is halved in whole numbers: 75 becomes 37.
    sellingPotion[Random::Get().Range(0, ids.Count())].price /= 2;
  }
}

void PotionShop::RefreshShop_Potion() {
  RollOffers();
  FillList(root_shop_potion->Find("ItemGroup"), sellingPotion.Count(),
           [this](Ref<Node> slot, int i) { ShowOffer(slot, sellingPotion[i]); });
}

void PotionShop::OnClickShopPotionItem(int index) {
  // Copies the offer, so the id is still the potion's after the entry is marked as sold below.
  const auto [id, price] = sellingPotion[index];
  if (id <= 0 || game.runeShop->holdShopBuy) return;
  const Ref<Node> slot = root_shop_potion->Find("ItemGroup")->Child(index);
  const Ref<Node> purse = root_shop_potion->Find("Money");
  // Credit counts here as in the rune shop: 30 coins and a credit of 20 pass for a price of 45.
  if (game.runeShop->UsableMoney() < price) {
    Shake(slot->Find("btn"));
    Shake(purse);
    return Refuse(game, slot->Find("btn"));
  }

  // Marked first, so that another click on the shrinking slot stops at the id check above.
  sellingPotion[index].id = -1;
  game.effects->MakeNormalVfx(slot->Position(), game.effects->vfx_runeBuy);
  PlaySfx(game.sound->sfx_ui_click_purchase);
  game.run->AddGiftRune(std::make_shared<GiftRune>(id, GiftRune::RuneType::药水));
  game.run->AddMoney(-price);
  // Saved once both the potion and the payment are in the run, so that neither is stored without
  // the other.
  SaveShopUse(game);
  ShowMoney();
  ShowPayment(game, purse->Find("tmp"), price);
  ShrinkAway(slot);
}

}  // namespace quennet
