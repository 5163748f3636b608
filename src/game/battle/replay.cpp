/*
 * Replays recorded steps by calling the handlers and buttons that a player's input would reach.
 * UpdatePlayBack is the clock: it waits out the last step, holds back while damage is performed or
 * a needed hand is being drawn, and passes the next step to InvokePlaybackAction, which sets the
 * recorded seed offset and picks the handler. Several handlers first check that their screen is
 * open, and log an error if not. Some go on through delays, which PlayBackData::WaitTime has to
 * outlast.
 */
#include "game/battle/replay.h"

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "base/text.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/damage_performance.h"
#include "game/battle/hand.h"
#include "game/battle/mid_bar.h"
#include "game/battle/summary.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/card_data.h"
#include "game/events/event_choices.h"
#include "game/events/event_flow.h"
#include "game/runes/card_rune.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/shops/card_select.h"
#include "game/shops/rune_shop.h"
#include "game/shops/rune_shop_panel.h"
#include "game/shops/weapon_shop.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

/// A move of an accessory is written as from * this + to.
constexpr int kMoveBase = 1000;
// The time between two simulated presses. PlayBackData::WaitTime relies on this length, so the two
// have to change together.
constexpr float kPressDelay = 0.5f;

/// What a step gains or loses.
enum class ItemKind {
  // The values are part of a recorded step, from 0 for 金币 to 3 for 附魔卡牌, so the order must stay.
  金币,      // money
  饰品,      // accessory
  祝福,      // blessing
  附魔卡牌,  // enchanted card
};

}  // namespace

Replay::Replay(GameMain& game) : Topic(game) { Bind(root_playBack, "root_playBack"); }

void Replay::AddPlayBack(PlayBackType type, int seed, List<int> integers) {
  // Without this test, a handler called by the replay could add steps to the list that is being
  // played.
  if (!playingBack) playbackList.Add({type, seed, std::move(integers)});
}

void Replay::UpdatePlayBack(float dt) {
  // The countdown stands still during a damage performance, which therefore uses up none of the
  // wait.
  if (!playingBack || game.performance->inDmgPerformProgress) return;
  playBackCounting -= dt;
  if (playBackCounting > 0) return;
  // Tested after the countdown, so the last step also gets its full time.
  if (playBackIndex >= playbackList.Count()) {
    playingBack = false;
    root_playBack->SetActive(false);
    return;
  }

  const PlayBackData step = playbackList[playBackIndex];
  const bool needsHand = step.pType == PlayBackType::出牌 || step.pType == PlayBackType::换牌;
  // The index has not moved, so the same step is tried again at the next update.
  if (needsHand && game.hand->drawingCard) return;
  Guard([&] { InvokePlaybackAction(step); });
  // The counter is at or below zero here unless the step itself raised it, and a longer wait set
  // that way is kept. The hand is counted after the step has run.
  playBackCounting = std::max(playBackCounting, step.WaitTime(game.run->HandCardsNum()));
  ++playBackIndex;
}

void Replay::InvokePlaybackAction(const PlayBackData& step) {
  const List<int>& values = step.intList;
  Log::Info("{}/{}：回放={}：{}：{}{}", playBackIndex, playbackList.Count(), game.run->seedOffset, step.TypeName(),
            step.recordSeed, step.HasIntegers() ? " | (" + Join(values, ", ") + ")" : "");
  // Set before the handler runs, so that its random draws start from the recorded offset. The log
  // above still shows the offset that the replay had reached; a difference between the two tells
  // where it left the recording.
  game.run->seedOffset = step.recordSeed;

  using enum PlayBackType;
  switch (step.pType) {
    case 开始战斗:
      if (!IsShopOpen()) return Log::Info("回放错误！商店未激活");
      inShopWeapon = true;
      break;
    case 出牌:
    case 换牌: return PressCards(step);
    case 离开结算: return LeaveSummary();
    case 获得道具: return GainItem(values);
    case 失去道具: return LoseItem(values);
    case 刷新饰品:
    case 进入饰品店:
      if (RequireShop()) game.runeShopPanel->btn_refreshShop->onClick.Invoke();
      break;
    case 进入商店:
      if (IsShopOpen()) return Log::Error("回放错误！已进入商店");
      return game.runeShop->OpenShop(true);
    case 进入武器店:
      if (RequireShop() && std::exchange(inShopWeapon, true)) Log::Info("回放错误！已在武器店");
      break;
    case 触发强化选择: return OfferPowerUp(values[0]);
    case 选择对应强化: return ChoosePowerUp(values[0]);
    case 购买神秘宝箱:
      if (RequireShop() && !PressPowerUp(values[0])) Log::Error("回放错误！购买宝箱失败");
      break;
    case 改变饰品顺序: return ReorderRunes(values);
    case 触发事件: return game.events->OpenEvent(true, values[0]);
    case 事件继续: return game.events->EventNext();
    case 事件选项: {
      const EventChoices& choices = *game.eventChoices;
      return (values[0] == 0   ? choices.event_btn_left
              : values[0] == 1 ? choices.event_btn_right
                               : choices.event_btn_mid)
          ->onClick.Invoke();
    }
  }
}

// The shop's root may be null, which counts as closed.
bool Replay::IsShopOpen() const {
  const Ref<Node> shop = game.runeShopPanel->root_shop;
  return shop && shop->IsActiveSelf();
}

bool Replay::RequireShop() const {
  if (!IsShopOpen()) Log::Error("回放错误！未进入商店");
  return IsShopOpen();
}

void Replay::PressCards(const PlayBackData& step) {
  if (IsShopOpen()) return Log::Error("回放错误！未进入战斗");
  // Holds its own copy of the ids, because the step is a local of UpdatePlayBack and is gone when
  // the delay ends.
  const auto pressCards = [this, ids = step.intList] {
    for (const int id : ids) game.hand->OnClickHandCard(id);
  };
  // Playing selects the cards after half a second and presses the button after one. Changing
  // selects them at once and presses the button after half a second.
  if (step.pType == PlayBackType::出牌) {
    DoDelay(game.node, kPressDelay, pressCards);
    DoDelay(game.node, 2 * kPressDelay, [this] { game.midBar->btn_playCard->onClick.Invoke(); });
  } else {
    pressCards();
    DoDelay(game.node, kPressDelay, [this] { game.midBar->btn_changeCard->onClick.Invoke(); });
  }
}

void Replay::LeaveSummary() {
  const Ref<Node> summary = game.summary->root_summary;
  if (!summary || !summary->IsActiveSelf()) return Log::Error("回放错误！战斗尚未结束");
  summary->Get<Button>("btn")->onClick.Invoke();
}

// The integers are kind, value, element, weapon and card rune, so 3, 12, 1, 2, 7 is an enchanted
// card with value 12, element 1, weapon 2 and card rune 7. CardData takes the weapon before the
// element.
void Replay::GainItem(const List<int>& item) {
  const int value = item[1];
  switch (static_cast<ItemKind>(item[0])) {
    case ItemKind::金币: return game.run->AddMoney(value, true);
    case ItemKind::饰品:
      // An accessory on sale is bought through the shop's own handler; otherwise it is given
      // directly.
      if (!BuyRune(value)) game.run->AddRune(std::make_shared<Rune>(value, RuneType::通用饰品), true);
      break;
    case ItemKind::祝福: game.run->AddGiftRune(std::make_shared<GiftRune>(value, GiftRune::RuneType::祝福)); break;
    case ItemKind::附魔卡牌: {
      const auto card = std::make_shared<CardData>(value, static_cast<CardWeaponType>(item[3]),
                                                   static_cast<CardElementType>(item[2]));
      card->AddCardRune(std::make_shared<CardRune>(item[4]));
      return game.run->AddNewCard(card, true);
    }
  }
}

bool Replay::BuyRune(int id) {
  bool bought = false;
  // The shop and its list are read again on each pass, so a purchase that closes the one or
  // shortens the other ends the loop in time.
  for (int slot = 0; IsShopOpen() && slot < game.runeShop->nowShopSelling.Count(); ++slot) {
    if (game.runeShop->nowShopSelling[slot] != id) continue;
    game.runeShop->OnClickShopRuneItemBuyButton(slot);
    bought = true;
  }
  return bought;
}

void Replay::LoseItem(const List<int>& item) {
  const auto kind = static_cast<ItemKind>(item[0]);
  const int value = item[1];
  if (kind == ItemKind::金币) game.run->AddMoney(value, true);
  if (kind == ItemKind::附魔卡牌) game.run->DeleteCard(value);
  if (kind != ItemKind::饰品) return;

  // Goes through a copy of the list, since selling or dropping takes the rune out of the original.
  for (const RunePtr& rune : List<RunePtr>(game.run->nowRuneList)) {
    // The PID tells two accessories with the same id apart.
    if (rune->id != value || rune->PID != item[2]) continue;
    if (IsShopOpen()) {
      // OnClickSellRune takes no argument, so the rune and its place must be set first, as if the
      // player had opened its details.
      game.runeDetail->nowDescRune = rune;
      game.runeBar->nowShowingRuneIndex = game.run->nowRuneList.IndexOf(rune);
      game.runeShop->OnClickSellRune();
    } else {
      game.run->DropRune(rune);
    }
  }
}

// The answer says that the type was on sale and was clicked, not that the purchase went through.
bool Replay::PressPowerUp(int type) {
  const int slot = game.weaponShop->nowSellingPowerUpData.IndexOf(static_cast<PowerUpType>(type));
  if (slot >= 0) game.weaponShop->OnClickPowerUpItem(slot);
  return slot >= 0;
}

void Replay::OfferPowerUp(int type) {
  if (IsShopOpen() && PressPowerUp(type)) return;
  // Opened directly when the shop cannot offer it, so that a following 选择对应强化 step finds its
  // panel. The log then tells which condition was missing.
  game.cardSelect->OpenCardSelect(true, static_cast<PowerUpType>(type));
  Log::Info("{}", IsShopOpen() ? "回放错误：未找到对应强化选择" : "回放错误：未进入商店");
}

void Replay::ChoosePowerUp(int index) {
  const Ref<Node> panel = game.cardSelect->root_cardSelect;
  if (!panel || !panel->IsActiveSelf()) return Log::Info("回放错误：未进入卡牌选择");
  if (index < 0) return game.cardSelect->OnClickCardSelectSkip();
  game.cardSelect->OnClickCardSelect(index);
  // Confirmed one second later, within the two that WaitTime gives this step.
  DoDelay(game.node, 1, [this] { game.cardSelect->OnClickCardSelectConfirm(); });
}

void Replay::ReorderRunes(const List<int>& moves) {
  game.runeBar->OpenRuneEditMode(true);
  float delay = kPressDelay;
  for (const int move : moves) {
    // A move of 2005 goes from place 2 to place 5. It refers to the order that the earlier moves
    // left, so they must run one after another as recorded.
    DoDelay(game.node, delay, [this, move] { game.runeBar->SwitchRunePos(move / kMoveBase, move % kMoveBase); });
    delay += kPressDelay;
  }
  DoDelay(game.node, delay, [this] { game.runeBar->OpenRuneEditMode(false); });
}

}  // namespace quennet
