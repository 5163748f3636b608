/*
 * Runs a visit to the shop that offers three stones, each on a random card, and lets the player
 * take one. Entering builds the panel and, behind a scene switch, fills it from the tile's stored
 * offers or from a new roll. `sellingStone` holds the offers in the order of the slots, so a
 * tapped slot's index finds its card. Taking a card costs nothing, only a re-roll does; the choice
 * puts a copy into the deck, stores the run, plays its show and closes the shop. Leaving destroys
 * the panel before the tile is used up.
 */
#include "game/shops/stone_shop.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/controls.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/effects.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/static_config.h"
#include "game/events/event_flow.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_records.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/card_rune.h"
#include "game/shops/rune_shop.h"
#include "game/shops/shop_helpers.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

// Also fixes the stored form: three fields an offer make nine, and a tile with another number is
// rolled anew.
constexpr int kOffers = 3;
constexpr float kDimmed = 0.7f;

// Ten stones, or twelve with the lore. The pool has to hold at least kOffers, since a roll takes
// each stone out of it.
List<Enchantment> StonePool(bool withLore) {
  using enum Enchantment;
  List<Enchantment> pool{MightStone, FrenzyStone, FortuneStone,  EchoStone, MendingStone,
                         OmenStone,  PlentyStone, MerchantStone, AshStone,  WardStone};
  if (withLore) pool.AddRange({ChaosStone, ThawStone});
  return pool;
}

}  // namespace

// Closing does nothing when there is no panel.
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
  // Bound once for the visit. The handler looks the offer up when tapped, so a re-roll needs no
  // new binding.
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
  // Taps stay blocked until the switch has shown the panel, when the offers are filled in as well.
  SetClickable(root_shop_stone, false);
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::stoneShop, ShopSubStage(game));
  root_shop_stone->SetActive(false);
  game.popups->MakeSceneSwitch(1, [this] {
    ShowMoney();
    PlaySfx("event:/sfx/stage/store/CardRuneStoreEnter");
    root_shop_stone->SetActive(true);
    SetClickable(root_shop_stone, true);
    RefreshShop_Stone(false);
  });
}

void StoneShop::Leave() {
  // Blocks a second press of the exit while the switch runs.
  SetClickable(root_shop_stone, false);
  // Recorded before the switch, while the tile that names the shop is still known: ConsumeShopTile
  // forgets it.
  StatisticsCollector::RecordExitMenu(VT_GlobalStage::stoneShop, ShopSubStage(game));
  PlaySfx("event:/sfx/stage/store/CardRuneStoreLeave");
  game.popups->MakeSceneSwitch(1, [this] {
    DestroyNow(root_shop_stone);
    sellingStone.Clear();
    // Comes last, because the key events it runs may open something else, and the panel should be
    // gone by then.
    ConsumeShopTile(game);
  });
}

// A price below zero counts as free.
int StoneShop::RerollCost() const { return std::max(0, game.data->gamedata_stoneShopRefreshPrice); }

// The number is the run's money, but the shade goes by what the rune shop calls usable, the same
// test that OnClickReroll makes.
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
    // Taking the stone out keeps the three different: the draws are from 10, 9 and 8 stones, or
    // 12, 11 and 10 with the lore. Weapon and element may repeat.
    const Enchantment stone = pool.RemoveAt(game.run->GetRandomValue(0, pool.Count()));
    sellingStone.Add(std::make_shared<CardData>(1, weapon, element));
    sellingStone.Last()->AddCardRune(std::make_shared<CardRune>(Number(stone)));
  }
}

// Null when no tile is being visited or when it is of another type. StoreOffers then writes
// nothing and RestoreOffers fails, so the offers live in `sellingStone` alone.
MapTilePtr StoneShop::ShopTile() const {
  // An event that opened the shop keeps a text of its own on its tile.
  const MapTilePtr& tile = game.map->nowNpcGridData;
  return tile && tile->type == MapEventType::商店 ? tile : nullptr;
}

void StoneShop::StoreOffers() const {
  const MapTilePtr tile = ShopTile();
  if (!tile) return;
  List<std::string> fields;
  for (const std::shared_ptr<CardData>& card : sellingStone) {
    // Stone, weapon, element: RestoreOffers reads the fields in this order.
    fields.AddRange({std::to_string(card->CardRune_main()->id), std::to_string(Number(card->weaponType)),
                     std::to_string(Number(card->elementType))});
  }
  // Keeps what stands before the '#' and replaces what follows, so re-rolls do not pile up:
  // "7#old" becomes "7#" and the nine new fields.
  tile->spInfo = Format("{0}#{1}", Split(tile->Info(), '#')[0], Join(fields, "_"));
}

// Fills `sellingStone` only on success. Any failed check leaves it as it was, and the caller rolls
// instead.
bool StoneShop::RestoreOffers() {
  const MapTilePtr tile = ShopTile();
  const List<std::string> pieces = Split(tile ? tile->Info() : "", '#');
  if (pieces.Count() != 2) return false;
  const List<std::string> fields = Split(pieces[1], '_');
  if (fields.Count() != 3 * kOffers) return false;
  // A stored offer is one of the stones that the shop could roll, on a card of a kind it could deal.
  const List<Enchantment> pool = StonePool(true);
  List<std::shared_ptr<CardData>> offers;
  for (int i = 0; i < kOffers; ++i) {
    // Offer 0 has the fields 0 to 2, offer 1 has 3 to 5 and offer 2 has 6 to 8.
    const std::optional<int> stone = TryParseInt(fields[3 * i]);
    const std::optional<int> weapon = TryParseInt(fields[3 * i + 1]);
    const std::optional<int> element = TryParseInt(fields[3 * i + 2]);
    if (!stone || !weapon || !element || !pool.Contains(static_cast<Enchantment>(*stone))) return false;
    if (*weapon < 0 || *weapon >= Number(CardWeaponType::length)) return false;
    // The bound is 紫 and not the end of the kinds, so that element and those after it are refused.
    if (*element < 0 || *element >= Number(CardElementType::紫)) return false;
    // The 1 is not among the stored fields, so it has to agree with the one in RollOffers or a
    // restored card would differ from the one rolled.
    offers.Add(
        std::make_shared<CardData>(1, static_cast<CardWeaponType>(*weapon), static_cast<CardElementType>(*element)));
    offers.Last()->AddCardRune(std::make_shared<CardRune>(*stone));
  }
  sellingStone = std::move(offers);
  return true;
}

void StoneShop::RefreshShop_Stone(bool reroll) {
  // The offers that a paid re-roll left stand on the shop's tile, and a restart shows them again.
  if (reroll || !RestoreOffers()) {
    RollOffers();
    StoreOffers();
  }
  const Dictionary<int, const Sprite*> pictures = GetSpriteDic("SST_ItemIcon", 2);
  FillList(root_shop_stone->Find("ItemGroup"), sellingStone.Count(), [&](Ref<Node> slot, int i) {
    // Every offer needs its stone here; RollOffers and RestoreOffers both add one to each card.
    const CardRune stone = *sellingStone[i]->CardRune_main();
    SetText(slot, "tmp_name", Tr(stone.Data().title));
    // A stone without a picture in the sheet shows the image from its own data.
    SetSprite(slot, "icon", pictures.GetOr(stone.id, stone.Data().img));
    SetText(slot, "tmp_desc", stone.Desc());
  });
}

void StoneShop::OnClickReroll() {
  const Ref<Button> button = root_shop_stone->Get<Button>("Btn_RefreshShop");
  const int cost = RerollCost();
  // A refusal returns before anything is changed. At a cost of 0 it comes only if the usable money
  // is negative.
  if (game.runeShop->UsableMoney() < cost) {
    ShakeButton(button);
    Shake(root_shop_stone->Find("Money"));
    return Refuse(game, button->node->Find("tmp"));
  }

  // Off until the bounce ends, so that a quick double tap does not pay twice.
  button->interactable = false;
  PressBounce(button->node, [button] {
    if (button) button->interactable = true;
  });
  // They grow to the window's scale and not to 1, which would undo FitToScreen.
  for (const Ref<Node>& slot : root_shop_stone->Find("ItemGroup")->Children())
    DoShow(slot, 0, game.screenFit->CappedScale());
  if (cost > 0) {
    game.run->AddMoney(-cost);
    ShowPayment(game, root_shop_stone->Find("Money/tmp"), cost);
  }
  // After the payment, so that the number and the button's shade show what is left: with 50 coins
  // and a cost of 20, the purse reads 30.
  ShowMoney();
  RefreshShop_Stone(true);
  // Paid for at once: a restart neither gives the coins back nor the offers that they replaced.
  if (!game.events->IsOpen()) game.runSave->SaveBattleFile("商店交易");
}

void StoneShop::OnClickShopStoneItem(int index) {
  // The slots can be tapped by index alone, so one without an offer is ignored.
  if (!sellingStone.HasIndex(index)) return;
  // Stays off for the rest of the visit, which allows one card only; the shop then closes through
  // MakeBuyStoneEffect.
  SetClickable(root_shop_stone, false);
  root_shop_stone->Get<Skeleton>("bg/boss")->PlayThenLoop("Buy", "Idle");
  PlaySfx(game.sound->sfx_ui_click_purchase);

  const Ref<Node> chosen = root_shop_stone->Find("ItemGroup")->Child(index);
  for (const Ref<Node>& slot : chosen->Parent()->Children()) {
    if (slot != chosen) ShrinkAway(slot);
  }
  game.effects->MakeNormalVfx(chosen->Position(), game.effects->vfx_runeBuy);
  const float scale = game.screenFit->CappedScale();
  // The callback holds its own share of the card, so it does not depend on `sellingStone` when the
  // jump ends.
  DoJump(chosen, scale, 1.2f * scale, kTime, kEaseInOut, [this, card = sellingStone[index]] {
    const std::shared_ptr<CardData> copy = game.run->AddNewCardCopy(*card);
    // Only after the card has joined the deck, or the stored run would lack it.
    SaveShopUse(game);
    MakeBuyStoneEffect(copy->CardRune_main()->id, *copy);
  });
}

void StoneShop::MakeBuyStoneEffect(int cardRuneId, const CardData& card) {
  const Ref<Node> overlay = Show(root_shop_stone, "Ani_Get");
  const Ref<Graphic> dim = overlay->Get<Graphic>("bg");
  // The stone and its plate wait, hidden, until the background has darkened.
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
    // Lasts as long as the stone's animation, then closes the shop, whose exit button no longer
    // takes taps.
    const Tween showing = DoDelay(dim->node, stone->Play("Play")->duration, [this] {
      // The shop leaves by itself, and a tap on its way out, which it showed until then, is for none of the map.
      game.mapHero->HoldWayOut(root_shop_stone->Find("btn_exit"));
      OpenStoneShop(false);
    });
    // Runs after that delay, fading from the alpha the first fade reached, so that there is no
    // jump.
    DoGraphicAlpha(showing, kDimmed, 0);
  });
}

}  // namespace quennet
