/*
 * Plays a fight by polling the live game state and tapping cards and buttons. WaitForTurn goes
 * before each turn: it is true when cards can be selected and false once the fight is over, and
 * FightToTheEnd loops on it with TakeTurn. What may follow depends on who fell: CollectDrops after
 * a victory, AcceptDefeat and then LeaveSummary after a defeat.
 */
#include "playtest/fighting.h"

#include "engine/render/camera.h"
#include "engine/services/time.h"
#include "game/battle/card_views.h"
#include "game/battle/damage_performance.h"
#include "game/battle/fight_drops.h"
#include "game/battle/hand.h"
#include "game/battle/locks.h"
#include "game/battle/mid_bar.h"
#include "game/battle/pair_rules.h"
#include "game/battle/summary.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"

namespace quennet {
namespace {

/// A play with many runes takes its time.
constexpr float kLongestTurn = 300;
constexpr const char* kDeclineRevival = "ads_win/btn_noAd";
constexpr const char* kDefeatButton = "Summary/ctn_hint/btn";
constexpr const char* kRuneDescription = "runeDescMask";

bool CanSelect() {
  const GameMain& game = Game();
  return game.hand->canClickOnCard && !game.hand->drawingCard && !game.performance->inDmgPerformProgress &&
         Time::Get().timeScale > 0 &&
         !game.cardViews->cardItemList.Any([](const auto& view) { return view->IsMoving(); });
}

void SelectAndPress(Driver& driver, const List<int>& cardIds, std::string_view button) {
  TapCards(driver, cardIds);
  driver.Wait(0.4f);
  driver.Tap(button);
  driver.Step();
}

}  // namespace

bool WaitForTurn(Driver& driver, const std::function<void()>& eachFrame) {
  // A fight that ends gives no further turn, so without these three signs the wait would run on to
  // kLongestTurn.
  const auto isOver = [&] {
    return driver.TryFind("btn_enemyDrop") || driver.TryFind(kDeclineRevival) || Game().summary->root_summary;
  };
  driver.WaitUntil(
      "the player's turn",
      [&] {
        if (eachFrame) eachFrame();
        return CanSelect() || isOver();
      },
      kLongestTurn);
  // The description of a rune that has just come into play covers the hand until the next tap.
  if (CanSelect() && driver.CanTap(kRuneDescription)) {
    driver.Tap(kRuneDescription);
    driver.Wait(0.25f);
  }
  // Asked anew, because the wait also ends when the fight is over, and the tap on the description
  // lets time pass.
  return CanSelect();
}

void TapCards(Driver& driver, const List<int>& cardIds) {
  for (const int id : cardIds) {
    // A tap toggles, so the check is against the state before it: a card that was already selected
    // ends up deselected.
    const bool wasSelected = Game().run->card_played.Contains(id);
    driver.Tap(Game().cardViews->ViewOf(id).transform);
    driver.Wait(0.1f);
    Expect(Game().run->card_played.Contains(id) != wasSelected, fmt::format("a tap to toggle card {}", id));
  }
}

void PlayCards(Driver& driver, const List<int>& cardIds) { SelectAndPress(driver, cardIds, "midBar/btn_playCard"); }

void ChangeCards(Driver& driver, const List<int>& cardIds) { SelectAndPress(driver, cardIds, "midBar/btn_changeCard"); }

void TakeTurn(Driver& driver) {
  const RunState& run = *Game().run;
  const List<int> best = Game().pairRules->GetMaxPairs(run.card_inHand).cards;
  // With a limit of 5, a hand of 8 and a best pair of 2, the 6 other cards are cut to 5. If a
  // change is left and not locked, those 5 are changed; a best set of 5 would be played at once.
  List<int> others = run.card_inHand.Where([&](int id) { return !best.Contains(id); });
  while (others.Count() > run.PreUseCardMax()) others.RemoveLast();

  const bool canChange = run.changeCardNum > 0 && !Game().locks->changeCardLock() && !others.Empty();
  if (canChange && best.Count() < run.PreUseCardMax()) return ChangeCards(driver, others);
  // With no pair at all, the other cards are played, already cut to the limit, so the turn still
  // moves on.
  PlayCards(driver, best.Empty() ? others : best);
}

bool FightToTheEnd(Driver& driver) {
  while (WaitForTurn(driver)) TakeTurn(driver);
  return Game().run->enemyHp <= 0;
}

void CollectDrops(Driver& driver) {
  driver.Tap("btn_enemyDrop");
  driver.WaitUntil("the rewards", [&] { return driver.CanTap("btn_take") || !Game().roots->stage_fight; });
  // The stage may go without offering rewards, and then there is no button to tap.
  if (Game().roots->stage_fight) driver.Tap("btn_take");
  driver.WaitUntil("the map", [] { return !Game().roots->stage_fight; });
  driver.Wait(1);
}

void WinWeakenedFight(Driver& driver) {
  WaitForTurn(driver);
  Game().run->enemyHp = 1;
  Expect(FightToTheEnd(driver), "a victory");
  CollectDrops(driver);
}

void AcceptDefeat(Driver& driver) {
  driver.WaitUntil("the defeat", [&] { return driver.CanTap(kDeclineRevival) || Game().summary->root_summary; });
  // The summary can also open with no revival offered, which leaves nothing to decline.
  if (!Game().summary->root_summary) driver.Tap(kDeclineRevival);
  driver.WaitUntil("the summary's button", [&] { return driver.CanTap(kDefeatButton); });
}

void LeaveSummary(Driver& driver) {
  driver.WaitUntil("the summary's button",
                   [&] { return driver.CanTap(kDefeatButton) || driver.CanTap("Summary/btn"); });
  driver.Tap(driver.CanTap(kDefeatButton) ? kDefeatButton : "Summary/btn");
  driver.WaitUntil("the summary to close", [] { return !Game().summary->root_summary && !Game().roots->stage_fight; });
  driver.Wait(1.5f);
}

}  // namespace quennet
