/*
 * Drives one card's view, which is handed from card to card: `SetInfo` binds it to an id and
 * `GoDeck` returns it to `kNoCard`. `Update` advances the glide to a slot, the back light and the
 * current jump from state kept in the view, while flips, delays and the settling after a jump run
 * as tweens of their own. Delayed callbacks that depend on the card look at `id` again, since the
 * view may have changed hands. The skin doubles as the record of which side is up.
 */
#include "game/battle/card_item_ui.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "engine/services/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_looks.h"
#include "game/battle/card_views.h"
#include "game/battle/card_widgets.h"
#include "game/battle/effects.h"
#include "game/battle/hand.h"
#include "game/battle/keyframes.h"
#include "game/battle/locks.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/sound.h"
#include "game/core/tuning.h"
#include "game/data/card_data.h"
#include "game/runes/card_rune.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr const char* kBackSkin = "E0-A0";
constexpr float bgLightMoveTime = 0.167f;
constexpr float bgLightTime = Frames(40);
const Vec2 bgLightPos{0, -0.3f};
/// On a selected card, the light rises only so far that the shape at its top stays clear of the hero's bar, which on a
/// wide screen hangs just above the lifted card.
const Vec2 bgLightPos_show{0, 0.1f};
/// The least height in pixels of the print on a card's foot, a little over the least of any word, so that it reads.
constexpr float kReadablePrintPixels = 10.5f;

/// A task for the view's own update: through the scales, two frames each, all times `factor`.
Tween MakeJump(Ref<Node> card, float factor, std::initializer_list<float> scales) {
  const Tween task = std::make_shared<DoTweenTask>();
  // The first clip starts at `factor`, so the card leaps to that size at once. For 1.2 and {1.1,
  // 0.9, 1} it goes 1.2, 1.32, 1.08, 1.2 and stays enlarged.
  float from = factor;
  for (const float scale : scales) {
    const float to = scale * factor;
    task->clips.Add(
        std::make_shared<DoTweenClip>(card, Vec3(from, from, 1), Vec3(to, to, 1), DoTweenClipType::scale, Frames(2)));
    from = to;
  }
  return task;
}

/// Where a decelerating move of `duration` seconds is when `left` of them remain.
Vec2 Glide(Vec2 from, Vec2 to, float left, float duration) {
  // With 0.1 of 0.2 s left, progress is 0.5 and the place 0.75 of the way. A countdown that has
  // passed 0 lands exactly on `to`.
  return left <= 0 ? to : Lerp(from, to, Ease(EaseType::Decelerate, 1 - left / duration));
}

}  // namespace

CardItemUI::CardItemUI(GameMain& game, Ref<Node> card)
    : transform(card),
      btn(card->Get<CardBtn>()),
      spine(card->Get<Skeleton>("fit/spine")),
      game(game),
      vfx_backLight(card->Get<Image>("fit/vfx_backLight")),
      spine_trail(card->Get<Skeleton>("fit/spine_trail")),
      bind_lock(card->Get<BoneFollower>("fit/vfx_lock")),
      cardRunesContainer(card->Get<CardRunesContainer>("fit/cardRune")),
      tmp_dmg(card->Get<Text>("fit/spine/number/tmp")),
      clickArea(card->Find("fit/clickArea")),
      ScoreAniTask(MakeJump(card, 1.2f, {1.1f, 0.9f, 1})),
      RuneAniTask(MakeJump(card, 1.2f, {0.8f, 1.28f, 0.95f, 1})),
      ChargeAniTask(MakeJump(card, 1.4f, {1.1f, 1, 1.1f, 1, 1.2f, 1, 1.3f, 1})) {
  spine_trail->node->SetActive(false);
  SetInfo(kNoCard);
  // The handlers read `id` when touched, so they follow the view to its next card. `this->` is
  // needed as the parameter `game` hides the member and is not captured.
  btn->onPointDown = [this] { this->game.hand->OnClickHandCard(id); };
  btn->onPointEnter = [this] { this->game.hand->OnClickEnterHandCard(id); };
}

void CardItemUI::Update(float dt) {
  UpdateBackLight(dt);
  // The face is drawn larger when the card is picked, and all that is drawn of it takes the tap.
  clickArea->SetScale(spine->node->localScale.x / BattleDfts_cardScale.x);
  if (IsMoving()) {
    countingTime -= dt;
    transform->SetLocalPosition({Glide(fromPos, toPos, countingTime, AniTime), 0});
  }
  if (!nowJumpAniTask || !nowJumpAniTask->Update(dt)) return;
  nowJumpAniTask = nullptr;
  // A jump leaves the card enlarged, and in the hand it would go on hiding its neighbours.
  if (game.run->card_inHand.Contains(id)) DoScale(transform, transform->localScale, {1, 1});
}

void CardItemUI::UpdateBackLight(float dt) {
  if (countingBgLight > 0) {
    countingBgLight -= dt;
    vfx_backLight->node->anchoredPosition = Glide(bgLightFromPos, bgLightToPos, countingBgLight, bgLightMoveTime);
  }
  // The common clock makes all lights pulse together. Alpha falls from 1 at phase 0 to 0.25 at
  // phase 0.5 and climbs back, so the wrap does not show.
  const auto phase = static_cast<float>(std::fmod(Time::Get().time, bgLightTime) / bgLightTime);
  vfx_backLight->SetAlpha(0.25f + 1.5f * std::abs(phase - 0.5f));
}

void CardItemUI::ToPos(Vec2 slot) {
  countingTime = AniTime;
  // Starting from the present place, a change of slot during a glide makes no jump.
  fromPos = transform->LocalPosition();
  toPos = slot;
}

void CardItemUI::StopLift() {
  if (liftTask) DoTweenConfig::Stop(std::exchange(liftTask, nullptr));
}

void CardItemUI::PlaceRaised(Vec2 slot, float lift) {
  StopLift();
  // A countdown left running would let `Update` pull the card off this place in the next frame.
  countingTime = 0;
  toPos = slot;
  transform->SetLocalPosition({slot + Vec2(0, lift), 0});
}

// There is no null to test for: `id` must name a card of the run, not `kNoCard`.
CardData& CardItemUI::cardData() const { return *game.run->GetCardData(id); }

void CardItemUI::SetInfo(int cardId, bool showCardBack) {
  // Set first, as what follows looks the card up by it.
  id = cardId;
  activated = false;
  SetBackLight(Backlight::none);
  if (id == kNoCard) return SetLock(false);

  transform->SetActive(true);
  SetCardBack(showCardBack);
  SetLock(game.locks->IsCardLock(id));
  ShowCardRune();
  SetNormal();
}

void CardItemUI::ShowCardRune() {
  const CardData& card = cardData();
  const std::string itemSkin = Format("S-{0}", card.CardRune_main()->id);
  // An item card whose skin the rig lacks falls back to icons.
  const bool asItem = card.IsItemCard() && spine->HasSkin(itemSkin);
  const bool withIcons = !asItem && !card.cardRuneList.Empty();
  if (asItem) spine->SetSkin(itemSkin);
  cardRunesContainer->node->SetActive(withIcons);
  if (withIcons) cardRunesContainer->DisplayCardData(card);
}

/// The damage on the card's foot, which its rig can neither darken nor fade.
void CardItemUI::ShowPrint(bool shown, Color color) {
  // `shown` is tested first because `DoExitAni` hides the print when the view may have no card
  // left to look up. The skin must be set before this is called.
  const bool printed = shown && !IsShowingCardBack() && cardData().Pairable();
  tmp_dmg->text = printed ? Format("{0}<sprite=26>", cardData().dmg + cardData().ExDmg()) : "";
  tmp_dmg->color = color;
}

void CardItemUI::FitPrint(float unitPixels) {
  // The rig's root carries the scale at which the face is drawn in its view, and the print with it.
  const float drawn = tmp_dmg->fontSize * spine->Rig()->bones.front().rest.scale.y * unitPixels;
  // The print is only ever enlarged: 7 drawn pixels give a scale of 1.5, 21 give 1.
  tmp_dmg->node->SetScale(std::max(1.f, kReadablePrintPixels / drawn));
}

void CardItemUI::SetLock(bool locked) {
  bind_lock->node->SetActive(locked);
  if (locked) bind_lock->Initialize();
}

void CardItemUI::SetBackLight(Backlight kind) {
  vfx_backLight->node->SetActive(kind != Backlight::none);
  // Leaves before `cardData()`, as `SetInfo` comes here with `kNoCard` too. Stopping the slide and
  // resetting the place lets the next light rise from below.
  if (kind == Backlight::none) {
    countingBgLight = 0;
    vfx_backLight->node->anchoredPosition = bgLightPos;
    return;
  }
  vfx_backLight->sprite = GetWeaponBgImg(cardData().weaponType);
  spine_trail->color = kind == Backlight::element ? GetTrailColor(cardData().elementType) : kWhite;
}

void CardItemUI::SlideBackLight(Vec2 to) {
  countingBgLight = bgLightMoveTime;
  bgLightFromPos = vfx_backLight->node->anchoredPosition;
  bgLightToPos = to;
}

void CardItemUI::SetCardBack(bool faceDown) {
  spine->SetSkin(faceDown ? kBackSkin : CardData::GetSkinName(cardData().weaponType, cardData().elementType));
  ShowPrint(true);
  const bool locked = game.locks->lockCard.Contains(id);
  if (faceDown && !locked) game.locks->card_showBack.Add(id);
  if (!faceDown && locked) game.locks->card_showBack.Remove(id);
}

bool CardItemUI::IsShowingCardBack() const { return spine->Skin() == kBackSkin; }

bool CardItemUI::CheckSwichCardBack() {
  if (!IsShowingCardBack()) return false;
  // Waits as long as a glide takes, then turns the card edge-on, changes the skin where the change
  // cannot be seen, and turns the other half from -90 back to 0.
  DoDelay(transform, AniTime, [this] {
    DoRotate(transform, {0, 0, 0}, {0, 90, 0}, kTime, EaseType::Linear, [this] {
      // The card may have gone to the deck during the wait; the turn is completed all the same, so
      // the rotation ends at 0.
      if (id != kNoCard) SetCardBack(false);
      DoRotate(transform, {0, -90, 0}, {0, 0, 0});
    });
  });
  return true;
}

void CardItemUI::SetNormal() {
  if (transform->Parent() != game.cardViews->cardItemRoot) transform->SetParent(game.cardViews->cardItemRoot);
  btn->SetEnabled(true);
  spine->Play("Idle-1", true);
  ShowPrint(true);
  SlideBackLight(bgLightPos);
}

void CardItemUI::SetHover() {
  // Restores the normal state first; the animation and the light's slide below then replace the
  // ones it began.
  SetNormal();
  spine->PlayThenLoop("Tap", "Idle-2");
  if (!vfx_backLight->node->IsActiveSelf()) return;
  spine_trail->node->SetActive(true);
  spine_trail->Play("Play-1");
  // `SetTailLightAni` leaves the trail turned and stretched.
  spine_trail->node->localRotation = Euler({0, 0, 0});
  spine_trail->node->SetScale(1);
  SlideBackLight(bgLightPos_show);
}

void CardItemUI::SetTailLightAni() {
  const Ref<Node> trail = spine_trail->node;
  trail->SetActive(true);
  spine_trail->Play("Play2");
  trail->localRotation = FromToRotation({toPos, 0}, {fromPos, 0});
  trail->localScale = {1, 1.25f, 1};
  DoDelay(trail, 0.5f, [trail] { trail->SetActive(false); });
}

void CardItemUI::SetHold() {
  PlaySfx("event:/sfx/sfx_battle_fight_end");
  game.effects->MakeNormalVfx(transform->Position(), game.effects->vfx_cardDisable);
  spine->PlayThenLoop("Wrong", "Idle-Wrong");
  ShowPrint(true, kGrey);
  if (transform->Parent() != game.cardViews->cardItemRoot_hold) transform->SetParent(game.cardViews->cardItemRoot_hold);
  SetBackLight(Backlight::none);
  activated = false;
}

void CardItemUI::SetHoldInHand() {
  btn->SetEnabled(false);
  spine->PlayThenLoop("Darken", "Idle-Darken");
  ShowPrint(true, kGrey);
}

void CardItemUI::DoDrawSwitchAni() {
  transform->SetActive(true);
  spine->PlayThenLoop("Switch", "Idle-1");
}

void CardItemUI::DoExitAni(int number) {
  spine->Play(number < 2 ? "Exit-1" : "Exit-2");
  ShowPrint(false);
  SetLock(false);
  cardRunesContainer->node->SetActive(false);
}

void CardItemUI::GoDeck(bool refreshHandCardPos, int exitAni) {
  game.run->card_played.Remove(id);
  game.run->card_inHand.Remove(id);
  game.locks->card_showBack.Remove(id);
  // After the removals, which need the id.
  SetInfo(kNoCard);
  if (!refreshHandCardPos && exitAni == 0) return transform->SetActive(false);

  DoExitAni(exitAni);
  DoDelay(transform, 0.25f, [this] {
    // Within this quarter second the view may have been given a new card, which must stay visible.
    if (id == kNoCard) transform->SetActive(false);
  });
}

void CardItemUI::ResetToDrawDeck() {
  // A glide or jump left over would move the card in its next use.
  countingTime = 0;
  nowJumpAniTask = nullptr;
  transform->SetActive(false);
  transform->SetPosition(game.hand->drawCardDeck_posDown->Position());
  transform->SetScale(1);
  spine->node->SetScale(1);
  spine->ClearTracks();
}

void CardItemUI::Jump(const Tween& task) {
  nowJumpAniTask = task;
  // The tasks are kept and played again, so each must be rewound.
  task->Reset();
  // `CardFlight::Launch` lets just activated cards fly.
  activated = true;
}

}  // namespace quennet
