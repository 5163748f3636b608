/*
 * Runs the choose-one panel from opening it to applying the pick. Open builds the node if there is
 * none, has BuildOptions fill the options and fades the panel in. Clicks on cards then move
 * nowCardSelectIndex, which points into the options and the slots alike. Skip and confirm first
 * lock the panel through Decide, play their animations and then call OpenCardSelect(false). Close
 * applies the option at that index after the fade-out, so the index has to stay as it is until
 * then, and -1 applies nothing.
 */
#include "game/shops/card_select.h"

#include "engine/ui/controls.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/anchor_button.h"
#include "game/battle/card_views.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/static_config.h"
#include "game/events/event_flow.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"
#include "game/shops/rune_shop.h"
#include "game/shops/shop_helpers.h"
#include "game/shops/weapon_shop.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

/// The column whose sides the buttons slide in from, on a screen at least as wide.
constexpr float kButtonColumnWidth = 15;

}  // namespace

// These four look the button up on each call, so they need root_cardSelect to be set.
Ref<Node> CardSelect::btn_cardSelect_skip() const { return root_cardSelect->Find("sides/Btn_skip"); }
Ref<Node> CardSelect::btn_cardSelect_checkDeck() const { return root_cardSelect->Find("sides/Btn_checkDeck"); }
Ref<Node> CardSelect::btn_cardSelect_cancel() const { return root_cardSelect->Find("sides/Btn_cancel"); }
Ref<Node> CardSelect::btn_cardSelect_confirm() const { return root_cardSelect->Find("sides/Btn_confirm"); }

std::string CardSelect::GetCardSelectTitle(bool selected) const {
  // The question asked before a choice and the one after it differ by a "2" on the key:
  // "cs_newCard" turns into "cs_newCard2".
  const auto title = [selected](const std::string& key) { return Tr(selected ? key + "2" : key); };
  switch (nowPowerUpType) {
    case PowerUpType::牌型: return title("cs_lvUpSkill");
    case PowerUpType::升卡: return title("cs_lvUpCard");
    case PowerUpType::造卡: return title("cs_newCard");
    case PowerUpType::减卡: return title("cs_deleteCard");
    case PowerUpType::附魔: return title("cs_cardTag");
    default: return "";
  }
}

void CardSelect::OpenCardSelect(bool open, PowerUpType selectType, int fromRune) {
  if (open) {
    Open(selectType, fromRune);
  } else if (root_cardSelect) {
    Close();
  }
}

// A resize can come while no panel is open, hence the check. InitCardSelect calls this too, so a
// new panel starts out fitted.
void CardSelect::FitToScreen() {
  if (!root_cardSelect) return;
  root_cardSelect->Find("cardGroup")->SetScale(game.screenFit->CappedScale());
  // On a wide screen the buttons keep near the cards rather than at its far edges.
  root_cardSelect->Find("sides")->sizeDelta.x = std::min(game.roots->uiRoot->Size().x, kButtonColumnWidth);
}

void CardSelect::InitCardSelect() {
  root_cardSelect = MakeShopPanel(game, "UI/Panel/CardSelect");
  FitToScreen();
  cardSelectItemList.Clear();
  for (const Ref<Node>& slot : root_cardSelect->Find("cardGroup")->Children()) {
    // Each handler keeps the slot's place among its siblings, and that number is used as the index
    // into the options. The slots must therefore keep their order under "cardGroup".
    cardSelectItemList.Add({slot, [this, index = slot->SiblingIndex()] { OnClickCardSelect(index); }});
  }
  OnClick(btn_cardSelect_skip(), "btn", [this] { OnClickCardSelectSkip(); });
  OnClick(btn_cardSelect_checkDeck(), "btn", [this] { OnClickCardSelectCheckDeck(); });
  OnClick(btn_cardSelect_cancel(), "", [this] { OnClickCardSelectCancel(); });
  OnClick(btn_cardSelect_confirm(), "", [this] { OnClickCardSelectConfirm(); });

  const Ref<Node> redraw = OnClick(root_cardSelect, "Btn_refresh", [this] { OnClickRedraw(); })->node;
  SetText(redraw, "tmp", Tr("cardSelect_refresh") + " " + PriceText(game.data->gamedata_cardSelectRefreshPrice));
  SetText(redraw, "Money/tmp", std::to_string(game.run->dungeonMoney));
  // Both flags are reset when a panel is built, not at each Open, so a redraw or a decision counts
  // for as long as this panel lives.
  redrawn = decided = false;
}

void CardSelect::Open(PowerUpType selectType, int fromRune) {
  if (!root_cardSelect) {
    InitCardSelect();
    // Read just when the panel is built, before the next line hides the bar. Read again on a
    // second Open, it would find the bar already hidden and Close would leave it so.
    breforceCardSelect = game.runeBar->root_runeGroupCtn->IsActiveSelf();
  }
  game.runeBar->root_runeGroupCtn->SetActive(false);
  nowPowerUpType = selectType;
  // BuildOptions starts from one blank option per slot. A redraw skips this step and finds the
  // options on show in the list.
  cardSelectDataList = List<CardSelectData>::Filled(cardSelectItemList.Count());

  SetText(root_cardSelect, "Title", GetCardSelectTitle(false));
  SetText(root_cardSelect, "Kind", "");
  for (const Ref<Node>& button :
       {btn_cardSelect_skip(), btn_cardSelect_checkDeck(), btn_cardSelect_cancel(), btn_cardSelect_confirm()}) {
    SetAnchorBtnShow(button, false);
  }
  Show(root_cardSelect, "Btn_refresh", false);
  // Without the pop animation the slots stay at scale 0, and the callback of the fade-in below
  // makes them grow.
  RefreshCardSelect(false, fromRune);

  FadeIn(root_cardSelect, [this] {
    PopSlotsIn();
    DoShow(Show(root_cardSelect, "Btn_refresh"));
    DoAnchorBtnShowAni(btn_cardSelect_skip(), true);
    DoAnchorBtnShowAni(btn_cardSelect_checkDeck(), true);
  });
}

// Calls Decide for its lock and ignores the answer: after a skip or confirm it is the second call,
// while a close from elsewhere locks the panel here.
void CardSelect::Close() {
  Decide();
  FadeOutAndDestroy(root_cardSelect, [this] {
    game.runeBar->root_runeGroupCtn->SetActive(breforceCardSelect);
    // Elsewhere, as in a fight or an event, the run is stored when that ends.
    const bool fromSmithy = game.weaponShop->root_shop_weapon != nullptr;
    game.weaponShop->OpenWeaponShop(false);
    // Comes before SaveShopUse, so that the change to the deck is made by the time the visit is
    // stored.
    if (nowCardSelectIndex >= 0) Apply(cardSelectDataList[nowCardSelectIndex]);
    if (fromSmithy) SaveShopUse(game);
    ReopenForRunes();
  });
}

// Drops the selection, gets new options and fills the slots from them. Slots beyond the number of
// options are hidden. The shown ones are left at scale 0, so a caller that passes false for
// `withPopAni` must call PopSlotsIn itself.
void CardSelect::RefreshCardSelect(bool withPopAni, int fromRune) {
  nowCardSelectIndex = -1;
  BuildOptions(fromRune);
  for (int i = 0; i < cardSelectItemList.Count(); ++i) {
    CardSelectItemUI& view = cardSelectItemList[i];
    view.transform->SetActive(cardSelectDataList.HasIndex(i));
    if (!cardSelectDataList.HasIndex(i)) continue;
    const CardSelectData& option = cardSelectDataList[i];
    // The same numbers in an option mean a pair type or an element and weapon, and nothing but the
    // panel's type tells which.
    if (nowPowerUpType == PowerUpType::牌型) {
      view.SetInfo(option.Pair());
    } else {
      view.SetInfo(option.Element(), option.Weapon(), option.val3, nowPowerUpType == PowerUpType::造卡);
    }
    view.transform->SetScale(0);
    view.SetNormal();
  }
  if (withPopAni) PopSlotsIn();
}

// The inner call grows each slot from 0 to 1.2, and the outer one brings it back to 1 in 0.05.
void CardSelect::PopSlotsIn() const {
  const Vec2 overshoot(1.2f);
  for (const CardSelectItemUI& view : cardSelectItemList) {
    DoScale(DoScale(view.transform, {0, 0}, overshoot, kTime, kEaseOut), overshoot, {1, 1}, 0.05f);
  }
}

void CardSelect::OnClickCardSelect(int index) {
  if (decided || !cardSelectDataList.HasIndex(index)) return;
  const int previous = nowCardSelectIndex;
  // A click on the chosen card clears the choice: with 2 chosen, a click on 2 gives -1 and a click
  // on 0 gives 0.
  nowCardSelectIndex = index == previous ? -1 : index;
  const bool selected = nowCardSelectIndex >= 0;
  PlaySfx(selected ? game.sound->sfx_cards_ready : "event:/sfx/sfx_battle_card_return");

  for (int i = 0; i < cardSelectDataList.Count(); ++i) {
    CardSelectItemUI& view = cardSelectItemList[i];
    if (!selected) {
      view.SetNormal();
    } else if (i == index) {
      view.SetHover();
    } else {
      view.SetDarken();
    }
    // Every option is written again, so the one that loses the choice also loses its preview of
    // the next level.
    if (nowPowerUpType == PowerUpType::牌型)
      view.RefreshPairTypeTmp(cardSelectDataList[i].Pair(), i == nowCardSelectIndex);
  }
  if (ShowsCardRunes()) DescribeSelection();
  SetText(root_cardSelect, "Kind", ChosenKindLine());
  // The buttons move when a choice appears or goes away. Going from one card to another leaves
  // them where they are.
  if (selected != (previous >= 0)) ShowChoiceButtons(selected);
}

std::string CardSelect::ChosenKindLine() const {
  if (nowCardSelectIndex < 0) return "";
  const CardSelectData& option = cardSelectDataList[nowCardSelectIndex];
  if (nowPowerUpType == PowerUpType::造卡) return StaticConfig::GetNameStr(option.Element(), option.Weapon());
  if (nowPowerUpType != PowerUpType::附魔) return "";
  return Tr("cs_cardTagKind", StaticConfig::GetNameStr(option.Element(), option.Weapon()),
            DeckCountOfKind(option.Element(), option.Weapon()));
}

// A card rune id of 0 stands for no description, both when nothing is chosen and when the chosen
// option carries no rune.
void CardSelect::DescribeSelection() const {
  const int cardRuneId = nowCardSelectIndex < 0 ? 0 : cardSelectDataList[nowCardSelectIndex].val3;
  if (cardRuneId == 0) return game.cardViews->OpenCardDesc(0);
  game.cardViews->OpenCardDesc(CardRune(cardRuneId));
}

void CardSelect::ShowChoiceButtons(bool selected) const {
  SetText(root_cardSelect, "Title", GetCardSelectTitle(selected));
  DoAnchorBtnShowAni(btn_cardSelect_cancel(), selected);
  DoAnchorBtnShowAni(btn_cardSelect_confirm(), selected);
  // After a paid redraw the button stays away, also when the choice is cleared.
  if (!redrawn) Show(root_cardSelect, "Btn_refresh", !selected);
  if (selected) PlaySfx(game.sound->sfx_cards_ready);
}

void CardSelect::OnClickRedraw() {
  const Ref<Button> button = root_cardSelect->Get<Button>("Btn_refresh");
  const int price = game.data->gamedata_cardSelectRefreshPrice;
  // Checked before anything changes, so a refusal leaves the money, the options and the button as
  // they were.
  if (game.runeShop->UsableMoney() < price) {
    ShakeButton(button);
    return Refuse(game, button->node);
  }

  PlaySfx("event:/sfx/stage/store/refresh_stoneCraft");
  game.run->AddMoney(-price);
  SetText(button->node, "Money/tmp", std::to_string(game.run->dungeonMoney));
  ShowHintAbove(game, button->node, "-" + PriceText(price));
  redrawn = true;
  // Switched off at once, since the button remains visible during its press animation and a second
  // click would pay again.
  button->interactable = false;
  PressBounce(button->node, [button] {
    // The panel may be gone by the time the animation ends, and the button with it.
    if (button) ShrinkAway(button->node);
  });
  RefreshCardSelect(true, 0);
  // Paid for at once at the smithy, whose stall stays until the pick is made: a restart keeps the coins spent and
  // offers the job again. Elsewhere the run is stored when the fight or the event ends.
  if (game.weaponShop->root_shop_weapon && !game.events->IsOpen()) game.runSave->SaveBattleFile("商店交易");
}

void CardSelect::OnClickCardSelectCheckDeck() const { game.navigation->OpenConfig(true, ConfigType::deck, false); }

void CardSelect::OnClickCardSelectCancel() {
  game.sound->PlayClick();
  // Clicking the chosen card again is what clears it, so cancelling goes the same way and resets
  // the cards, title and buttons.
  OnClickCardSelect(nowCardSelectIndex);
}

// The exchange sets the flag and returns its old value, so the first call gives true and later
// ones false. That keeps a second skip or confirm from starting another close.
bool CardSelect::Decide() {
  SetClickable(root_cardSelect, false);
  game.cardViews->OpenCardDesc(0);
  return !std::exchange(decided, true);
}

void CardSelect::OnClickCardSelectSkip() {
  if (!Decide()) return;
  // Cancel and confirm are on screen just while a card is chosen, so this test has to come before
  // the index is reset.
  if (nowCardSelectIndex >= 0) {
    DoAnchorBtnShowAni(btn_cardSelect_cancel(), false);
    DoAnchorBtnShowAni(btn_cardSelect_confirm(), false);
  }
  // Close would otherwise apply the card that was selected when the player skipped.
  nowCardSelectIndex = -1;
  for (CardSelectItemUI& view : cardSelectItemList) {
    view.SetNormal();
    DoHide(view.transform);
  }
  PressBounce(btn_cardSelect_skip()->Find("btn"), [this] { OpenCardSelect(false); });
  if (nowPowerUpType == PowerUpType::升卡) game.runes->TriRuneEvent(RuneEvent::跳过卡牌强化);
}

void CardSelect::OnClickCardSelectConfirm() {
  // The index is tested first because Decide locks the panel: a confirm without a choice must
  // leave it usable.
  if (nowCardSelectIndex < 0 || !Decide()) return;
  const Ref<Node> chosen = cardSelectItemList[nowCardSelectIndex].transform;
  for (const CardSelectItemUI& view : cardSelectItemList) {
    if (view.transform != chosen) DoHide(view.transform);
  }
  PressBounce(chosen);
  PlaySfx("event:/sfx/sfx_ui_weapon_upgrade");
  DoAnchorBtnShowAni(btn_cardSelect_cancel(), false);
  // The steps are chained: the click animation ends, the card and the button leave, and then the
  // panel closes. The index is kept throughout, because Close reads it after its own fade-out.
  DoAnchorButtonClickAni(btn_cardSelect_confirm(), [this, chosen] {
    DoHide(chosen);
    DoAnchorBtnShowAni(btn_cardSelect_confirm(), false, true, [this] { OpenCardSelect(false); });
  });
}

}  // namespace quennet
