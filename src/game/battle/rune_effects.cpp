/*
 * Shows runes as they trigger, grow, count down, pay money, arrive and break. Many of these
 * methods also change the run: the flights add or drop the rune when they end, the money methods
 * add the money, and the growth and turn methods update the rune's state even when it has no slot
 * in the bar. The two flights pause the game and use the dark PerformLayer, so their tweens are
 * switched to real time, and EndPause lets the game go on after the layer has faded.
 */
#include "game/battle/rune_effects.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/effects.h"
#include "game/battle/floating_texts.h"
#include "game/battle/game_pause.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/battle/perform_layer.h"
#include "game/battle/score_board.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/data/local_string.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_views.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr float kDarkness = 0.7f;
constexpr float kFlightSeconds = 0.5f;
constexpr int kMoneyPerCoin = 10;

std::string TriggerSound(std::string_view name) { return Format("event:/sfx/rune_sort/trigger/{0}", name); }

// Whether a change shows with one decimal: 0.04 does not, 0.1 does.
bool ShowsInTenths(float delta) { return Round(delta * 10) != 0; }

// A quarter second of delay and half a second of rolling end before the one-second timer in
// ShowGrowth does.
void RollBadge(Ref<Text> badge, float from, float to, NumberRollSign sign) {
  DoNumberRoll(DoDelay(badge->node, 0.25f), from, to, 0.5f, sign);
}

/// `before` is the rune's state before the deltas were added to it. A number that has come back to nothing, as a
/// counter does when its fight ends, rolls down to it and then goes, as it is absent from a slot shown afresh.
void ShowGrowth(const std::shared_ptr<RuneItemUI>& slot, const RunePtr& rune, const RuneState& before, bool damageGrew,
                bool comboGrew) {
  const RuneState& after = rune->runeState;
  const bool hadCombo = before.ex_combo > 0 || before.ex_comboMul > 0;
  // A badge is shown if its number grows now or was there before.
  slot->tmp_exDmg->node->SetActive(damageGrew || before.ex_dmg > 0);
  slot->tmp_exCombo->node->SetActive(comboGrew || hadCombo);
  if (!damageGrew && !comboGrew) return;

  if (damageGrew)
    RollBadge(slot->tmp_exDmg, static_cast<float>(before.ex_dmg), static_cast<float>(after.ex_dmg),
              NumberRollSign::add);
  // Compares the states and not the flags, because a combo change too small to show in tenths sets
  // comboGrew but is not added, which leaves nothing to roll.
  if (after.ex_combo != before.ex_combo)
    RollBadge(slot->tmp_exCombo, before.ex_combo, after.ex_combo, NumberRollSign::add);
  if (after.ex_comboMul != before.ex_comboMul)
    RollBadge(slot->tmp_exCombo, before.ex_comboMul, after.ex_comboMul, NumberRollSign::mul);
  slot->spine_ex->node->SetActive(true);
  slot->Show(true);
  // Holds the rune weakly, so that the timer does not keep a dropped rune alive.
  DoDelay(slot->transform, 1, [slot, held = std::weak_ptr<Rune>(rune)] {
    slot->Show(false);
    const RunePtr rune = held.lock();
    // The rune may have gone by now, or the slot may show another one, whose badges must be left
    // alone.
    if (!rune || Game().runeBar->GetRuneUiItem(rune) != slot) return;
    // Reads the present state, since the rune may have changed again within the second.
    const RuneState& now = rune->runeState;
    const bool hasCombo = now.ex_combo > 0 || now.ex_comboMul > 0;
    if (now.ex_dmg <= 0) slot->tmp_exDmg->node->SetActive(false);
    if (!hasCombo) slot->tmp_exCombo->node->SetActive(false);
    if (now.ex_dmg == 0 && !hasCombo) slot->spine_ex->node->SetActive(false);
  });

  if (damageGrew && comboGrew) {
    PlaySfx(TriggerSound("comboNDmg"));
    slot->spine_ex->Play("Play-3");
  } else if (damageGrew) {
    PlaySfx(TriggerSound("dmg"));
    // The choice of animation depends on whether the other number was already there.
    slot->spine_ex->Play(hadCombo ? "Play-1-2" : "Play-1");
  } else {
    PlaySfx(TriggerSound("combo"));
    slot->spine_ex->Play(before.ex_dmg < 1 ? "Play-2" : "Play-2-2");
  }
}

float Share(int turns, int allTurns) {
  // A total of zero turns gives 0 instead of a division by zero.
  return allTurns > 0 ? static_cast<float>(turns) / static_cast<float>(allTurns) : 0;
}

void ShowCounter(Ref<Image> mask, Color color, float fill, Ref<Skeleton> counter, Ref<Text> number, int turns) {
  mask->node->SetActive(true);
  mask->color = color.WithAlpha(0.5f);
  mask->fillAmount = fill;
  counter->node->SetActive(true);
  counter->Play("Play");
  number->text = std::to_string(turns);
}

/// The picture that flies to or from the bar, as large as the bar's icons.
Ref<Node> ShowFlyingRune(GameMain& game, const Rune& rune) {
  const Ref<Node> layer = game.performLayer->root;
  // A copy of the layer's hidden template. The caller has to place it and destroy it.
  const Ref<Node> picture = Instantiate(layer->Find("img"), layer);
  picture->SetActive(true);
  picture->Get<Image>()->sprite = rune.Data().img;
  // Measured in the layer's own space, so the picture matches the icon even if the bar is scaled
  // differently. The bar needs at least one slot.
  picture->sizeDelta = game.runeBar->runeItemList[0]->icon->node->BoundsIn(*layer).size;
  return picture;
}

// The game resumes when the fade has ended, not when it starts.
void EndPause(GameMain& game) {
  game.performLayer->Leave([&game] { game.pause->Resume(); });
}

}  // namespace

void RuneEffects::MakeRuneGetEffectedVfx(const RunePtr& rune, bool refreshInfo) {
  const auto slot = game.runeBar->GetRuneUiItem(rune);
  // Without a slot the sound and the log are left out too, unlike for a gift rune, whose sound
  // plays anyway.
  if (!slot) return;
  const bool grand = rune->Data().rare == RuneRare::神话 || rune->Data().rare == RuneRare::传说;
  const Ref<Node> glow = game.effects->MakeNormalVfx(
      slot->transform->Position(), grand ? game.effects->vfx_runeEffected : game.effects->vfx_runeEffected_L);
  glow->SetParentKeepingWorld(grand && slot->showBg->node->IsActiveSelf() ? slot->showBg->node : slot->bgRoot);
  // Keeping the world transform adjusts the local scale to the new parent; setting it back to 1
  // lets the glow take the slot's size.
  if (grand) glow->SetScale(1);
  PlaySfx(game.sound->sfx_buff_effect);
  Log::Info("小计：触发了【{}({})】（排序 = {}）。", Tr(rune->Data().title), rune->id, slot->index);
  if (refreshInfo) slot->SetInfo(rune);
}

void RuneEffects::MakeGiftRuneGetEffectedVfx(const GiftRunePtr& giftRune) {
  if (const auto slot = game.runeBar->GetGiftRuneUiItem(giftRune)) {
    game.effects->MakeNormalVfx(slot->transform->Position(), game.effects->vfx_runeEffected_L);
  }
  PlaySfx(game.sound->sfx_buff_effect);
}

void RuneEffects::RuneGetVfx(RunePtr rune) {
  // With a full bar the rune is not added at all, and the game is not paused.
  if (game.run->nowRuneList.Count() >= game.run->RuneAountMax()) return;
  game.pause->Pause();
  game.performLayer->Enter(kDarkness, [this, rune] {
    const auto& slots = game.runeBar->runeItemList;
    // The rune is not in the list yet, so the count is the index of the next free slot: with three
    // runes it flies to index 3. The index is held to the last slot.
    const Vec3 to = slots[std::min(game.run->nowRuneList.Count(), slots.Count() - 1)]->icon->node->Position();
    const Vec3 from(0, game.hand->drawCardDeck->LocalPosition().y, 0);
    const Ref<Node> picture = ShowFlyingRune(game, *rune);
    picture->SetPosition(from);
    SwitchRealTimeUpdate(DoMoveWorld(picture, from, to, kFlightSeconds, EaseType::Decelerate, [this, rune, picture] {
      Destroy(picture);
      EndPause(game);
      // Added when the picture has landed, so that the bar does not show the rune twice. The layer
      // has just begun to fade, so this comes before the resume.
      game.run->AddRune(rune, true);
    }));
  });
}

void RuneEffects::RuneBreakVFX(RunePtr rune) {
  game.pause->Pause();
  game.performLayer->Enter(kDarkness, [this, rune] {
    const auto slot = game.runeBar->GetRuneUiItem(rune);
    // A rune without a slot flies from the first slot's place.
    const Ref<Image> icon = (slot ? slot : game.runeBar->runeItemList[0])->icon;
    // Hidden while its picture flies. It is enabled again before the rune is dropped, as the slot
    // may go on to show another rune.
    if (slot) icon->SetEnabled(false);
    const Ref<Node> picture = ShowFlyingRune(game, *rune);
    picture->SetPosition(icon->node->Position());
    SwitchRealTimeUpdate(DoMove(picture, picture->LocalPosition(), {0, 0, 0}, kFlightSeconds, EaseType::Decelerate,
                                [this, rune, picture, icon] {
                                  Destroy(picture);
                                  // The flight ended at the layer's centre, so the burst is placed
                                  // there.
                                  game.performLayer->Shatter({0, 0});
                                  NameTheBrokenRune(*rune);
                                  icon->SetEnabled(true);
                                  SwitchRealTimeUpdate(DoDelay(game.node, 1, [this] { EndPause(game); }));
                                  game.run->DropRune(rune);
                                }));
  });
}

// The picture is as small as the bar's icons, and breaks in a burst: its name, over the burst on the dark layer,
// tells the player which rune is gone, such as the one that the Hungry Idol eats at a fight's start.
void RuneEffects::NameTheBrokenRune(const Rune& rune) {
  constexpr float kOverBurst = 1.5f;
  constexpr float kHeldSeconds = 1;
  constexpr float kFadeSeconds = 0.5f;
  const Ref<Text> name = game.floatingTexts->MakeTempFont({0, kOverBurst}, Tr(rune.Data().title));
  name->node->SetParentKeepingWorld(game.performLayer->root);
  // As wide as the text needs, but kept within the width of the screen's root.
  name->node->sizeDelta.x = std::min(name->PreferredWidth(), game.roots->uiRoot->sizeDelta.x - 1);
  const Ref<Node> node = name->node;
  // One second of holding and half a second of fading take as long as the delay in RuneBreakVFX
  // and the layer's fade after it.
  SwitchRealTimeUpdate(DoDelay(node, kHeldSeconds, [name, node] {
    SwitchRealTimeUpdate(DoGraphicAlpha(name, 1, 0, kFadeSeconds, EaseType::Linear, [node] { Destroy(node); }));
  }));
}

void RuneEffects::MakeGiftRuneBreakVfx(GiftRunePtr giftRune) {
  if (const auto slot = game.runeBar->GetGiftRuneUiItem(giftRune)) slot->icon->Play("Destroy");
  PlaySfx(game.sound->sfx_buff_effect);
  game.runeBar->DropGiftRune(std::move(giftRune), false);
  // The bar is refreshed half a second later, which gives the Destroy animation time to show.
  DoDelay(game.node, 0.5f, [this] { game.runeBar->RefreshGiftRuneItem(); });
}

void RuneEffects::MakeRuneGetMoneyVfx(const RunePtr& rune, int money) {
  // Added before the display is chosen, so the money counts on each path below.
  game.run->AddMoney(money);
  const auto slot = game.runeBar->GetRuneUiItem(rune);
  const bool inBattle = static_cast<bool>(game.roots->stage_fight);
  // In the rune shop the hero stands behind its wares, so the money shows at the purse.
  if (!inBattle && game.runeShopPanel->root_shop) {
    PlaySfx(TriggerSound("coin"));
    return game.runeShopPanel->ShowIncome(money);
  }
  constexpr float kOnMapScale = 1.5f;
  // The label starts this far below the point that it is given, and rises from there.
  constexpr float kLabelDrop = 1.5f;
  const Vec2 start = game.heroHp->ClearOfHisHead(Vec2(game.heroHp->PlayerUiPos()), kOnMapScale);
  // Raised by the label's drop, so that the label starts at the point clear of his head.
  const Vec3 overHero(start + Vec2(0, kLabelDrop), 0);
  const Vec3 source = slot ? slot->transform->Position() : overHero;
  // In a fight the label and the coins share the slot. On the map the label stands over the hero,
  // larger, while the coins still come from the slot.
  const Ref<Text> label = ShowMoney(inBattle ? source : overHero, source, money);
  if (!inBattle) label->node->SetScale(kOnMapScale);
}

void RuneEffects::MakeGiftRuneGetMoneyVfx(const GiftRunePtr& giftRune, int money) {
  game.run->AddMoney(money);
  const auto slot = game.runeBar->GetGiftRuneUiItem(giftRune);
  const Vec3 source = slot ? slot->transform->Position() : game.heroHp->PlayerUiPos();
  ShowMoney(source, source, money);
}

Ref<Text> RuneEffects::ShowMoney(Vec2 at, Vec3 coinsFrom, int money) {
  game.effects->MakeNormalVfx(at, game.effects->vfx_runeSell);
  PlaySfx(TriggerSound("coin"));
  // A negative amount brings its own minus sign, so a plus is added from zero upwards.
  const Ref<Text> label =
      game.floatingTexts->MakeRuneEffectFont(at, Format("{0}{1}<sprite=6>", money < 0 ? "" : "+", money), 2);
  label->color = kMoneyColor;
  // One coin for each ten begun: 25 drops three, at 25, 15 and 5 left. Zero or less drops none.
  for (int left = money; left > 0; left -= kMoneyPerCoin) game.effects->MakeMoneyDrop(coinsFrom);
  return label;
}

void RuneEffects::MakeCardGetMoneyVfx(int money, int cardId) {
  // A card that has no view in the hand gets no label, but the sound and the money still come.
  if (const CardItemUI* view = game.cardViews->GetHandCardItemWithId(cardId)) {
    const Vec2 at = Vec2(view->transform->Position()) + game.scoreBoard->dp_comboTxt_offset;
    game.floatingTexts->MakeFlyFont(at, Format("+ {0}<sprite=6>", money), kMoneyColor);
  }
  PlaySfx(game.sound->sfx_ui_click_purchase);
  game.run->AddMoney(money);
}

void RuneEffects::MakeRuneAni_upExVal(const RunePtr& rune, int deltaDmg, float deltaCombo, float deltaComboMul) {
  RuneState& state = rune->runeState;
  // Copied before the change, because ShowGrowth rolls the badges from the old numbers to the new.
  const RuneState before = state;
  state.ex_dmg = TruncateToInt(static_cast<double>(state.ex_dmg) + deltaDmg);
  // One of the two is added, and the plain combo goes first: with 0.04 and 0.5 the first is too
  // small to show, so the multiplier grows by 0.5.
  if (ShowsInTenths(deltaCombo)) {
    state.ex_combo += deltaCombo;
  } else if (ShowsInTenths(deltaComboMul)) {
    state.ex_comboMul += deltaComboMul;
  }
  if (const auto slot = game.runeBar->GetRuneUiItem(rune))
    ShowGrowth(slot, rune, before, deltaDmg != 0, deltaCombo != 0 || deltaComboMul != 0);
}

// Shows the turns left and, with withAni, counts one down; true means that the count has just run
// out. A negative total means that the rune has no such counter.
bool RuneEffects::MakeRuneAni_refreshEnableTurn(const RunePtr& rune, bool withAni, bool zeroEnd) {
  RuneState& state = rune->runeState;
  const int all = state.enableTurnAll;
  if (all < 0) return false;
  // A stored count of zero or less stands for a full one, so a counter not yet begun starts at its
  // total.
  const int current = state.enableTurn > 0 ? state.enableTurn : all;
  const auto slot = game.runeBar->GetRuneUiItem(rune);
  if (slot)
    ShowCounter(slot->turnMask, kBlack, Share(current, all), slot->spine_countEnable, slot->tmp_countEnable, current);
  if (!withAni) return false;

  const int next = current - 1;
  // With a total of 3 and one turn left, next is 0: zeroEnd stores the 0, and otherwise the
  // counter starts over at 3. Both return true.
  state.enableTurn = next > 0 || zeroEnd ? next : all;
  if (slot) {
    DoFillAmount(
        slot->turnMask, Share(current, all), Share(next, all), kTime, kEaseOut,
        [slot, shown = std::max(state.enableTurn, 0)] { slot->tmp_countEnable->text = std::to_string(shown); });
  }
  if (next <= 0) PlaySfx(TriggerSound("hourglass"));
  return next <= 0;
}

// Works like the enable counter, but stops at zero instead of starting over. The stored 0 makes a
// later call begin at the full total again.
bool RuneEffects::MakeRuneAni_refreshDisableTurn(const RunePtr& rune, bool withAni) {
  RuneState& state = rune->runeState;
  const int all = state.disableTurnAll;
  if (all < 0) return false;
  const int current = state.disableTurn > 0 ? state.disableTurn : all;
  const auto slot = game.runeBar->GetRuneUiItem(rune);
  if (slot)
    ShowCounter(slot->turnMask, kRed, 1 - Share(current, all), slot->spine_countDisable, slot->tmp_countDisable,
                current);
  if (!withAni) return false;

  const int next = state.disableTurn = std::max(current - 1, 0);
  if (slot) {
    // The mask fills up as turns pass: of four turns, going from two left to one moves it from 0.5
    // to 0.75. At zero the number goes blank.
    DoFillAmount(slot->turnMask, 1 - Share(current, all), 1 - Share(next, all), kTime, kEaseOut, [slot, next] {
      slot->tmp_countDisable->text = next > 0 ? std::to_string(next) : "";
      if (next == 0) slot->spine_countDisable->Play("End");
    });
  }
  if (next == 0) PlaySfx(TriggerSound("clock"));
  return next == 0;
}

}  // namespace quennet
