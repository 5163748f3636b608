/*
 * Plays the destruction of deck cards one after another, by a quick path or a digging one. Both
 * share the queue `preDeleteCard`: its first card is shown, deleted and taken off, and the step
 * repeats until the queue is empty. The steps are chained by tween callbacks on unscaled time, and
 * cards queued meanwhile are met by the running chain. Each path undoes at its end what it set up,
 * such as the pause or the pile's parent.
 */
#include "game/battle/card_break.h"

#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "engine/scene/scene.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/effects.h"
#include "game/battle/game_pause.h"
#include "game/battle/hand.h"
#include "game/battle/perform_layer.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/sound.h"
#include "game/core/tuning.h"
#include "game/core/ui_helpers.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr float kDarkness = 0.9f;
/// A long dig speeds up after this many cards.
constexpr int kSlowDigs = 3;
const Vec3 kBreakPoint{0, 1, 0};

std::string DigSound(std::string_view name) { return Format("event:/gift/gift04/{0}", name); }

// Unscaled seconds keep a sequence going while the game's own time stands still.
void AfterRealTime(Ref<Node> host, float seconds, Action action) {
  SwitchRealTimeUpdate(DoDelay(host, seconds, std::move(action)));
}

}  // namespace

CardBreak::CardBreak(GameMain& game) : Topic(game) { Bind(playedCardDeck, "playedCardDeck"); }

/// Tells whether the card begins a sequence.
bool CardBreak::Enqueue(int cardId, OnBreak callback) {
  // Copies are turned away before they can enter the queue. With 5 queued, adding 9 gives [5, 9]
  // and false: the running sequence will reach 9, and the callback given with it is dropped.
  if (cardId > CopyCardIdGap || !preDeleteCard.AddUnique(cardId) || preDeleteCard.Count() > 1) return false;
  onBreak = std::move(callback);
  return true;
}

Ref<Skeleton> CardBreak::ShowPicture(Ref<Node> at) {
  const Ref<Node> picture = Show(game.performLayer->root, "vfx_cardRef");
  game.cardViews->SetCardSpineInfo(picture->Get<Skeleton>(), preDeleteCard[0], "Idle-1");
  // One node serves every card, and the last one's tween shrank it.
  picture->SetScale(1);
  picture->SetPosition(at->Position());
  return picture->Get<Skeleton>();
}

void CardBreak::FinishCard(int cardId) {
  // The sequence must reach its end whatever a rune makes of the news, or the game would stay paused.
  Guard([&] {
    game.run->DeleteCard(cardId);
    if (onBreak) onBreak(game.performLayer->root->Find("vfx_cardRef")->Position());
  });
  // Taken off last: a card queued by the deletion or the callback then finds the queue occupied
  // and joins it, where an empty queue would start a second sequence on the same layer.
  preDeleteCard.Remove(cardId);
}

void CardBreak::CardBreakVfx(int cardId, OnBreak callback) {
  if (!Enqueue(cardId, std::move(callback))) return;
  game.pause->Pause();
  game.performLayer->Enter(kDarkness, [this] { BreakNext(); });
}

void CardBreak::BreakNext() {
  const Ref<Node> picture = ShowPicture(playedCardDeck)->node;
  SwitchRealTimeUpdate(DoScale(DoDelay(picture, kTime), {1, 1}, {0, 0}));
  SwitchRealTimeUpdate(
      DoMove(picture, picture->LocalPosition(), kBreakPoint, 0.5f, EaseType::Decelerate, [this, picture] {
        picture->SetActive(false);
        game.performLayer->Shatter(kBreakPoint);
        FinishCard(preDeleteCard[0]);
        // Asked after `FinishCard`, whose callback may have queued more.
        if (!preDeleteCard.Empty()) return AfterRealTime(game.node, 0.25f, [this] { BreakNext(); });
        // A dig card that joined this sequence left the flag set; taking it here clears it for the
        // next one.
        game.performLayer->Leave([this, refill = std::exchange(refillOwed, false)] {
          game.pause->Resume();
          if (refill) RefillAfterDig();
        });
      }));
}

void CardBreak::CardBreakVfx2(int cardId, OnBreak callback) {
  // Queued before the flag is set, so a copy refused while nothing runs owes no refill.
  const bool begins = Enqueue(cardId, std::move(callback));
  // Whichever sequence takes the card owes the hand its refill.
  refillOwed = !preDeleteCard.Empty();
  if (!begins) return;

  dugCards = 0;
  ambience = game.effects->PlayTempSfx(DigSound("ambience"));
  part = game.effects->PlayTempSfx(DigSound("part1"));
  game.performLayer->Enter(kDarkness, [this] {
    Show(game.performLayer->root, "vfx_breakCenter")->Get<Skeleton>()->PlayThenLoop("Start", "Idle");
    PlaySfx(DigSound("intro"));
    AfterRealTime(game.node, 1.6f, [this] { DigNext(); });
  });
  // The pile hangs in the layer until `EndDig` gives it back.
  game.hand->drawCardRoot_ctn->SetParent(game.performLayer->bg->node);
  game.hand->ShowPile(true, true);
}

float CardBreak::DigSeconds() const { return dugCards < kSlowDigs ? 1 : 0.5f; }

void CardBreak::DigNext() {
  const Ref<Node> layer = game.performLayer->root;
  // Fixed for this card, as `OnCardDug` raises the count within the callback below.
  const float seconds = DigSeconds();
  const Ref<Skeleton> card = ShowPicture(game.hand->drawCardDeck_posUp);
  const Ref<Node> picture = card->node;
  card->PlayThenLoop("Switch", "Idle-1");
  game.hand->RaiseTopCard(0.25f * seconds);

  const Vec3 showPoint = layer->Find("showPos")->LocalPosition();
  const Tween path =
      DoMove(picture, picture->LocalPosition(), showPoint, 0.25f * seconds, EaseType::Decelerate, [=, this] {
        Show(layer, "vfx_breakCenter/vfx_de")->Get<Skeleton>()->Play("Play");
        PlaySfx(DigSound("card"));
        SwitchRealTimeUpdate(DoScale(picture, {1, 1}, {1.3f, 0}, 0.1f * seconds));
        OnCardDug(preDeleteCard[0]);
      });
  SwitchRealTimeUpdate(DoMove(DoDelay(path, 0.5f * seconds), showPoint, kBreakPoint, 0.25f * seconds));
}

void CardBreak::OnCardDug(int cardId) {
  FinishCard(cardId);
  // Equality makes the change of sound happen once, after the third card.
  if (++dugCards == kSlowDigs) {
    part.Stop();
    part = game.effects->PlayTempSfx(DigSound("part2"));
  }
  const int deckSize = game.run->card_all.Count();
  // Counts down and wraps: from 1, in a deck that now holds 20, it shows 20 / 20.
  if (--cardBreakVfxFromNum <= 0) cardBreakVfxFromNum = deckSize;
  game.hand->drawCardDeck_tmp->text = Format("{0} / {1}", cardBreakVfxFromNum, deckSize);

  // The count has already risen, so the pause after the third card is 0.25 * 0.5 = 0.125 s.
  if (!preDeleteCard.Empty()) return AfterRealTime(game.node, 0.25f * DigSeconds(), [this] { DigNext(); });
  // `EndDig` refills in any case.
  refillOwed = false;
  AfterRealTime(game.node, 0.25f, [this] { EndDig(); });
}

void CardBreak::EndDig() {
  game.performLayer->root->Get<Skeleton>("vfx_breakCenter")->Play("End");
  PlaySfx(DigSound("outro"));
  ambience.Stop();
  part.Stop();
  AfterRealTime(game.node, 2, [this] {
    game.performLayer->Leave([this] {
      game.hand->drawCardRoot_ctn->SetParent(game.hand->drawCardRoot);
      RefillAfterDig();
    });
  });
}

void CardBreak::RefillAfterDig() {
  game.hand->DrawCardItems();
  TriSpRefAction();
}

// Cleared before it runs, so an action may set its successor.
void CardBreak::TriSpRefAction() { Invoke(std::exchange(spRefAction, nullptr)); }

void CardBreak::CardBreakInhand(int cardId) {
  if (CardItemUI* view = game.cardViews->GetHandCardItemWithId(cardId)) {
    // The place is read before `GoDeck` gives up the view; a card without a view in the hand skips
    // both and is still deleted.
    game.effects->MakeNormalVfx(view->transform->Position(), game.effects->vfx_cardBreak);
    view->GoDeck(false);
  }
  if (cardId <= CopyCardIdGap) game.run->DeleteCard(cardId);
}

}  // namespace quennet
