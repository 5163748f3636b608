/*
 * Runs a visit to the rune shop: opening it, rolling and pricing the offers, buying, refreshing,
 * selling and leaving. The offers live in three lists with one index per slot (id, rune and
 * price), which RefreshShop fills together and a purchase clears in part. RuneShopPanel does the
 * drawing and passes clicks back here. Purchases and refreshes change and store the run before the
 * panel animates them, while a sale animates first and is settled in FinishSale. Leaving the shop
 * of the first stage also starts the next part of the opening.
 */
#include "game/shops/rune_shop.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/skeleton/skeleton.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/fight_drops.h"
#include "game/battle/replay.h"
#include "game/core/achieve_counters.h"
#include "game/core/actor_assets.h"
#include "game/core/cut_commands.h"
#include "game/core/game_main.h"
#include "game/core/opening_steps.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_flow.h"
#include "game/map/tile_events.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_dispatch.h"
#include "game/runes/rune_views.h"
#include "game/shops/rune_shop_panel.h"
#include "game/shops/shop_helpers.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

// A flat amount taken off the refresh price for each charm held, not a percentage.
constexpr int kHagglingDiscount = 10;
constexpr const char* kFirstFight = "0_0";

bool IsAccessory(const Rune& rune) { return rune.Data().equipType == Korund::RuneType::Artifact; }

void BlockAccessorySlots(RuneBar& bar, bool blocked) {
  for (const auto& view : bar.runeItemList) view->blockBtn = blocked;
}

/// The camera looks up the road, and back.
void TiltAndReturn(Ref<Node> camera) {
  const Vec3 level = camera->EulerAngles();
  const Vec3 raised = level - Vec3(10, 0, 0);
  // The second rotation is chained to the first: 7 seconds up by 10 degrees, then half a second
  // back.
  DoRotate(DoRotate(camera, level, raised, 7, EaseType::AcDecelerateWeakly), raised, level, 0.5f,
           EaseType::AcDecelerate);
}

}  // namespace

void RuneShop::OpenShop(bool open, bool refreshItem, bool withAni) {
  if (open) {
    Open(refreshItem, withAni);
  } else if (game.runeShopPanel->root_shop) {
    Close();
  }
}

void RuneShop::Open(bool refreshItem, bool withAni) {
  RuneShopPanel& panel = *game.runeShopPanel;
  // A panel that already exists is reused, so InitShop runs once per visit.
  if (!panel.root_shop) panel.InitShop();
  panel.root_shop->Get<Skeleton>("bg/bg_shop/bg_ground/chara")->SetRig(LoadCharaSpine(game.run->nowCharaId, false));
  PlaySfx("event:/sfx/stage/store/zone_store");
  if (!withAni) return Start(refreshItem);
  // Stays hidden until the switch calls Start, which shows it again and rolls or restores the
  // offers.
  panel.root_shop->SetActive(false);
  game.popups->MakeSceneSwitch(1, [this, refreshItem] { Start(refreshItem); });
}

void RuneShop::Start(bool refreshItem) {
  game.runeShopPanel->root_shop->SetActive(true);
  game.runeBar->root_runeGroupCtn->SetActive(false);
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::runeShop, ShopSubStage(game));
  game.sound->Bgm_Play("event:/bgm/bgm_store", BgmType::Others);
  ResetDrawPile(game);
  // Both flags block actions while set, so one left over from an earlier visit would keep the
  // player from selling or leaving.
  holdShopBuy = sellAning = false;
  game.runeBar->RefreshRuneItem();
  RefreshShop(refreshItem, false);

  PlaySfx(Offers(RuneRare::神话) ? "event:/sfx/stage/store/zone_storeGold" : "event:/sfx/stage/store/zone_store");
  // A pool with exactly as many entries as there are slots counts as fixed stock, and Greet then
  // hides the refresh button.
  const bool fixedStock = nowShopData && nowShopData->pool.Count() == kSlots;
  game.runeShopPanel->Greet(fixedStock, [this] {
    game.runes->TriRuneEvent(RuneEvent::进入商店时);
    // A rune may have paid out or granted a free refresh.
    game.runeShopPanel->RefreshPrices();
  });
}

void RuneShop::Close() {
  StatisticsCollector::RecordExitMenu(VT_GlobalStage::runeShop, ShopSubStage(game));
  SetClickable(game.runeShopPanel->root_shop, false);
  game.runeShopPanel->shop_spine_boss->Play("Stand");
  // The raised chance ends with this visit; without the reset it would carry over to the next
  // shop.
  game.run->exValDic.Set(ExVal::小菠萝商店额外高级饰品出现概率, 0);
  game.popups->MakeSceneSwitch(1, [this] {
    game.runeBar->root_runeGroupCtn->SetActive(true);
    game.runeShopPanel->DestroyShop();
    // Takes the tile and clears the field in one step, so that the field is already empty while
    // the tile's event runs. There may be no tile, and then no event is triggered.
    const MapTilePtr tile = std::exchange(game.map->nowNpcGridData, nullptr);
    if (tile) game.tileEvents->TriMapPointKeyEvent(tile, false);
    StoreUse();
  });
  game.sound->Bgm_Resume(BgmType::MapBgm);
  game.sound->Bgm_Pause(BgmType::Others);
  if (game.run->nowFightStageId == kFirstFight) LeaveFirstShop();
}

/// The opening goes on: the first map builds itself while the camera travels along it.
void RuneShop::LeaveFirstShop() {
  const bool isBoss = game.run->NowStageData()->isBoss;
  game.drops->ReturnMainTown(false);
  game.map->clickBlock = true;
  game.cutCommands->camZoomRel(-8, 0);
  // The delays below all count from now. The tilt starts at 0.5 seconds and takes 7.5, so it ends
  // at 8, when the last delay gives the map back to the player.
  DoDelay(game.node, 0.5f, [this] {
    game.map->MapBuildAni(1, true, false);
    game.cutCommands->camSetMapFollowCellHL(11, 10, 2);
    game.cutCommands->camZoomRel(12, 2);
    TiltAndReturn(game.roots->stageCam->node);
  });
  // The flag was read at the start of the method and is carried by value, so this later call does
  // not depend on the stage of that moment.
  DoDelay(game.node, 1, [this, isBoss] { game.runes->TriRuneEvent(RuneEvent::战斗结束, isBoss); });
  DoDelay(game.node, 7.5f, [this] {
    game.cutCommands->camSetMapFollowCellHL(7, 0, 0.3f);
    game.cutCommands->camZoomRel(-4, 0.3f);
  });
  DoDelay(game.node, 8, [this] {
    game.map->clickBlock = false;
    game.cutCommands->camResetMapFollow();
    StartWalkLesson(game);
  });
}

void RuneShop::RefreshShop(bool refreshRune, bool fromRefreshBtn) {
  // The keeper's gesture starts the refresh: its draw comes before those of the offers that a pool gives.
  const char* gesture = PickGesture("Idle-2", "Idle-3");
  Log::Info("回放：刷新饰品={}", game.run->seedOffset);
  if (refreshRune) {
    // Without a roll, the ids already in `nowShopSelling` stay and only the runes and prices are
    // built anew.
    nowShopSelling = DrawOffers();
    StoreStock();
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    const int id = nowShopSelling[slot];
    // An empty slot, a sold one and an id that the data does not know all end as a null rune with
    // price 0.
    const bool known = id > 0 && game.data->id2RuneDataDic.Contains(id);
    nowSellingRuneData[slot] = known ? std::make_shared<Rune>(id, RuneType::通用饰品) : nullptr;
    nowSellingRunePrice[slot] = known ? nowSellingRuneData[slot]->Data().price : 0;
  }
  // Runs after the prices are set and before they are shown, so that a rune can still change them.
  game.runes->TriRuneEvent(RuneEvent::刷新商店时, fromRefreshBtn);
  game.runeShopPanel->ShowOffers(refreshRune, gesture);
  Log::Info("回放：刷新商店结束={}", game.run->seedOffset);
}

void RuneShop::StoreStock() const {
  // The tile of an event that opened the shop has a text of its own to keep.
  const MapTilePtr& tile = game.map->nowNpcGridData;
  if (!tile || tile->type != MapEventType::商店) return;
  // Keeps the text before the first # and replaces the rest, so old stock does not pile up. With
  // ids 12, 0 and -1 after two refreshes, "a" becomes "a#12_0_-1_2".
  tile->spInfo =
      Format("{0}#{1}_{2}", Split(tile->Info(), '#')[0], Join(nowShopSelling, "_"), game.run->tempRefreshCount);
}

bool RuneShop::HasOffer(int slot) const { return nowSellingRuneData[slot] && nowShopSelling[slot] != kSold; }

bool RuneShop::Offers(RuneRare rare) const {
  // Sold and empty slots hold null and do not count.
  return nowSellingRuneData.Any([rare](const RunePtr& rune) { return rune && rune->Data().rare == rare; });
}

int RuneShop::UsableMoney() const {
  const RunState& run = *game.run;
  // The note goes before the blessing and their credits do not add up: 20 coins and a note of 50
  // give 70, with or without GoodName.
  if (const RunePtr note = run.GetPlayerRuneWithId(Number(Accessory::CreditNote))) {
    return run.dungeonMoney + ParseInt(note->Data().args[0]);
  }
  const GiftRunePtr goodName =
      run.nowGiftRuneList.Find([](const GiftRunePtr& gift) { return gift->Is(Blessing::GoodName); });
  return run.dungeonMoney + (goodName ? ParseInt(goodName->Data().Args[0]) : 0);
}

int RuneShop::runeRefreshModify() const {
  return -kHagglingDiscount *
         game.run->nowRuneList_Tali.CountIf([](const RunePtr& rune) { return rune->Is(Accessory::HagglingCharm); });
}

int RuneShop::RefreshPrice() const {
  if (game.run->freeRefreshShopCount > 0) return 0;
  const int surcharge = game.run->tempRefreshCount * game.data->gamedata_shopRefreshPriceTex;
  // Each paid refresh raises the next price. With a base of 50, a step of 20, three paid refreshes
  // and one charm it is 50 + 60 - 10 = 100. Many charms can bring it down to 0 but not below.
  return std::max(0, game.data->gamedata_shopRefreshPrice + surcharge + runeRefreshModify());
}

/// Shows the player why not.
bool RuneShop::MayBuy(int slot) const {
  const RunState& run = *game.run;
  // Money is checked before room, so the player gets one refusal at a time. The slot must hold an
  // offer, which the caller has checked.
  if (UsableMoney() < nowSellingRunePrice[slot]) {
    game.runeShopPanel->RefuseForMoney(slot);
    return false;
  }
  const bool isArti = IsAccessory(*nowSellingRuneData[slot]);
  // The two kinds of rune have separate limits: a full accessory bar does not stop the purchase of
  // a talisman.
  const bool hasRoom = isArti ? run.nowRuneList.Count() < run.RuneAountMax()
                              : run.nowRuneList_Tali.Count() < RunState::RuneAountMax_Tali();
  if (!hasRoom) game.runeShopPanel->RefuseForRoom(slot, isArti);
  return hasRoom;
}

void RuneShop::OnClickShopRuneItemBuyButton(int index) {
  if (game.runeShopPanel->shop_buyAning || !HasOffer(index)) return;
  const bool replaying = game.replay->playingBack;
  // Playback skips the check, so a recorded purchase is neither refused nor answered with a hint.
  // It also takes the price from the rune's data instead of the slot.
  if (!replaying && !MayBuy(index)) return;

  // Held here because the slot is cleared below, while the panel still needs the rune for its
  // animation.
  const RunePtr rune = nowSellingRuneData[index];
  const int price = replaying ? rune->Data().price : nowSellingRunePrice[index];
  game.run->AddMoney(-price);
  game.run->AddRune(rune, true);
  nowSellingRuneData[index] = nullptr;
  nowShopSelling[index] = kSold;
  // The tile gets its new stock before the run is stored, so that the sold slot is part of what is
  // saved.
  StoreStock();
  StoreUse();
  game.runeShopPanel->ShowPurchase(index, *rune, price);
}

void RuneShop::OnClickRefreshButton() {
  if (game.runeShopPanel->shop_buyAning) return;
  // Read before the counters change, because both the free refreshes and the paid count enter into
  // it.
  const int price = RefreshPrice();
  if (UsableMoney() < price) return game.runeShopPanel->RefuseRefresh();

  RunState& run = *game.run;
  ++run.totalValDic.GetOrAdd(TotalVal::总刷新商店数);
  // A free refresh is used up first and does not raise the price of later ones.
  if (run.freeRefreshShopCount > 0) {
    --run.freeRefreshShopCount;
  } else {
    ++run.tempRefreshCount;
  }
  // Runes may change what is really taken, after the check against the plain price. A result of 0
  // or less takes nothing.
  const int charge = game.runes->TriRuneCul(RuneCul::商店刷新金币, price);
  game.achieve->AddAchieveData(AchieveType::累计在饰品店中刷新商品X次, 1);
  if (charge > 0) run.AddMoney(-charge);
  RefreshShop(true, true);
  StoreUse();
  PlaySfx(Offers(RuneRare::神话) ? "event:/sfx/sfx_ui_store_refreshGold" : "event:/sfx/sfx_ui_store_refresh");
  game.runeShopPanel->ShowRefresh(charge);
}

void RuneShop::OnClickSellRune() {
  if (!game.runeShopPanel->root_shop || sellAning) return;
  // Taken before the description box closes, since the box is what names the rune to sell.
  const RunePtr rune = game.runeDetail->nowDescRune;
  const Ref<Node> barSlot = game.runeShopPanel->BarSlotOf(rune);
  game.runeDetail->OpenRuneDesc(false);
  // A rune without a slot in either bar is not sold; only its box has closed.
  if (!barSlot) return;

  // Blocks a second sale until FinishSale clears it, because the rune stays in the run while the
  // animation plays.
  sellAning = true;
  game.runeBar->nowShowingRuneIndex = -1;
  PlaySfx("event:/sfx/sfx_ui_click_sell");
  game.achieve->AddAchieveData(AchieveType::累计卖出饰品总数达到X件, 1);
  BlockAccessorySlots(*game.runeBar, true);
  game.runeShopPanel->ShowSale(barSlot, [this, rune] { FinishSale(rune); });
}

void RuneShop::FinishSale(const RunePtr& rune) {
  // The price is fixed before any rune reacts to the sale, so those reactions do not alter what is
  // paid.
  const int amount = rune->Price_sell();
  game.run->AddMoney(amount);
  game.runeShopPanel->ShowIncome(amount);
  BlockAccessorySlots(*game.runeBar, false);
  for (const RunePtr& held : game.run->NowAllRuneList()) held->TriRuneEvent(RuneEvent::出售其他饰品时);
  game.run->DropRune(rune);
  // The sold rune hears of its own sale after it has left the run; the caller's pointer keeps it
  // alive until then.
  rune->TriRuneEvent(RuneEvent::被出售时);
  sellAning = false;
  // Comes after the events, which may have changed the money or the prices; the run is stored
  // last, with all of that in it.
  game.runeShopPanel->RefreshPrices();
  StoreUse();
}

void RuneShop::StoreUse() const {
  // The opening's shop has no cell: what it sold is stored with the opening gone on past it.
  if (game.run->nowFightStageId == kFirstFight) return StoreOpeningStep(game, OpeningStep::walk, "商店交易");
  SaveShopUse(game);
}

}  // namespace quennet
