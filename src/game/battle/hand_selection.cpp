// How the player, or a rune on the player's behalf, selects cards of the hand.
#include "game/battle/hand.h"

#include <utility>

#include "engine/input/input.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/damage_performance.h"
#include "game/battle/fight.h"
#include "game/battle/fight_moves.h"
#include "game/battle/locks.h"
#include "game/battle/mid_bar.h"
#include "game/battle/pair_rules.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/core/tuning.h"
#include "game/data/local_string.h"
#include "game/map/map_hero.h"
#include "game/runes/enemy_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_views.h"
#include "game/shell/shared_popups.h"
#include "game/shell/tutorial.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr float kStepSpeed = 3;

}  // namespace

bool Hand::TakesClicks() const { return canClickOnCard && !game.performance->inDmgPerformProgress; }

// This handler and the next ask for opposite tutorial states, so one touch cannot toggle a card
// twice and leave it as it was.
void Hand::OnClickHandCard(int id) {
  if (TakesClicks() && game.tutorial->IsTutorialOpen()) SelectHandCard(id);
}

void Hand::OnClickEnterHandCard(int id) {
  if (TakesClicks() && !game.tutorial->IsTutorialOpen() && Input::Get().IsHeld()) SelectHandCard(id);
}

// Clicks are not checked here but in the two handlers above, so FakePlayCard can select while the
// player may not.
void Hand::SelectHandCard(int id) {
  if (!game.run->card_inHand.Contains(id)) return;
  CardItemUI& view = game.cardViews->ViewOf(id);
  if (view.IsMoving()) return;
  ShowPlayCardHint(false);

  // This is a reference to the live list: after Select or Deselect it already shows the new
  // selection, while wasEmpty keeps the old state.
  const List<int>& selection = game.run->card_played;
  const bool wasEmpty = selection.Empty();
  if (wasEmpty) game.fightMoves->LeanIn();
  if (selection.Contains(id)) {
    Deselect(view);
  } else if (!Select(view)) {
    return;
  }
  // The bar moves only when the selection starts or ends: the first card shows it, taking back the
  // last one hides it, and a second card changes nothing.
  if (wasEmpty != selection.Empty()) game.midBar->Show(wasEmpty);

  // The pair must be up to date before TellOfAForbiddenPair compares it with what the selection
  // would form without locks.
  nowShowingPair = game.pairRules->GetMaxPairs(selection);
  TellOfAForbiddenPair();
  RefreshRuneLight(true);
  game.midBar->RefreshPlayButton();
}

bool Hand::Select(CardItemUI& view) {
  List<int>& selection = game.run->card_played;
  const Vec3 slot(view.toPos, 0);
  // With a limit of 5, the sixth card is refused and the selection stays as it was, so the caller
  // skips its refreshes.
  if (selection.Count() >= game.run->PreUseCardMax()) {
    game.cardViews->OpenCardDesc(0);
    DoShake(view.transform, 0.25f, slot);
    PlaySfx(game.sound->sfx_ui_purchase_fail);
    // The shake alone does not say why: the note names the limit.
    game.sharedPopups->CallHintPopText(Tr("enemySkill_12_desc", game.run->PreUseCardMax()));
    return false;
  }

  if (!selection.Empty()) game.camera->SetStageCamShake(0.1f);
  game.cardViews->OpenCardDesc(view.id);
  selection.Add(view.id);
  view.SetHover();
  PlaySfx(game.sound->sfx_cards_ready);
  DoScale(view.spine->node, view.spine->node->localScale, CardItemUI::kSelectedScale * BattleDfts_cardScale, kTime,
          EaseType::Bounce);
  view.liftTask = DoMove(view.transform, slot, slot + Vec3(0, CardItemUI::kSelectedLift, 0), kTime, EaseType::Bounce);
  game.mapHero->map_player_spine()->PlayThenLoop("Walk-2", "Idle-1")->timeScale = kStepSpeed;
  return true;
}

void Hand::Deselect(CardItemUI& view) {
  game.cardViews->OpenCardDesc(0);
  game.run->card_played.Remove(view.id);
  view.SetNormal();
  PlaySfx("event:/sfx/sfx_battle_card_return");
  // Undoes the lean that SelectHandCard began with the first card.
  if (game.run->card_played.Empty()) game.fightMoves->CameraReset();
  DoScale(view.spine->node, view.spine->node->localScale, BattleDfts_cardScale, kTime, EaseType::Bounce);
  // The move starts from where the card is now, not from its lifted place, so a card dropped
  // halfway through its lift does not jump.
  view.liftTask = DoMove(view.transform, view.transform->LocalPosition(), Vec3(view.toPos, 0), kTime, EaseType::Bounce);
}

void Hand::TellOfAForbiddenPair() {
  Locks& locks = *game.locks;
  const List<int>& selection = game.run->card_played;
  // Where this stays 无, toldForbiddenPair is reset below, so the same strike is announced again if
  // the selection stops forming it and later forms it anew.
  PairsType forbidden = PairsType::无;
  if (!locks.lockPairTypeList.Empty() && !selection.Empty()) {
    // The lock list is emptied for one call to learn what the cards would form without it, and put
    // back right after. Nothing may return between the two steps, or the locks would be lost.
    const List<PairsType> locked = std::exchange(locks.lockPairTypeList, {});
    const Pairs unlocked = game.pairRules->GetMaxPairs(selection);
    locks.lockPairTypeList = locked;
    // A strike counts as forbidden only if it is on the list and the shown pair differs from it.
    if (locked.Contains(unlocked.pairsType) && unlocked.pairsType != nowShowingPair.pairsType)
      forbidden = unlocked.pairsType;
  }
  // The Attack button shows what the play will score instead; without a word, the strike seems to change by itself.
  if (forbidden == std::exchange(toldForbiddenPair, forbidden) || forbidden == PairsType::无) return;
  for (const EnemyRunePtr& enemyRune : locks.enemyRuneList) {
    // Each rune fills a fresh list, so a match names the rune that forbids the strike. The first
    // match speaks and the rest stay silent.
    List<PairsType> its;
    enemyRune->OnCulPairTypeLockList(its);
    if (!its.Contains(forbidden)) continue;
    game.sharedPopups->CallHintPopText(Tr(enemyRune->Data().title) + "\r\n" + enemyRune->Desc());
    return;
  }
}

void Hand::FakePlayCard(const List<int>& ids) {
  // The loop walks a copy because SelectHandCard changes card_played, and the caller's list might
  // be that one. Selecting toggles, so an id that is already selected would be dropped.
  for (const int id : List<int>(ids)) {
    // A card that was drawn for this play may be a frame short of its slot.
    if (CardItemUI* view = game.cardViews->GetHandCardItemWithId(id)) view->Update(CardItemUI::AniTime);
    SelectHandCard(id);
  }
  // If no card could be selected there is nothing to play: the performance flag is released and
  // the buttons are left alone.
  if (game.run->card_played.Empty()) {
    game.performance->inDmgPerformProgress = false;
    return;
  }

  // The player has no say in this play.
  canClickOnCard = false;
  // Both buttons stay off for the half second, so the player cannot start a play of their own
  // before the one below. They come back on just before the click is sent by code, and extraTurn
  // is set after the click's handlers have returned.
  game.midBar->btn_playCard->interactable = game.midBar->btn_changeCard->interactable = false;
  DoDelay(game.node, 0.5f, [this] {
    game.midBar->btn_playCard->interactable = game.midBar->btn_changeCard->interactable = true;
    game.midBar->btn_playCard->onClick.Invoke();
    game.fight->extraTurn = true;
  });
}

void Hand::ShowPlayCardHint(bool open) {
  constexpr float kHoldSeconds = 2;
  // The task handle also marks that the hint is up: opening again leaves the running fade alone,
  // and closing clears the handle so that the hint can open later.
  if (open && dt_PlayCardHint) return;
  Stop(std::exchange(dt_PlayCardHint, nullptr));
  playCardHint->node->SetActive(open);
  if (!open) return;

  dt_PlayCardHint =
      SwitchRealTimeUpdate(DoCanvasAlpha(playCardHint, 0, 1, kTime, kEaseOut, [this] { ShowPlayCardHint(false); }));
  DoCanvasAlpha(DoDelay(dt_PlayCardHint, kHoldSeconds), 1, 0);
}

void Hand::RefreshRuneLight(bool showLight) {
  const List<RunePtr>& runes = game.run->nowRuneList;
  for (int i = 0; i < game.runeBar->runeItemList.Count(); ++i) {
    // Items and runes are matched by position. With 3 runes and 5 items, the last two get null and
    // go dark, as do all of them when showLight is false.
    const RunePtr rune = showLight && runes.HasIndex(i) ? runes[i] : nullptr;
    game.runeBar->runeItemList[i]->OpenHintActive(rune && rune->PairHighLight());
  }
}

}  // namespace quennet
