#include "game/shops/stone_shop.h"

#include "base/numbers.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/controls.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/effects.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/static_config.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/card_rune.h"
#include "game/shops/rune_shop.h"
#include "game/shops/shop_helpers.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr int kOffers = 3;
constexpr float kDimmed = 0.7f;

List<Enchantment> StonePool(bool withLore) {
  using enum Enchantment;
  List<Enchantment> pool{MightStone, FrenzyStone, FortuneStone,  EchoStone, MendingStone,
                         OmenStone,  PlentyStone, MerchantStone, AshStone,  WardStone};
  if (withLore) pool.AddRange({ChaosStone, ThawStone});
  return pool;
}

}  // namespace

void StoneShop::OpenStoneShop(bool open) {
  if (open) {
    Enter();
  } else if (root_shop_stone) {
    Leave();
  }
}

void StoneShop::FitToScreen() {
  if (root_shop_stone) FitShopParts(root_shop_stone, game.screenFit->CappedScale());
}

void StoneShop::InitShop_Stone() {
  root_shop_stone = MakeShopPanel(game, "UI/Panel/Shop_stone");
  for (const Ref<Node>& slot : root_shop_stone->Find("ItemGroup")->Children()) {
    OnClick(slot, "", [this, index = slot->SiblingIndex()] { OnClickShopStoneItem(index); });
  }
  FitToScreen();
  OnClick(root_shop_stone, "btn_exit", [this] {
    PressBounce(root_shop_stone->Find("btn_exit"));
    OpenStoneShop(false);
  });
  OnClick(root_shop_stone, "Btn_RefreshShop", [this] { OnClickReroll(); });
  SetText(root_shop_stone, "Btn_RefreshShop/tmp", PriceText(RerollCost()));
}

void StoneShop::Enter() {
  if (!root_shop_stone) InitShop_Stone();
  SetClickable(root_shop_stone, false);
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::stoneShop, ShopSubStage(game));
  root_shop_stone->SetActive(false);
  game.popups->MakeSceneSwitch(1, [this] {
    ShowMoney();
    PlaySfx("event:/sfx/stage/store/CardRuneStoreEnter");
    root_shop_stone->SetActive(true);
    SetClickable(root_shop_stone, true);
    RefreshShop_Stone();
  });
}

void StoneShop::Leave() {
  SetClickable(root_shop_stone, false);
  StatisticsCollector::RecordExitMenu(VT_GlobalStage::stoneShop, ShopSubStage(game));
  PlaySfx("event:/sfx/stage/store/CardRuneStoreLeave");
  game.popups->MakeSceneSwitch(1, [this] {
    DestroyNow(root_shop_stone);
    sellingStone.Clear();
    ConsumeShopTile(game);
  });
}

int StoneShop::RerollCost() const { return std::max(0, game.data->gamedata_stoneShopRefreshPrice); }

void StoneShop::ShowMoney() const {
  SetText(root_shop_stone, "Money/tmp", std::to_string(game.run->dungeonMoney));
  Show(root_shop_stone, "Btn_RefreshShop/moneyBlock", game.runeShop->UsableMoney() < RerollCost());
}

void StoneShop::RollOffers() {
  List<Enchantment> pool = StonePool(game.run->TryGetSkillWithId(Number(Skill::StoneLore)) != nullptr);
  sellingStone.Clear();
  for (int i = 0; i < kOffers; ++i) {
    const CardWeaponType weapon = RunState::RandomWeapon();
    const CardElementType element = RunState::RandomElement();
    const Enchantment stone = pool.RemoveAt(game.run->GetRandomValue(0, pool.Count()));
    sellingStone.Add(std::make_shared<CardData>(1, weapon, element));
    sellingStone.Last()->AddCardRune(std::make_shared<CardRune>(Number(stone)));
  }
}

void StoneShop::RefreshShop_Stone() {
  RollOffers();
  const Dictionary<int, const Sprite*> pictures = GetSpriteDic("SST_ItemIcon", 2);
  FillList(root_shop_stone->Find("ItemGroup"), sellingStone.Count(), [&](Ref<Node> slot, int i) {
    const CardRune stone = *sellingStone[i]->CardRune_main();
    SetText(slot, "tmp_name", Tr(stone.Data().title));
    SetSprite(slot, "icon", pictures.GetOr(stone.id, stone.Data().img));
    SetText(slot, "tmp_desc", stone.Desc());
  });
}

void StoneShop::OnClickReroll() {
  const Ref<Button> button = root_shop_stone->Get<Button>("Btn_RefreshShop");
  const int cost = RerollCost();
  if (game.runeShop->UsableMoney() < cost) {
    ShakeButton(button);
    Shake(root_shop_stone->Find("Money"));
    return Refuse(game, button->node->Find("tmp"));
  }

  button->interactable = false;
  PressBounce(button->node, [button] {
    if (button) button->interactable = true;
  });
  for (const Ref<Node>& slot : root_shop_stone->Find("ItemGroup")->Children())
    DoShow(slot, 0, game.screenFit->CappedScale());
  if (cost > 0) {
    game.run->AddMoney(-cost);
    ShowPayment(game, root_shop_stone->Find("Money/tmp"), cost);
  }
  ShowMoney();
  RefreshShop_Stone();
}

void StoneShop::OnClickShopStoneItem(int index) {
  if (!sellingStone.HasIndex(index)) return;
  SetClickable(root_shop_stone, false);
  root_shop_stone->Get<Skeleton>("bg/boss")->PlayThenLoop("Buy", "Idle");
  PlaySfx(game.sound->sfx_ui_click_purchase);

  const Ref<Node> chosen = root_shop_stone->Find("ItemGroup")->Child(index);
  for (const Ref<Node>& slot : chosen->Parent()->Children()) {
    if (slot != chosen) ShrinkAway(slot);
  }
  game.effects->MakeNormalVfx(chosen->Position(), game.effects->vfx_runeBuy);
  const float scale = game.screenFit->CappedScale();
  DoJump(chosen, scale, 1.2f * scale, kTime, kEaseInOut, [this, card = sellingStone[index]] {
    const std::shared_ptr<CardData> copy = game.run->AddNewCardCopy(*card);
    SaveShopUse(game);
    MakeBuyStoneEffect(copy->CardRune_main()->id, *copy);
  });
}

void StoneShop::MakeBuyStoneEffect(int cardRuneId, const CardData& card) {
  const Ref<Node> overlay = Show(root_shop_stone, "Ani_Get");
  const Ref<Graphic> dim = overlay->Get<Graphic>("bg");
  const Ref<Skeleton> stone = Show(overlay, "ani", false)->Get<Skeleton>();
  // The stone is no item of its own: it goes into the deck on a card, which the player would not find unnamed.
  SetText(overlay, "plate/tmp", Tr("shop_stoneSet", StaticConfig::GetNameStr(card.elementType, card.weaponType)));
  const Ref<Node> label = Show(overlay, "plate", false);
  dim->color = kClear;
  DoGraphicAlpha(dim, 0, kDimmed, kTime, kEaseOut, [=, this] {
    PlaySfx("event:/sfx/stage/store/CardRuneBuy");
    stone->node->SetActive(true);
    stone->SetSkin(Format("Item-{0}", cardRuneId));
    label->SetActive(true);
    if (const Ref<BoneFollower> follower = label->TryGet<BoneFollower>()) follower->Initialize();
    const Tween showing = DoDelay(dim->node, stone->Play("Play")->duration, [this] { OpenStoneShop(false); });
    DoGraphicAlpha(showing, kDimmed, 0);
  });
}

}  // namespace quennet
